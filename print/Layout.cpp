// The print layout of exported symbols.
#include "print/Layout.h"

#include "print/TextFace.h"

#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace barcode::print {
namespace {

// EAN/UPC, ISO/IEC 15420 (and the GS1 General Specifications' symbol dimensions): quiet zones of 11 modules left
// and 7 right of EAN-13, 7 and 7 of EAN-8.
constexpr QuietZone EAN13_QUIET = {11, 7};
constexpr QuietZone EAN8_QUIET = {7, 7};
// Code 39 (ISO/IEC 16388), Code 128 (ISO/IEC 15417), Codabar (EN 798) and Interleaved 2 of 5 (ISO/IEC 16390):
// at least 10 modules on either side.
constexpr QuietZone LINEAR_QUIET = {10, 10};
// The customer barcode: at least 2 mm of blank on every side.
constexpr double CUSTOMER_QUIET_MM = 2.0;

// EAN bar heights at the nominal X of 0.33 mm, scaled with X (GS1 General Specifications): 22.85 mm for EAN-13,
// 18.23 mm for EAN-8. The guard bars reach 5 modules further down.
constexpr double EAN_NOMINAL_X_MM = 0.33;
constexpr double EAN13_BAR_MM = 22.85;
constexpr double EAN8_BAR_MM = 18.23;
constexpr int GUARD_EXTENSION_MODULES = 5;
// Other linear symbols: at least 15% of the symbol's length and at least 6.35 mm (a quarter inch), the usual
// application guideline for Code 39, Code 128, Codabar and ITF.
constexpr double LINEAR_HEIGHT_RATIO = 0.15;
constexpr double LINEAR_MIN_BAR_MM = 6.35;

// The EAN element strings, one character per module: 96 modules for EAN-13 and 68 for EAN-8, trailing space
// included. Guards and digit slots are counted in modules from the start guard.
constexpr long long EAN13_MODULES = 96;
struct EanShape
{
    std::array<int, 6> guards;     // start, centre and end guard: [first, last) module pairs
    std::array<int, 2> halfStarts; // first module of the left and right half
    int digitsPerHalf;
};
constexpr EanShape EAN13_SHAPE = {{0, 3, 45, 50, 92, 95}, {3, 50}, 6};
constexpr EanShape EAN8_SHAPE = {{0, 3, 31, 36, 64, 67}, {3, 36}, 4};
constexpr int EAN_DIGIT_MODULES = 7;

// An add-on's digits follow its 4-module start guard, each 7 modules and the 2-module separator before the next.
constexpr int ADD_ON_START_MODULES = 4;
constexpr int ADD_ON_DIGIT_PITCH = EAN_DIGIT_MODULES + 2;

// ITF-14's bearer bars are at least twice X thick (GS1's ITF-14 symbol dimensions, for bars above and below).
constexpr int ITF14_BEARER_MODULES = 2;

// The text's face is sized in modules: 9 modules of OCR-B puts a digit about 7 modules high and 6.5 wide, which
// fits the 7-module digit slots of EAN. A gap of one module separates the text from the bars.
constexpr int TEXT_PIXELS_PER_MODULE = 9;

// The fewest whole dots that cover a least size in millimetres.
int DotsAtLeast(double millimetres, int dpi)
{
    return static_cast<int>(std::ceil(millimetres * dpi / MM_PER_INCH - 1e-9));
}

bool IsEan(Symbology symbology)
{
    return symbology == Symbology::Jan;
}

void RequireDrawable(long long width, long long height)
{
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX || width * height > MAX_SYMBOL_DOTS) {
        throw std::length_error("the image would be " + std::to_string(width) + " x " + std::to_string(height) +
                                " dots, more than " + std::to_string(MAX_SYMBOL_DOTS) + " dots or empty");
    }
}

// A bar of a linear symbol in dots from the symbol's first element, and the module it starts at.
struct LinearBar
{
    long long left;
    long long right;
    long long module;
};

// The bars of a linear element string in dots, and the string's width in modules.
struct LinearBars
{
    std::vector<LinearBar> bars;
    long long modules;
};

