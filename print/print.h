// The print library: element strings of the encoder library laid out as symbols ready to print, and written as
// files. A symbol is laid out once, in whole printer dots at a resolution, with each standard's quiet zones and bar
// heights and the line of text a person reads; that one description is what every writer draws: a 1-bit bitmap,
// PNG, PBM, SVG, PDF and EPS. The vector files draw the characters as outlines of the OCR-B face, so they look the
// same in every viewer and on every printer, whatever fonts it has.
//
// The standard library, FreeType, zlib (and fontconfig when the face is not where its package puts it); no GUI
// toolkit. Errors are exceptions with messages: barcode::EConvertError for an element string with a character that
// is not a digit, std::invalid_argument for options out of range or an empty element string (an encoder's
// refusal), std::length_error for a symbol too large to draw, std::runtime_error when the text's face cannot be
// read.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Everything this header declares is the library's interface and nothing else is: the library is compiled with
// hidden visibility, and a shared build exports what is declared between this push and its pop.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace barcode::print {

// The symbologies of the encoder library, in the order of the Barcode Test window's list. The customer barcode's
// element string is drawn by its four-state reading, every other one by the linear reading.
enum class Symbology { Jan, Code39, Code128, Nw7, Itf, Customer };

constexpr double MM_PER_INCH = 25.4;
constexpr int DEFAULT_DPI = 300;
constexpr int MIN_DPI = 72;
constexpr int MAX_DPI = 4800;
constexpr double MIN_WIDE_RATIO = 2.0;
constexpr double MAX_WIDE_RATIO = 3.0;
// The customer barcode at 10 point: bars 0.6 mm wide, 1.2 mm apart, long bars 3.6 mm; other sizes scale.
constexpr double CUSTOMER_BAR_MM_AT_10_POINT = 0.6;
constexpr double MIN_CUSTOMER_POINT = 8.0;
constexpr double MAX_CUSTOMER_POINT = 11.5;
// The largest symbol laid out: 2^28 dots.
constexpr long long MAX_SYMBOL_DOTS = 1LL << 28;

// A length in millimetres as the nearest whole number of dots at dpi, at least one.
int DotsFor(double millimetres, int dpi);
// Dots at dpi in millimetres.
double MillimetresOf(double dots, int dpi);
// The customer barcode's bar width in millimetres at a size in point (8 to 11.5).
double CustomerBarMillimetres(double point);

// EAN with an add-on: the add-on's first bar stands this many modules right of the main symbol's last bar (GS1 allows
// 7 to 12, and 9 is also the least after UPC), and its right quiet zone is 5 modules.
constexpr int ADD_ON_GAP_MODULES = 9;
constexpr int ADD_ON_QUIET_MODULES = 5;

// ITF-14's bearer bars, abutting the bars' tops and bottoms so that a scan line leaving the symbol through them
// cannot read a piece of it as a whole symbol: none, a frame all round the symbol and its quiet zones (the rule for
// printing on corrugated board), or bars above and below only (enough on labels).
enum class BearerBars { None, Frame, TopAndBottom };

// How a symbol is sized and drawn, in dots at dpi. X is the module of a linear symbol and the bar width of the
// customer barcode; give it in millimetres with DotsFor(x, dpi), or at a point size with
// DotsFor(CustomerBarMillimetres(point), dpi).
struct Options
{
    int dpi = DEFAULT_DPI;
    int moduleDots = 2;
    // The linear bars' height; each standard's own when not given: EAN-13 22.85 mm and EAN-8 18.23 mm at
    // X = 0.33 mm, scaled with X, the others 15% of the symbol's length and at least 6.35 mm.
    std::optional<int> barHeightDots;
    // Each standard's quiet zones around the symbol; off, the symbol ends at its outer bars (EAN-13 keeps the room
    // of its leading digit when the text is on) for a caller that keeps the margins itself.
    bool quietZones = true;
    // The human-readable text under a linear symbol.
    bool text = true;
    // Code 39, NW-7 and ITF: wide elements are the whole number of dots nearest wideRatio × X (2 to 3).
    double wideRatio = MIN_WIDE_RATIO;
    // Every bar this many dots thinner and every space as much wider, against ink spread on the press; less than X.
    int barReductionDots = 0;
    // ITF only (ITF-14): bearer bars, their thickness 2 X when not given, the least GS1 allows above and below; a frame
    // on corrugated board is 4.8 mm nominal, DotsFor(4.8, dpi). A frame holds the quiet zones inside it even when
    // quietZones is off, since a side bar against the symbol would read as a bar; the text goes under the lower bearer
    // bar. Not reduced by barReductionDots.
    BearerBars bearerBars = BearerBars::None;
    std::optional<int> bearerBarDots;
    // Linear symbols: each quiet zone at least this many dots, where an application asks more than the standard's
    // modules (the convenience-store payment slip's 2.54 mm). Ignored when quietZones is off.
    std::optional<int> minQuietZoneDots;
};

