// run.sh's judge of the PNG files, independent of our libraries: zxing-cpp reads the symbol and this prints its
// format and text, "EAN-13 4901234567894"; it exits non-zero when nothing is read. libpng hands over the pixels as
// 8-bit grey whatever the file holds (the print library's 1-bit grey, rsvg-convert's RGBA composed on white).
// Usage: read_png FILE
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: read_png FILE\n", stderr);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    const ZXing::ImageView view(pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                                ZXing::ImageFormat::Lum);
    const ZXing::Result result = ZXing::ReadBarcode(view);
    if (!result.isValid()) {
        std::fprintf(stderr, "%s: zxing-cpp reads no symbol\n", argv[1]);
        return 1;
    }
    std::printf("%s %s\n", ZXing::ToString(result.format()), result.text().c_str());
    return 0;
}
