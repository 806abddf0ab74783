// The bar geometry of element strings, behind every drawing: the window's picture and the print layout place their
// bars from here. Header-only, so that the programs draw their picture by it without anything of the library's
// exported beyond print.h.
#pragma once

#include "barcode/barcode.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace barcode::print {

// Which of the element string's two readings a symbol is drawn by.
enum class ElementReading { Linear, FourState };

// Linear reading: each digit v is a bar (odd) or a space (even) of v div 2 + 1 modules.
constexpr int ElementModules(int v)
{
    return v / 2 + 1;
}
constexpr bool IsBar(int v)
{
    return v % 2 == 1;
}

// Calls bar(firstModule, modules) for every bar, left to right, with its module offset from the symbol's left
// edge. A non-digit raises EConvertError there, after the bars before it have been handed on. Offsets are counted
// wide, so that a text long enough to run past the int range cannot wrap round.
template <typename BarCall> void ForEachBar(std::string_view elements, BarCall &&bar)
{
    long long module = 0;
    for (const char c : elements) {
        const int v = barcode::ReadDigit(c);
        if (IsBar(v)) {
            bar(module, ElementModules(v));
        }
        module += ElementModules(v);
    }
}

// Four-state reading: each position's digit is a mask over the thirds of the bar height. Tops and bottoms are
// counted in thirds from the top edge; a third is THIRD_ROWS·m rows high, so a long bar is 6m.
struct Third
{
    int bit;
    int top;
    int bottom;
};
constexpr int THIRD_ROWS = 2;
constexpr int FOUR_STATE_ROWS = 3 * THIRD_ROWS;
// Bottom, middle, top: the order the thirds are painted in.
constexpr std::array<Third, 3> THIRDS = {{{1, 2, 3}, {2, 1, 2}, {4, 0, 1}}};

// Position i covers columns (i - 1)·m up to i·m (exclusive) from its placement's left edge, so position 0 lies
// left of it and the customer barcode's two leading gaps put its first bar at m.
constexpr long long PositionLeft(long long position, long long magnification)
{
    return (position - 1) * magnification;
}

// Calls run(top, bottom) for each run of adjacent dark thirds of mask, from the top down: the fewest rectangles
// that cover the position's dark area, for vector output. THIRDS runs bottom first, so it is walked backwards.
template <typename RunCall> void ForEachDarkRun(int mask, RunCall &&run)
{
    int top = -1;
    for (auto third = THIRDS.rbegin(); third != THIRDS.rend(); ++third) {
        const bool dark = (mask & third->bit) != 0;
        if (dark && top < 0) {
            top = third->top;
        } else if (!dark && top >= 0) {
            run(top, third->top);
            top = -1;
        }
    }
    if (top >= 0) {
        run(top, THIRDS.front().bottom);
    }
}

// A wide coordinate brought into the canvas's int range; anything past it is off every canvas anyway.
constexpr int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace barcode::print
