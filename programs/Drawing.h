// Symbols drawn on a canvas as the window's picture shows them. The window draws its picture through its own
// DrawModuleLine and DrawCustomerBar with the same canvas operations and the same geometry, so a file drawn at the
// picture's placement matches the picture pixel for pixel.
#pragma once

#include "print/Geometry.h"
#include "programs/Canvas.h"

#include <string>

namespace programs {

// The bar geometry the picture is drawn by, the print library's: DrawSymbol and the window's own drawing methods
// read it by these names.
using barcode::print::ClampToInt;
using barcode::print::ElementReading;
using barcode::print::ForEachBar;
using barcode::print::PositionLeft;
using barcode::print::Third;
using barcode::print::THIRD_ROWS;
using barcode::print::THIRDS;

// An element string with what its drawing needs.
struct Symbol
{
    std::string elements;
    ElementReading reading = ElementReading::Linear;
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

// The symbol on canvas at placement: one black line per bar column, or the dark thirds of each position as
// rectangles. A non-digit raises EConvertError there, after what comes before it has been drawn.
void DrawSymbol(Canvas &canvas, const Symbol &symbol, const Placement &placement);

} // namespace programs