// A wide element of Code 39, NW-7 or ITF is wideDots, any other element its modules times X. The string is read
// once: a batch lays out thousands of symbols.
LinearBars BarsOf(std::string_view elements, long long m, long long wideDots)
{
    std::vector<LinearBar> bars;
    bars.reserve(elements.size() / 2 + 1);
    long long x = 0;
    long long module = 0;
    for (const char c : elements) {
        const int v = barcode::ReadDigit(c);
        const int modules = ElementModules(v);
        const long long dots = modules == 2 ? wideDots : modules * m;
        // EAN writes a bar of two to four modules as that many one-module bars: they print as one.
        if (IsBar(v) && !bars.empty() && bars.back().right == x) {
            bars.back().right = x + dots;
        } else if (IsBar(v)) {
            bars.push_back({x, x + dots, module});
        }
        x += dots;
        module += modules;
    }
    return {std::move(bars), module};
}

int DefaultBarHeight(Symbology symbology, long long elementModules, long long symbolDots, const Options &size)
{
    const double m = size.moduleDots;
    if (IsEan(symbology)) {
        const double mm = elementModules == EAN13_MODULES ? EAN13_BAR_MM : EAN8_BAR_MM;
        return static_cast<int>(std::lround(mm / EAN_NOMINAL_X_MM * m));
    }
    const long long byLength = std::llround(LINEAR_HEIGHT_RATIO * static_cast<double>(symbolDots));
    return static_cast<int>(
        std::min<long long>(std::max<long long>(byLength, DotsAtLeast(LINEAR_MIN_BAR_MM, size.dpi)), INT_MAX));
}

int BarHeightOf(Symbology symbology, long long elementModules, long long symbolDots, const Options &size)
{
    return size.barHeightDots.value_or(DefaultBarHeight(symbology, elementModules, symbolDots, size));
}

bool InGuard(const EanShape &shape, long long module)
{
    for (std::size_t i = 0; i < shape.guards.size(); i += 2) {
        if (module >= shape.guards[i] && module < shape.guards[i + 1]) {
            return true;
        }
    }
    return false;
}

// The largest face, up to the preferred size, in which text fits within width.
int FittingPixels(std::string_view text, int preferred, double width)
{
    int pixels = std::max(preferred, 1);
    while (pixels > 1 && TextFace::At(pixels).Advance(text) > width) {
        pixels = std::max(1, static_cast<int>(pixels * 0.9));
    }
    return pixels;
}

// EAN: the leading digit of EAN-13 in the left quiet zone, just clear of the start guard, and the other digits
// each centred in its 7-module slot under the two halves.
void PlaceEanDigits(Symbol &layout, std::string_view digits, const EanShape &shape, double origin, double m,
                    double baseline)
{
    std::size_t next = 0;
    const double advance = TextFace::At(layout.textPixels).Advance("0");
    if (digits.size() == 13) {
        layout.texts.push_back({std::string(digits.substr(0, 1)), origin - m - advance / 2, baseline});
        next = 1;
    }
    for (const int start : shape.halfStarts) {
        for (int k = 0; k < shape.digitsPerHalf && next < digits.size(); ++k, ++next) {
            const double centre = origin + (start + k * EAN_DIGIT_MODULES + EAN_DIGIT_MODULES / 2.0) * m;
            layout.texts.push_back({std::string(digits.substr(next, 1)), centre, baseline});
        }
    }
}

// Each standard's quiet zones, or none where the caller leaves the margins to a layout of its own; EAN-13's leading
// digit then still gets the room left of the start guard that it is printed in.
QuietZone QuietZonesFor(Symbology symbology, long long elementModules, std::string_view text, const Options &size)
{
    if (size.quietZones) {
        return QuietZoneOf(symbology, elementModules);
    }
    if (IsEan(symbology) && text.size() == 13) {
        const double m = size.moduleDots;
        const double advance = TextFace::At(static_cast<int>(TEXT_PIXELS_PER_MODULE * m)).Advance("0");
        return {static_cast<int>(std::ceil((m + advance) / m)), 0};
    }
    return {0, 0};
}

// A quiet zone of modules in dots, widened to the least the caller asks for.
long long QuietDots(int modules, long long m, const Options &size)
{
    return std::max(modules * m, size.quietZones ? static_cast<long long>(size.minQuietZoneDots.value_or(0)) : 0LL);
}

// The bearer bars' thickness above and below the bars, and at either side of a frame; all zero without them.
struct Bearers
{
    long long thickness;
    long long side;
};

Bearers BearersOf(const Options &size)
{
    if (size.bearerBars == BearerBars::None) {
        return {0, 0};
    }
    const long long thickness = size.bearerBarDots.value_or(ITF14_BEARER_MODULES * size.moduleDots);
    return {thickness, size.bearerBars == BearerBars::Frame ? thickness : 0};
}

