// The picture drawn through the canvas, then handed to the print library's writers as a bitmap: the picture is black
// and white, so the bitmap holds every pixel of it.
#include "programs/Picture.h"

namespace programs {
namespace {

// Grey levels as the PBM and PNG forms of a black-and-white image read them.
bool IsDark(Rgb pixel)
{
    const int red = static_cast<int>(pixel >> 16 & 0xFF);
    const int green = static_cast<int>(pixel >> 8 & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    return (red * 11 + green * 16 + blue * 5) / 32 < 128;
}

} // namespace

Layout PictureLayout(ElementReading reading)
{
    return {PICTURE_WIDTH, PICTURE_HEIGHT, reading == ElementReading::FourState ? PICTURE_FOUR_STATE : PICTURE_LINEAR};
}

PixelBuffer DrawImage(const Symbol &symbol, const Layout &layout)
{
    PixelBuffer pixels(layout.width, layout.height, WHITE);
    Canvas canvas(pixels);
    DrawSymbol(canvas, symbol, layout.placement);
    return pixels;
}

barcode::print::Bitmap BitmapOf(const PixelBuffer &pixels)
{
    barcode::print::Bitmap bitmap(pixels.Width(), pixels.Height());
    for (int y = 0; y < pixels.Height(); ++y) {
        const Rgb *row = pixels.Row(y);
        unsigned char *bits = bitmap.Row(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            if (IsDark(row[x])) {
                bits[x / 8] = static_cast<unsigned char>(bits[x / 8] & ~(0x80 >> (x % 8)));
            }
        }
    }
    return bitmap;
}

std::string PictureFile(const Symbol &symbol, barcode::print::Format format)
{
    const barcode::print::Bitmap bitmap = BitmapOf(DrawImage(symbol, PictureLayout(symbol.reading)));
    return format == barcode::print::Format::Pbm ? barcode::print::Pbm(bitmap) : barcode::print::Png(bitmap, 0);
}

} // namespace programs
