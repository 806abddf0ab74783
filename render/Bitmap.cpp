// Bitmaps with Qt's one-bit format underneath; the pen sets runs of black a byte at a time, as a bar of a symbol at
// print resolution is a few bits at its ends and whole bytes between.
#include "render/Bitmap.h"

#include <new>

namespace render {
namespace {

constexpr QRgb BLACK = qRgb(0, 0, 0);
constexpr QRgb WHITE = qRgb(255, 255, 255);

} // namespace

QImage WhiteBitmap(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_Mono);
    if (bitmap.isNull()) {
        throw std::bad_alloc();
    }
    bitmap.setColorTable({BLACK, WHITE});
    bitmap.fill(1);
    return bitmap;
}

bool IsBitmap(const QImage &image)
{
    return image.format() == QImage::Format_Mono && image.colorCount() == 2 && image.color(0) == BLACK &&
           image.color(1) == WHITE;
}

unsigned char LastByteDots(int width)
{
    const int rowBytes = (width + 7) / 8;
    return static_cast<unsigned char>(0xFF << (rowBytes * 8 - width));
}

BlackPen::BlackPen(QImage &bitmap)
    : bits_(bitmap.bits()), bytesPerLine_(bitmap.bytesPerLine()), width_(bitmap.width()), height_(bitmap.height())
{
}

} // namespace render