// Bars above and below the bars, across the whole width, and for a frame the sides between them.
void AddBearers(Symbol &layout, const Bearers &bearers, long long barBottom)
{
    if (bearers.thickness == 0) {
        return;
    }
    const int width = layout.width;
    const int top = ClampToInt(bearers.thickness);
    const int bottom = ClampToInt(barBottom);
    layout.bars.push_back({0, 0, width, top});
    layout.bars.push_back({0, bottom, width, ClampToInt(barBottom + bearers.thickness)});
    if (bearers.side > 0) {
        layout.bars.push_back({0, top, ClampToInt(bearers.side), bottom});
        layout.bars.push_back({ClampToInt(width - bearers.side), top, width, bottom});
    }
}

Symbol LayOutLinear(Symbology symbology, std::string_view elements, std::string_view text, const Options &size)
{
    const long long m = size.moduleDots;
    const long long wideDots = TakesRatio(symbology) ? std::llround(size.wideRatio * static_cast<double>(m)) : 2 * m;
    const auto [bars, elementModules] = BarsOf(elements, m, wideDots);
    const long long first = bars.empty() ? 0 : bars.front().left;
    const long long symbolDots = bars.empty() ? 0 : bars.back().right - first;
    const Bearers bearers = BearersOf(size);
    // A frame's sides keep the quiet zones inside it.
    const QuietZone quiet = bearers.side > 0 ? QuietZoneOf(symbology, elementModules)
                                             : QuietZonesFor(symbology, elementModules, text, size);
    const long long leftDots = QuietDots(quiet.left, m, size);
    const long long rightDots = QuietDots(quiet.right, m, size);
    const long long innerWidth = leftDots + rightDots + symbolDots;
    const long long origin = leftDots - first + bearers.side;
    const long long width = innerWidth + 2 * bearers.side;
    const int barHeight = BarHeightOf(symbology, elementModules, symbolDots, size);
    const bool ean = IsEan(symbology);
    const EanShape &shape = elementModules == EAN13_MODULES ? EAN13_SHAPE : EAN8_SHAPE;
    const long long guardHeight = ean ? barHeight + GUARD_EXTENSION_MODULES * m : barHeight;
    // Bearer bars above the bars push them down; the lower one lies between the bars and the text.
    const long long barTop = bearers.thickness;
    const long long textTop = barTop + barHeight + bearers.thickness;

    Symbol layout;
    layout.dpi = size.dpi;
    long long height = barTop + guardHeight + bearers.thickness;
    if (!text.empty()) {
        const double available = static_cast<double>(innerWidth - 2 * m);
        layout.textPixels =
            ean ? static_cast<int>(TEXT_PIXELS_PER_MODULE * m)
                : FittingPixels(text, static_cast<int>(std::min<long long>(TEXT_PIXELS_PER_MODULE * m, INT_MAX)),
                                available);
        const InkBox ink = TextFace::At(layout.textPixels).Ink(ean ? "0123456789" : text);
        const double baseline = static_cast<double>(textTop + m) - ink.top;
        if (ean) {
            PlaceEanDigits(layout, text, shape, static_cast<double>(origin), static_cast<double>(m), baseline);
        } else {
            layout.texts.push_back({std::string(text), width / 2.0, baseline});
        }
        // A margin below the ink of at least two dots keeps the lowest row of the text off the edge.
        height = std::max(height, static_cast<long long>(std::ceil(baseline + ink.bottom)) + std::max(m, 2LL));
    }
    RequireDrawable(width, height);
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    // Bar reduction takes half its dots from either edge of a bar, so bars keep their centres.
    const long long fromLeft = size.barReductionDots / 2;
    const long long fromRight = size.barReductionDots - fromLeft;
    layout.bars.reserve(bars.size());
    for (const LinearBar &bar : bars) {
        const long long bottom = ean && InGuard(shape, bar.module) ? guardHeight : barHeight;
        layout.bars.push_back({ClampToInt(origin + bar.left + fromLeft), ClampToInt(barTop),
                               ClampToInt(origin + bar.right - fromRight), ClampToInt(barTop + bottom)});
    }
    AddBearers(layout, bearers, barTop + barHeight);
    return layout;
}

