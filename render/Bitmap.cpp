// Runs of black set a byte at a time: a bar of a symbol at print resolution is a few bits at its ends and whole
// bytes between.
#include "render/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace render {
namespace {

constexpr QRgb BLACK = qRgb(0, 0, 0);
constexpr QRgb WHITE = qRgb(255, 255, 255);

// The bits of a byte from bit `first` on (0 the most significant), up to but not including bit `last`.
unsigned char BitsBetween(int first, int last)
{
    return static_cast<unsigned char>((0xFFu >> first) & ~(0xFFu >> last));
}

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

BlackPen::BlackPen(QImage &bitmap)
    : bits_(bitmap.bits()), bytesPerLine_(bitmap.bytesPerLine()), width_(bitmap.width()), height_(bitmap.height())
{
}

void BlackPen::Run(int y, int left, int right) const
{
    left = std::max(left, 0);
    right = std::min(right, width_);
    if (y < 0 || y >= height_ || left >= right) {
        return;
    }
    uchar *row = bits_ + y * bytesPerLine_;
    const int firstByte = left / 8;
    const int lastByte = (right - 1) / 8;
    if (firstByte == lastByte) {
        row[firstByte] &= static_cast<uchar>(~BitsBetween(left % 8, (right - 1) % 8 + 1));
        return;
    }
    row[firstByte] &= static_cast<uchar>(~BitsBetween(left % 8, 8));
    std::memset(row + firstByte + 1, 0, static_cast<std::size_t>(lastByte - firstByte - 1));
    row[lastByte] &= static_cast<uchar>(~BitsBetween(0, (right - 1) % 8 + 1));
}

} // namespace render
