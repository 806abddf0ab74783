// Element strings turned into pixels: the one drawing code behind the window's picture and the image files of
// barcode-encode. The two walks call back once per bar column or bar position, so the window keeps drawing
// through its own methods DrawModuleLine and DrawCustomerBar, and a file is drawn by the same operations.
#pragma once

#include "window/Canvas.h"

#include <functional>
#include <string>
#include <string_view>

namespace window {

// Which of the element string's two readings a symbol is drawn by.
enum class Reading { Linear, FourState };

// An element string with what its drawing needs.
struct Symbol
{
    std::string elements;
    Reading reading = Reading::Linear;
    int magnification = 1;
};

// Where a symbol lies on its canvas.
// Linear: symbol column x is canvas column left + x, and each bar column is a line from row 0 to barEnd, which the
// pen leaves out. Four-state: position i covers canvas columns left + (i - 1)·m to left + i·m - 1 and hangs from
// row 0; barEnd is not used.
struct Placement
{
    int left;
    int barEnd;
};

// The window's picture Image1: linear symbols after a 30-column margin with bars over its full height;
// four-state positions from column -m on, so position 0 lies left of the picture and never shows.
constexpr int PICTURE_WIDTH = 547;
constexpr int PICTURE_HEIGHT = 99;
constexpr Placement PICTURE_LINEAR = {30, PICTURE_HEIGHT};
constexpr Placement PICTURE_FOUR_STATE = {0, 0};

// One black pixel column of a linear symbol, x counted from the symbol's left edge. Off-canvas columns are
// clipped, x anywhere in the int range.
void DrawModuleLine(Canvas &canvas, const Placement &placement, int x);
// The dark thirds (mask bits 4 top, 2 middle, 1 bottom) of one position of a four-state symbol, each third 2m
// rows high. Other bits paint nothing.
void DrawCustomerBar(Canvas &canvas, const Placement &placement, int position, int magnification, int mask);

using ModuleLineCall = std::function<void(int x)>;
using CustomerBarCall = std::function<void(int position, int magnification, int mask)>;

// Linear reading: each digit v is a bar (odd) or a space (even) of v div 2 + 1 modules; moduleLine(x) runs for
// every pixel column of every bar, one line per column. A non-digit raises EConvertError there, after the
// columns before it have been drawn.
void WalkLinear(std::string_view elements, int magnification, const ModuleLineCall &moduleLine);
// Four-state reading: customerBar(i, m, digit) for each position i, gaps included.
void WalkFourState(std::string_view elements, int magnification, const CustomerBarCall &customerBar);

// The symbol on canvas at placement, through the two operations above.
void DrawSymbol(Canvas &canvas, const Symbol &symbol, const Placement &placement);

} // namespace window