// The customer barcode: bar width X, pitch 2X (a bar and a gap position), thirds of 2X, so a long bar is 6X;
// the quiet zone is measured from the first and last bar.
Symbol LayOutFourState(std::string_view elements, const Options &size)
{
    const long long b = size.moduleDots;
    const long long quiet = size.quietZones ? DotsAtLeast(CUSTOMER_QUIET_MM, size.dpi) : 0;
    long long first = -1;
    long long last = -1;
    std::size_t dark = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (barcode::ReadDigit(elements[i]) != 0) {
            first = first < 0 ? static_cast<long long>(i) : first;
            last = static_cast<long long>(i);
            ++dark;
        }
    }
    const long long positions = first < 0 ? 0 : last - first + 1;
    const long long origin = quiet - PositionLeft(std::max(first, 0LL), b);
    Symbol layout;
    layout.dpi = size.dpi;
    const long long width = 2 * quiet + positions * b;
    const long long height = 2 * quiet + FOUR_STATE_ROWS * b;
    RequireDrawable(width, height);
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    // One rectangle for each dark position but a top-and-bottom one, which takes two.
    layout.bars.reserve(dark);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const long long left = origin + PositionLeft(static_cast<long long>(i), b);
        ForEachDarkRun(barcode::ReadDigit(elements[i]), [&](int top, int bottom) {
            layout.bars.push_back({ClampToInt(left), ClampToInt(quiet + top * THIRD_ROWS * b), ClampToInt(left + b),
                                   ClampToInt(quiet + bottom * THIRD_ROWS * b)});
        });
    }
    return layout;
}

// How far right LayOutLinear puts an EAN symbol's last bar, and how far down its guard bars reach, in dots.
struct EanEdges
{
    long long right;
    long long guardBottom;
};

EanEdges EdgesOf(std::string_view elements, std::string_view text, const Options &size)
{
    const long long m = size.moduleDots;
    const auto [bars, elementModules] = BarsOf(elements, m, 2 * m);
    const long long symbolDots = bars.empty() ? 0 : bars.back().right - bars.front().left;
    const QuietZone quiet = QuietZonesFor(Symbology::Jan, elementModules, text, size);
    const int barHeight = BarHeightOf(Symbology::Jan, elementModules, symbolDots, size);
    return {QuietDots(quiet.left, m, size) + symbolDots, barHeight + GUARD_EXTENSION_MODULES * m};
}

// The add-on's digits in a band above its bars, each centred over its 7-module character, the ink's top level with
// the top of the main bars; the row where the add-on's bars may start, one module under the band.
long long PlaceAddOnDigits(Symbol &layout, std::string_view digits, double origin, double m)
{
    if (digits.empty()) {
        return 0;
    }
    layout.textPixels = static_cast<int>(TEXT_PIXELS_PER_MODULE * m);
    const InkBox ink = TextFace::At(layout.textPixels).Ink("0123456789");
    const double baseline = -ink.top;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const double slot = ADD_ON_START_MODULES + static_cast<double>(k) * ADD_ON_DIGIT_PITCH;
        const double centre = origin + (slot + EAN_DIGIT_MODULES / 2.0) * m;
        layout.texts.push_back({std::string(digits.substr(k, 1)), centre, baseline});
    }
    return static_cast<long long>(std::ceil(baseline + ink.bottom)) + static_cast<long long>(m);
}

// The add-on right of the main symbol that LayOutLinear laid out: the gap, its bars down to the guard bars' bottom
// under its digits, and its own quiet zone, which becomes the symbol's right edge.
void AddAddOn(Symbol &layout, const EanEdges &main, std::string_view elements, std::string_view digits,
              const Options &size)
{
    const long long m = size.moduleDots;
    const auto [bars, modules] = BarsOf(elements, m, 2 * m);
    const long long first = bars.empty() ? 0 : bars.front().left;
    const long long origin = main.right + ADD_ON_GAP_MODULES * m - first;
    const long long end = bars.empty() ? main.right + ADD_ON_GAP_MODULES * m : origin + bars.back().right;
    const long long width = end + (size.quietZones ? ADD_ON_QUIET_MODULES : 0) * m;
    const long long top = PlaceAddOnDigits(layout, digits, static_cast<double>(origin), static_cast<double>(m));
    if (top >= main.guardBottom) {
        throw std::invalid_argument("print options: bars " + std::to_string(main.guardBottom) +
                                    " dots tall with their guard bars leave no room for the add-on's bars under its "
                                    "digits, which need " +
                                    std::to_string(top) + " dots");
    }
    RequireDrawable(width, layout.height);
    layout.width = static_cast<int>(width);
    const long long fromLeft = size.barReductionDots / 2;
    const long long fromRight = size.barReductionDots - fromLeft;
    for (const LinearBar &bar : bars) {
        layout.bars.push_back({ClampToInt(origin + bar.left + fromLeft), ClampToInt(top),
                               ClampToInt(origin + bar.right - fromRight), ClampToInt(main.guardBottom)});
    }
}

