// One character's outline turned into dots, one bit a dot, by the same scan conversion as FreeType's monochrome
// rasteriser: its profiles and Bézier splits in fixed point, its centre-of-dot rule, its drop-out control for
// simple drop-outs without stubs, and its bands when the profiles fill its pool. The text under the symbols was
// drawn by FreeType's rendering of OCR-B; reproducing it step for step keeps every symbol's dots what they were,
// without FreeType or the face's file at run time.
#pragma once

#include "print/print.h"

#include <cstdint>
#include <vector>

namespace barcode::print {

// A point in 26.6 fixed point (64ths of a dot), y up.
struct FixedPoint
{
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// One step of an outline in 26.6 fixed point: contours of moves, lines and cubic curves, each closed by a line (or
// a curve) back to its move, as FreeType's walk over an outline hands them on. Close steps carry nothing.
struct FixedStep
{
    PathStep::Op op;
    FixedPoint to;
    FixedPoint control1;
    FixedPoint control2;
};

// A character's dots: rows × pitch bytes, the top row first, the leftmost dot of a byte in its most significant bit,
// 1 for ink; left and top place the bitmap's top left dot relative to the pen (top up from the baseline).
struct MonoBitmap
{
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<unsigned char> bits;

    bool Dark(int x, int row) const
    {
        return (bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch) +
                     static_cast<std::size_t>(x / 8)] &
                (0x80 >> (x % 8))) != 0;
    }
};

// The outline at its pen position, in 26.6 dots: its box grid-fitted so that every dot whose centre it covers lies
// inside, then scan-converted. highPrecision is FreeType's choice below 24 dots to the em: 4096ths of a dot
// instead of 64ths, and finer splits of the curves.
MonoBitmap RenderMono(const std::vector<FixedStep> &outline, bool highPrecision);

} // namespace barcode::print