// Whether Options::wideRatio applies to a symbology: Code 39, NW-7 and ITF.
bool TakesRatio(Symbology symbology);

// left <= x < right, top <= y < bottom, in dots from the symbol's top left corner.
struct Rect
{
    int left;
    int top;
    int right;
    int bottom;
};

// A line of the human-readable text: its characters centred on centreX, their baseline at baseline, in dots.
struct TextLine
{
    std::string text;
    double centreX;
    double baseline;
};

// A laid-out symbol: its size with the quiet zones, the bars (and the customer barcode's dark thirds) as
// rectangles, and the text lines in OCR-B at textPixels dots.
struct Symbol
{
    int width = 0;
    int height = 0;
    int dpi = DEFAULT_DPI;
    std::vector<Rect> bars;
    int textPixels = 0;
    std::vector<TextLine> texts;

    double WidthMillimetres() const { return MillimetresOf(width, dpi); }
    double HeightMillimetres() const { return MillimetresOf(height, dpi); }
};

// Lays out the symbol of an element string with text printed under a linear symbol (nothing when the text is
// empty or options.text is off; the customer barcode carries none). Quiet zones by each standard unless
// options.quietZones is off: EAN-13 11 modules left and 7 right, EAN-8 7 and 7, the other linear symbologies 10,
// the customer barcode 2 mm all round.
Symbol LayOut(Symbology symbology, std::string_view elements, std::string_view text, const Options &options);

// An EAN-13 or EAN-8 symbol (EncodeJan's elements, text its 13 or 8 digits) with the add-on of EncodeEanAddOn right of
// it, addOnText its 2 or 5 digits. The main symbol is laid out as LayOut lays it out, its left quiet zone and text
// unchanged; the add-on's first bar follows its last bar after ADD_ON_GAP_MODULES, and ADD_ON_QUIET_MODULES of
// quiet zone follow the add-on (none when options.quietZones is off). The add-on's digits stand above it, each
// centred over its character, their ink starting level with the tops of the main bars; its bars start one module
// under them and reach down as far as the main symbol's guard bars. Without text they are as tall as the guard bars.
// std::invalid_argument as for LayOut, for an empty add-on element string, for bearer bars, and for bars too short
// to leave room for the add-on's bars under its digits.
Symbol LayOutWithAddOn(std::string_view elements, std::string_view text, std::string_view addOnElements,
                       std::string_view addOnText, const Options &options);

// A point of an outline in dots, y running down the page.
struct Point
{
    double x;
    double y;
};

// One step of an outline: a move to `to` starting a contour, a straight line to it, a cubic Bézier curve through
// the two control points to it, or the closing of the contour.
struct PathStep
{
    enum class Op { Move, Line, Curve, Close };
    Op op;
    Point to;
    Point control1;
    Point control2;
};

// The outline of one character of the text in place, in dots; filled by the non-zero winding rule.
struct Glyph
{
    char character;
    std::vector<PathStep> outline;
};

// The outlines of every character of the symbol's text, for callers that draw the symbol themselves.
std::vector<Glyph> GlyphOutlines(const Symbol &symbol);

// A black-and-white raster, one bit a dot: eight dots a byte, the first in the most significant bit, a set bit white
// (PNG's 1-bit greyscale), each row padded to whole bytes.
class Bitmap
{
public:
    // A white bitmap. Raises std::length_error for an empty or too large one, std::bad_alloc without memory.
    Bitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t BytesPerRow() const { return bytesPerRow_; }
    const unsigned char *Row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }
    unsigned char *Row(int y) { return bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }
    bool IsBlack(int x, int y) const { return (Row(y)[x / 8] & (0x80 >> (x % 8))) == 0; }

