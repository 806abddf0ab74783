// Bitmaps of our own: rows of whole bytes, white to begin with.
#include "print/Bitmap.h"

#include <stdexcept>
#include <string>

namespace barcode::print {

Bitmap::Bitmap(int width, int height)
    : width_(width), height_(height), bytesPerRow_((static_cast<std::size_t>(std::max(width, 0)) + 7) / 8)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MAX_SYMBOL_DOTS) {
        throw std::length_error("a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                                " dots is empty or larger than " + std::to_string(MAX_SYMBOL_DOTS) + " dots");
    }
    bits_.assign(bytesPerRow_ * static_cast<std::size_t>(height), 0xFF);
}

unsigned char LastByteDots(int width)
{
    const int rowBytes = (width + 7) / 8;
    return static_cast<unsigned char>(0xFF << (rowBytes * 8 - width));
}

} // namespace barcode::print
