// ZBar reads 8-bit grey pictures ("Y800") of any symbology it knows once each is enabled.
#include "support/zbar_reader.h"

#include <zbar.h>

namespace peer {

ZbarDecoded ReadWithZbar(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(grey.width()) * static_cast<std::size_t>(grey.height()));
    for (int y = 0; y < grey.height(); ++y) {
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), static_cast<std::size_t>(grey.width()));
    }
    zbar::ImageScanner scanner;
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
    // ZBar refuses short ITF and NW-7 symbols by default (fewer than 6 and 4 characters), a guard against misreads
    // in camera images; the tests' symbols are drawn, so every length is read.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_MIN_LEN, 0);
    zbar::Image image(static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()), "Y800", pixels.data(),
                      pixels.size());
    scanner.scan(image);
    ZbarDecoded decoded;
    const auto symbol = image.symbol_begin();
    if (symbol != image.symbol_end()) {
        decoded.format = symbol->get_type_name();
        decoded.text = symbol->get_data();
    }
    image.set_data(nullptr, 0);
    return decoded;
}

} // namespace peer