private:
    int width_;
    int height_;
    std::size_t bytesPerRow_;
    std::vector<unsigned char> bits_;
};

// The symbol drawn dot for dot: bars as whole dots, characters in FreeType's monochrome rendering of the face.
Bitmap Raster(const Symbol &symbol);

enum class Format { Png, Pbm, Svg, Pdf, Eps };

// The format a file name's extension names (.png, .pbm, .svg, .pdf, .eps, in any case), or nothing.
std::optional<Format> FormatOfFileName(std::string_view name);

// How SVG draws the characters: as outline paths, the same everywhere, or as live text in the "OCR B" family,
// which only looks right where that face is installed.
enum class SvgText { Outlines, Live };

// The bytes of each file format:
//  - PNG: 1-bit greyscale, one pixel a dot, the resolution in its pHYs chunk;
//  - PBM: binary (P4), black where a dot is;
//  - SVG: sized in millimetres, a view box in dots;
//  - PDF: one page of whole points that holds the symbol, centred, in vectors; std::length_error for a symbol
//    larger than a PDF page may be, 200 inches either way;
//  - EPS: the symbol in vectors, its bounding box in whole points.
std::string Png(const Symbol &symbol);
std::string Pbm(const Symbol &symbol);
std::string Svg(const Symbol &symbol, SvgText text = SvgText::Outlines);
std::string Pdf(const Symbol &symbol);
std::string Eps(const Symbol &symbol);
std::string File(const Symbol &symbol, Format format);

// A bitmap as PNG, with a pHYs chunk of dpi when dpi > 0, and as PBM.
std::string Png(const Bitmap &bitmap, int dpi);
std::string Pbm(const Bitmap &bitmap);

// ---- Address labels ----
// Sheets of address labels, one multi-page PDF: each label the postal code after 〒, the address, the company and
// the name with 様 in a Japanese face, and the customer barcode directly under the name as Japan Post asks of an
// address written across. Lengths in millimetres from the paper's top left corner.

// More labels than this along a side of a sheet are a mistake, not a sheet.
constexpr int MAX_LABELS_A_SIDE = 100;

// The common sheet in Japan: A4, 12 labels of 86.4 x 42.3 mm in 2 columns and 6 rows, edge to edge, centred.
struct LabelSheet
{
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    double labelWidth = 86.4;
    double labelHeight = 42.3;
    int columns = 2;
    int rows = 6;
    // The first label's top left corner; the grid is centred on the paper when not given.
    std::optional<double> originX;
    std::optional<double> originY;
    // From one label's top left corner to the next one's across and down; the label's size when not given.
    std::optional<double> pitchX;
    std::optional<double> pitchY;
};

// A rectangle in millimetres from the paper's top left corner, y down.
struct Box
{
    double left;
    double top;
    double right;
    double bottom;
};

// Where the label at index (0 first, across the first row, then down) of a sheet lies on its page. Raises
// std::invalid_argument for a sheet whose labels overlap or leave the paper, or that has no label.
Box PlaceOfLabel(const LabelSheet &sheet, int index);

// The typefaces of the labels' text, from Debian's fonts-ipafont-gothic and fonts-ipafont-mincho.
enum class LabelFace { Gothic, Mincho };

// What a label says. Texts in UTF-8; every field may be empty.
struct AddressLabel
{
    // As printed after 〒, such as "105-0011".
    std::string postalCode;
    // Each field of the address on its own line or lines.
    std::vector<std::string> address;
    std::string company;
    // Printed with 様 after it.
    std::string name;
    // EncodeCustomer's element string; no barcode when empty.
    std::string customerElements;
};

struct LabelOptions
{
    LabelFace face = LabelFace::Gothic;
    // The customer barcode's size in point (8 to 11.5), and the printer's resolution: the barcode's bars are whole
    // dots at dpi, and placed on whole dots from the paper's corner.
    double point = 10.0;
    int dpi = 600;
    // The labels' edges drawn as thin grey lines, to check alignment on plain paper.
    bool outline = false;
    // Labels of the first sheet left empty, already used.
    int skip = 0;
};

