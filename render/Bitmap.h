// Exported rasters are black and white, one bit a dot, in the order PNG and PBM keep their rows: eight dots to a
// byte, the first dot in the most significant bit, a set bit white. A symbol of 32-bit pixels was 32 times the
// memory to paint and to pack again, bit by bit, for the file.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstring>

namespace render {

// A white bitmap of width × height dots (QImage::Format_Mono, colour 0 black and 1 white). Raises std::bad_alloc
// when the memory cannot be had.
QImage WhiteBitmap(int width, int height);

// Whether image is a bitmap as WhiteBitmap makes them.
bool IsBitmap(const QImage &image);

// The bits of a row's last byte that hold dots, in a bitmap width dots wide; the others only pad the row, and PNG
// and PBM files keep them zero.
unsigned char LastByteDots(int width);

// Paints runs of black on a bitmap, which must outlive the pen and keep its size; the bitmap's bits are found once,
// as a symbol's bars and characters are hundreds of runs.
class BlackPen
{
public:
    explicit BlackPen(QImage &bitmap);

    // Paints left <= x < right of row y black; what falls outside the bitmap is left out. Inline: the runs of a
    // character are a few dots each.
    void Run(int y, int left, int right) const
    {
        left = std::max(left, 0);
        right = std::min(right, width_);
        if (y < 0 || y >= height_ || left >= right) {
            return;
        }
        uchar *row = bits_ + y * bytesPerLine_;
        const int firstByte = left / 8;
        const int lastByte = (right - 1) / 8;
        const auto fromFirst = static_cast<uchar>(0xFFu >> (left % 8));
        const auto toLast = static_cast<uchar>(~(0xFFu >> ((right - 1) % 8 + 1)));
        if (firstByte == lastByte) {
            row[firstByte] &= static_cast<uchar>(~(fromFirst & toLast));
            return;
        }
        row[firstByte] &= static_cast<uchar>(~fromFirst);
        std::memset(row + firstByte + 1, 0, static_cast<std::size_t>(lastByte - firstByte - 1));
        row[lastByte] &= static_cast<uchar>(~toLast);
    }

private:
    uchar *bits_;
    qsizetype bytesPerLine_;
    int width_;
    int height_;
};

} // namespace render