void RequireElements(std::string_view elements)
{
    // The encoders' refusal: a symbol of quiet zones alone would pass for a symbol that reads.
    if (elements.empty()) {
        throw std::invalid_argument("an empty element string has no symbol: the encoder refused its input");
    }
}

// Bearer bars belong to ITF-14; other symbols have no rule for them.
void RequireBearers(Symbology symbology, const Options &options)
{
    if (options.bearerBars != BearerBars::None && symbology != Symbology::Itf) {
        throw std::invalid_argument("print options: bearer bars are drawn round ITF (ITF-14) only");
    }
}

// Options out of range are the caller's mistake, named with the value given.
void RequireOptions(const Options &options)
{
    const auto fail = [](const std::string &what) { throw std::invalid_argument("print options: " + what); };
    if (options.dpi < MIN_DPI || options.dpi > MAX_DPI) {
        fail("a resolution of " + std::to_string(options.dpi) + " dpi is outside " + std::to_string(MIN_DPI) + " to " +
             std::to_string(MAX_DPI));
    }
    if (options.moduleDots < 1) {
        fail("a module of " + std::to_string(options.moduleDots) + " dots is less than one");
    }
    if (options.barHeightDots && *options.barHeightDots < 1) {
        fail("a bar height of " + std::to_string(*options.barHeightDots) + " dots is less than one");
    }
    if (!(options.wideRatio >= MIN_WIDE_RATIO && options.wideRatio <= MAX_WIDE_RATIO)) {
        fail("a wide-to-narrow ratio of " + std::to_string(options.wideRatio) + " is outside 2 to 3");
    }
    if (options.minQuietZoneDots && *options.minQuietZoneDots < 0) {
        fail("a quiet zone of " + std::to_string(*options.minQuietZoneDots) + " dots is negative");
    }
    if (options.bearerBarDots && *options.bearerBarDots < 1) {
        fail("a bearer bar of " + std::to_string(*options.bearerBarDots) + " dots is less than one");
    }
    if (options.barReductionDots < 0 || options.barReductionDots >= options.moduleDots) {
        fail("a bar reduction of " + std::to_string(options.barReductionDots) + " dots leaves nothing of a " +
             std::to_string(options.moduleDots) + "-dot module, or is negative");
    }
}

} // namespace

int DotsFor(double millimetres, int dpi)
{
    const double dots = std::round(millimetres * dpi / MM_PER_INCH);
    return static_cast<int>(std::clamp(dots, 1.0, static_cast<double>(INT_MAX)));
}

double MillimetresOf(double dots, int dpi)
{
    return dots * MM_PER_INCH / dpi;
}

double CustomerBarMillimetres(double point)
{
    return CUSTOMER_BAR_MM_AT_10_POINT * point / 10;
}

bool TakesRatio(Symbology symbology)
{
    return symbology == Symbology::Code39 || symbology == Symbology::Nw7 || symbology == Symbology::Itf;
}

QuietZone QuietZoneOf(Symbology symbology, long long elementModules)
{
    if (!IsEan(symbology)) {
        return LINEAR_QUIET;
    }
    return elementModules == EAN13_MODULES ? EAN13_QUIET : EAN8_QUIET;
}

Symbol LayOut(Symbology symbology, std::string_view elements, std::string_view text, const Options &options)
{
    RequireOptions(options);
    RequireBearers(symbology, options);
    RequireElements(elements);
    if (ReadingOf(symbology) == ElementReading::FourState) {
        return LayOutFourState(elements, options);
    }
    return LayOutLinear(symbology, elements, options.text ? text : std::string_view(), options);
}

Symbol LayOutWithAddOn(std::string_view elements, std::string_view text, std::string_view addOnElements,
                       std::string_view addOnText, const Options &options)
{
    RequireOptions(options);
    RequireBearers(Symbology::Jan, options);
    RequireElements(elements);
    RequireElements(addOnElements);
    const std::string_view shown = options.text ? text : std::string_view();
    Symbol layout = LayOutLinear(Symbology::Jan, elements, shown, options);
    AddAddOn(layout, EdgesOf(elements, shown, options), addOnElements, options.text ? addOnText : std::string_view(),
             options);
    return layout;
}

} // namespace barcode::print