// Raises std::invalid_argument, with a message that gives the numbers, for a sheet PlaceOfLabel refuses, options out
// of range (the point size, the resolution, more labels skipped than a sheet has), or labels too small to hold the
// customer barcode with its quiet zones and a line of text above it.
void CheckLabels(const LabelSheet &sheet, const LabelOptions &options);

// A line of a label's text as laid out: its characters, the size of its em and its baseline's left end, in
// millimetres from the paper's top left corner; and the box its characters' advances and the face's ascent and
// descent fill.
struct LabelLine
{
    std::u32string text;
    double em;
    double x;
    double baseline;
    Box box;
};

// The least size a label's text is printed at, in point: 6 point is the floor of legible Japanese print (the small
// print of forms and timetables), below which kanji of many strokes fill in. Text that fits a label only smaller is
// not printed.
constexpr double MIN_LABEL_TEXT_POINT = 6.0;

// A label as laid out on its page: its place, its lines, the barcode with its quiet zones (none when the label has
// no barcode) and the box it takes, and the factor the text was shrunk by to fit (1 when it fitted at its sizes; 0,
// and no lines, when it fits only below MIN_LABEL_TEXT_POINT). missing holds each character of the text the face
// has no glyph for, once, in the order met: such a character is drawn as the face's empty box.
struct LabelLayout
{
    int page;
    Box label;
    std::vector<LabelLine> lines;
    std::optional<Symbol> barcode;
    Box barcodeBox;
    double textScale;
    std::u32string missing;
};

// The layout of a label at position (0 the first label of the first sheet, skipped ones counted). The text shrinks,
// and a line too long wraps, until everything fits above the barcode, each line at MIN_LABEL_TEXT_POINT or larger;
// nothing leaves the label. Raises what CheckLabels raises, and std::runtime_error when the face cannot be read.
LabelLayout LayOutLabel(const LabelSheet &sheet, const AddressLabel &label, std::size_t position,
                        const LabelOptions &options);

// Sheets of labels written as a PDF a page at a time, for a caller with more labels than it would hold at once:
// each page goes to sink once a label of a later page is added, each glyph's outline the first time a page draws
// it, and the page tree and cross-reference table from Finish. Memory holds one page's drawing, the glyphs drawn so
// far and the objects' offsets. Pages are numbered by the layouts, so they are added in their pages' order.
class LabelsPdfWriter
{
public:
    // Takes every byte of the file, in order.
    using Sink = std::function<void(std::string_view)>;

    // Raises what CheckLabels raises, and std::runtime_error when the face cannot be read; the header goes to sink.
    LabelsPdfWriter(const LabelSheet &sheet, const LabelOptions &options, Sink sink);
    ~LabelsPdfWriter();
    LabelsPdfWriter(const LabelsPdfWriter &) = delete;
    LabelsPdfWriter &operator=(const LabelsPdfWriter &) = delete;

    // A label LayOutLabel laid out on this sheet with these options.
    void Add(const LabelLayout &layout);
    // The last page, the shared objects and the cross-reference table: the file is then whole.
    void Finish();

private:
    class Document;
    std::unique_ptr<Document> document_;
};

// The labels on as many pages as they need, as one PDF. Each character's outline is written once and drawn
// wherever it stands. A label is drawn as LayOutLabel lays it out: one whose text fits only below
// MIN_LABEL_TEXT_POINT has its barcode alone, and a character the face lacks is its empty box; a caller that would
// rather leave such labels out lays them out first. Raises what LayOutLabel raises, and std::runtime_error when the
// face cannot be read.
std::string LabelsPdf(const LabelSheet &sheet, const std::vector<AddressLabel> &labels, const LabelOptions &options);
// The same from labels LayOutLabel has laid out on this sheet with these options, for a caller that looked at the
// layouts first (which labels were shrunk) and need not lay them out again.
std::string LabelsPdf(const LabelSheet &sheet, const std::vector<LabelLayout> &layouts, const LabelOptions &options);

} // namespace barcode::print

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
