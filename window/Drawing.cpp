// The drawing of element strings. Every pixel goes through the canvas's five operations, so a drawing on a file's
// canvas matches the window's picture pixel for pixel.
#include "window/Drawing.h"

#include "barcode/barcode.h"

#include <algorithm>
#include <array>
#include <climits>

namespace window {
namespace {

constexpr QRgb BLACK = qRgb(0, 0, 0);

// The thirds of a four-state position, bottom first, with their top and bottom rows in units of the
// magnification: a third is 2m rows high.
struct Third
{
    int bit;
    int top;
    int bottom;
};
constexpr std::array<Third, 3> THIRDS = {{{1, 4, 6}, {2, 2, 4}, {4, 0, 2}}};

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

void DrawModuleLine(Canvas &canvas, const Placement &placement, int x)
{
    const int column = ClampToInt(static_cast<long long>(x) + placement.left);
    canvas.MoveTo(column, 0);
    canvas.LineTo(column, placement.barEnd);
}

void DrawCustomerBar(Canvas &canvas, const Placement &placement, int position, int magnification, int mask)
{
    canvas.SetBrushColor(BLACK);
    const long long m = magnification;
    const int left = ClampToInt(placement.left + (position - 1LL) * m);
    const int right = ClampToInt(placement.left + position * m);
    for (const Third &third : THIRDS) {
        if ((mask & third.bit) != 0) {
            canvas.FillRect(left, ClampToInt(third.top * m), right, ClampToInt(third.bottom * m));
        }
    }
}

// x is counted wide so that a text long enough to run past the int range only moves its far columns off the
// canvas, where they are clipped, instead of wrapping round to its left.
void WalkLinear(std::string_view elements, int magnification, const ModuleLineCall &moduleLine)
{
    long long x = 0;
    for (const char c : elements) {
        const int v = barcode::ReadDigit(c);
        const int width = (v / 2 + 1) * magnification;
        if (v % 2 == 0) {
            x += width;
            continue;
        }
        for (int column = 0; column < width; ++column) {
            moduleLine(ClampToInt(x));
            ++x;
        }
    }
}

void WalkFourState(std::string_view elements, int magnification, const CustomerBarCall &customerBar)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        customerBar(ClampToInt(static_cast<long long>(i)), magnification, barcode::ReadDigit(elements[i]));
    }
}

void DrawSymbol(Canvas &canvas, const Symbol &symbol, const Placement &placement)
{
    if (symbol.reading == Reading::FourState) {
        WalkFourState(symbol.elements, symbol.magnification, [&](int position, int magnification, int mask) {
            DrawCustomerBar(canvas, placement, position, magnification, mask);
        });
    } else {
        WalkLinear(symbol.elements, symbol.magnification, [&](int x) { DrawModuleLine(canvas, placement, x); });
    }
}

} // namespace window
