// Runs of black painted on a bitmap (print.h), and the bits of its rows that hold dots. A symbol's bars and
// characters are hundreds of runs, each a few bits at its ends and whole bytes between.
#pragma once

#include "print/print.h"

#include <algorithm>
#include <cstring>

namespace barcode::print {

// The bits of a row's last byte that hold dots, in a bitmap width dots wide; the others only pad the row, and PNG
// and PBM files keep them zero.
unsigned char LastByteDots(int width);

// Paints runs of black on a bitmap, which must outlive the pen.
class BlackPen
{
public:
    explicit BlackPen(Bitmap &bitmap)
        : bits_(bitmap.Row(0)), bytesPerRow_(bitmap.BytesPerRow()), width_(bitmap.Width()), height_(bitmap.Height())
    {
    }

    // Paints left <= x < right of row y black; what falls outside the bitmap is left out. Inline: the runs of a
    // character are a few dots each.
    void Run(int y, int left, int right) const
    {
        left = std::max(left, 0);
        right = std::min(right, width_);
        if (y < 0 || y >= height_ || left >= right) {
            return;
        }
        unsigned char *row = bits_ + static_cast<std::size_t>(y) * bytesPerRow_;
        const int firstByte = left / 8;
        const int lastByte = (right - 1) / 8;
        const auto fromFirst = static_cast<unsigned char>(0xFFu >> (left % 8));
        const auto toLast = static_cast<unsigned char>(~(0xFFu >> ((right - 1) % 8 + 1)));
        if (firstByte == lastByte) {
            row[firstByte] &= static_cast<unsigned char>(~(fromFirst & toLast));
            return;
        }
        row[firstByte] &= static_cast<unsigned char>(~fromFirst);
        std::memset(row + firstByte + 1, 0, static_cast<std::size_t>(lastByte - firstByte - 1));
        row[lastByte] &= static_cast<unsigned char>(~toLast);
    }

    // Whether left <= x < right, top <= y < bottom lies wholly on the bitmap.
    bool Holds(int left, int top, int right, int bottom) const
    {
        return left >= 0 && top >= 0 && right <= width_ && bottom <= height_;
    }

    // Paints black the set bits of a mask of rows × bytes, its first byte over byte firstByte of row y. The mask
    // must lie on the bitmap (Holds).
    void Mask(int y, int firstByte, const unsigned char *mask, std::size_t bytes, int rows) const
    {
        for (int r = 0; r < rows; ++r, mask += bytes) {
            unsigned char *row = bits_ + static_cast<std::size_t>(y + r) * bytesPerRow_ + firstByte;
            for (std::size_t k = 0; k < bytes; ++k) {
                row[k] = static_cast<unsigned char>(row[k] & ~mask[k]);
            }
        }
    }

private:
    unsigned char *bits_;
    std::size_t bytesPerRow_;
    int width_;
    int height_;
};

} // namespace barcode::print
