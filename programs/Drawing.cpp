// Drawing of element strings on a canvas, column by column for the linear reading and third by third for the
// four-state reading, as the window draws its picture.
#include "programs/Drawing.h"

namespace programs {
namespace {

void DrawLinear(Canvas &canvas, const Symbol &symbol, const Placement &placement)
{
    const long long m = symbol.magnification;
    ForEachBar(symbol.elements, [&](long long module, int modules) {
        for (long long x = module * m; x < (module + modules) * m; ++x) {
            const int column = ClampToInt(x + placement.left);
            canvas.MoveTo(column, 0);
            canvas.LineTo(column, placement.barEnd);
        }
    });
}

void DrawFourState(Canvas &canvas, const Symbol &symbol, const Placement &placement)
{
    const long long m = symbol.magnification;
    canvas.SetBrushColor(BLACK);
    for (std::size_t i = 0; i < symbol.elements.size(); ++i) {
        const int mask = barcode::ReadDigit(symbol.elements[i]);
        const long long left = placement.left + PositionLeft(static_cast<long long>(i), m);
        for (const Third &third : THIRDS) {
            if ((mask & third.bit) != 0) {
                canvas.FillRect(ClampToInt(left), ClampToInt(third.top * THIRD_ROWS * m), ClampToInt(left + m),
                                ClampToInt(third.bottom * THIRD_ROWS * m));
            }
        }
    }
}

} // namespace

void DrawSymbol(Canvas &canvas, const Symbol &symbol, const Placement &placement)
{
    if (symbol.reading == ElementReading::FourState) {
        DrawFourState(canvas, symbol, placement);
    } else {
        DrawLinear(canvas, symbol, placement);
    }
}

} // namespace programs
