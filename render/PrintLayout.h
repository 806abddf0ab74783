// Exported symbols, ready to print: each symbology's quiet zones, bar heights by its standard, the line of text a
// person reads, all in whole printer dots at a resolution. One layout is the description behind every PNG, SVG
// and PDF file, so the three always show the same symbol at the same size.
#pragma once

#include "render/Geometry.h"

#include <QFont>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

constexpr double MM_PER_INCH = 25.4;
constexpr int DEFAULT_DPI = 300;
constexpr int MIN_DPI = 72;
constexpr int MAX_DPI = 4800;
// The customer barcode at 10 point: bars 0.6 mm wide, 1.2 mm apart, long bars 3.6 mm; other sizes scale.
constexpr double CUSTOMER_BAR_MM_AT_10_POINT = 0.6;
constexpr double MIN_CUSTOMER_POINT = 8.0;
constexpr double MAX_CUSTOMER_POINT = 11.5;
// The largest raster drawn: 2^28 pixels, 1 GiB of 32-bit pixels.
constexpr long long MAX_IMAGE_PIXELS = 1LL << 28;

// A width in millimetres as a whole number of dots at dpi, the nearest one, and at least one.
int DotsFor(double millimetres, int dpi);
// Dots at dpi in millimetres.
double MillimetresOf(double dots, int dpi);

// How an exported symbol is sized: X (the module of a linear symbol, the bar width of the customer barcode) in
// dots, the resolution the dots are printed at, and the linear bars' height when not each standard's default.
// Two adjustments for printing, linear symbols only: the wide-to-narrow ratio of Code 39, NW-7 and ITF (wide
// elements are the whole number of dots nearest ratio × X; the element strings' own ratio is 2), and a bar
// reduction that makes every bar that many dots thinner and every space as much wider, so that ink spreading on
// the press gives the intended widths back. It must leave every bar at least one dot.
struct PrintSize
{
    int dpi = DEFAULT_DPI;
    int moduleDots = 2;
    std::optional<int> barHeightDots;
    double wideRatio = 2.0;
    int barReductionDots = 0;
};
constexpr double MIN_WIDE_RATIO = 2.0;
constexpr double MAX_WIDE_RATIO = 3.0;

// Whether the wide-to-narrow ratio applies to a symbology: Code 39, NW-7 and ITF.
bool TakesRatio(int index);

// Quiet zones in modules, left and right of a linear symbol.
struct QuietZone
{
    int left;
    int right;
};

// The quiet zones of a linear symbology, from the element string for EAN/JAN (EAN-13 or EAN-8).
QuietZone QuietZoneOf(int index, std::string_view elements);

// left <= x < right, top <= y < bottom, in dots.
struct DotRect
{
    int left;
    int top;
    int right;
    int bottom;
};

// A run of text centred on centreX with its baseline at baseline, in dots.
struct TextLine
{
    std::string text;
    double centreX;
    double baseline;
};

struct PrintLayout
{
    int width = 0;
    int height = 0;
    int dpi = DEFAULT_DPI;
    std::vector<DotRect> bars;
    // The face's size in dots, and the lines drawn in it; none when the symbol carries no text.
    int textPixels = 0;
    std::vector<TextLine> texts;
};

// The face of the human-readable text (OCR-B) at pixelSize dots, for a painter; it needs a QGuiApplication.
QFont PrintFont(int pixelSize);

// The symbol of element string elements (symbology index), sized by size, with text printed under a linear symbol
// when text is not empty. Raises EConvertError for a character of the element string that is not a digit,
// std::length_error when the symbol would be larger than MAX_IMAGE_PIXELS or the int range, and std::runtime_error
// when the text's face cannot be read.
PrintLayout LayOutPrint(int index, std::string_view elements, const std::string &text, const PrintSize &size);

} // namespace render
