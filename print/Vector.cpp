// The vector files: SVG, PDF and EPS draw the same rectangles and the same glyph outlines, each in its own syntax.
// Every file counts in dots: SVG through its view box, PDF and EPS through one transformation from dots, y down,
// to points, y up. A white rectangle under the symbol keeps its quiet zones light on any background.
#include "print/TextFace.h"
#include "print/print.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace barcode::print {
namespace {

constexpr double POINTS_PER_INCH = 72.0;
// PDF readers take pages of up to 200 inches a side; a larger page is a file no reader shows.
constexpr int MAX_PDF_PAGE_POINTS = 14400;

// A number in as few characters as keep a hundredth of a dot, appended to out from the whole hundredths: the
// outlines are thousands of numbers, and formatting each through printf's floating point and string temporaries
// took most of a vector file's time.
void AppendNumber(std::string &out, double value)
{
    const long long hundredths = std::llround(value * 100);
    unsigned long long magnitude = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                                  : static_cast<unsigned long long>(hundredths);
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    const auto fraction = static_cast<int>(magnitude % 100);
    if (fraction % 10 != 0) {
        *--at = static_cast<char>('0' + fraction % 10);
    }
    if (fraction != 0) {
        *--at = static_cast<char>('0' + fraction / 10);
        *--at = '.';
    }
    magnitude /= 100;
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (hundredths < 0) {
        *--at = '-';
    }
    out.append(at, end);
}

std::string Number(double value)
{
    std::string number;
    AppendNumber(number, value);
    return number;
}

// A size or a factor to nine digits: a point is 72 / dpi dots and a dot 25.4 / dpi millimetres, which two decimals
// would not hold; an SVG's size rounded to a hundredth of a millimetre made renderers add a column of nothing.
std::string Precise(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void AppendPoint(std::string &out, Point p)
{
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
}

// Text in XML: the layout's texts are printable ASCII, of which these four need escaping.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The operators a vector format writes a path with, each after its operands; SVG's come before them.
struct PathSyntax
{
    const char *move;
    const char *line;
    const char *curve;
    const char *close;
    bool prefix;
};
constexpr PathSyntax SVG_PATH = {"M", "L", "C", "Z", true};
// PDF's own operators, which EPS's prolog defines as short names for PostScript's.
constexpr PathSyntax PAGE_PATH = {"m", "l", "c", "h", false};

// One step of a path: SVG's operator before its points, PDF's and EPS's after them.
void AppendStep(std::string &out, const PathStep &step, const PathSyntax &syntax)
{
    const char *op = step.op == PathStep::Op::Move    ? syntax.move
                     : step.op == PathStep::Op::Line  ? syntax.line
                     : step.op == PathStep::Op::Curve ? syntax.curve
                                                      : syntax.close;
    if (syntax.prefix) {
        out += op;
    }
    if (step.op == PathStep::Op::Curve) {
        AppendPoint(out, step.control1);
        out += ' ';
        AppendPoint(out, step.control2);
        out += ' ';
    }
    if (step.op != PathStep::Op::Close) {
        AppendPoint(out, step.to);
    }
    if (!syntax.prefix) {
        if (step.op != PathStep::Op::Close) {
            out += ' ';
        }
        out += op;
        out += '\n';
    }
}

void AppendPath(std::string &out, const Glyph &glyph, const PathSyntax &syntax)
{
    for (const PathStep &step : glyph.outline) {
        AppendStep(out, step, syntax);
    }
}

std::string Dimensions(const Rect &r)
{
    return std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' + std::to_string(r.right - r.left) + ' ' +
           std::to_string(r.bottom - r.top);
}

// PDF and EPS draw the same: the white ground, then every bar and every character filled in black; rect is the
// format's operator that fills a rectangle.
std::string PageContent(const Symbol &symbol, const char *rect)
{
    std::string content = "1 g\n" + Dimensions({0, 0, symbol.width, symbol.height}) + ' ' + rect + "\n0 g\n";
    for (const Rect &bar : symbol.bars) {
        content += Dimensions(bar) + ' ' + rect + '\n';
    }
    for (const Glyph &glyph : GlyphOutlines(symbol)) {
        AppendPath(content, glyph, PAGE_PATH);
        content += "f\n";
    }
    return content;
}

// The transformation from dots, y down from the symbol's top left corner, to points, y up from the bottom of a page
// pageHeight points high, with the symbol's top left corner at (left, top) dots from the page's.
std::string DotsToPoints(const Symbol &symbol, int pageHeight, int left, int top)
{
    const double scale = POINTS_PER_INCH / symbol.dpi;
    return Precise(scale) + " 0 0 " + Precise(-scale) + ' ' + Precise(left * scale) + ' ' +
           Precise(pageHeight - top * scale);
}

// A whole number of points that holds a length in dots.
int WholePoints(int dots, int dpi)
{
    return static_cast<int>(std::ceil(dots * POINTS_PER_INCH / dpi - 1e-9));
}

// The page's drawing is a few thousand bytes of text: a window of 16 KiB holds all of it, a smaller one than zlib's
// default costs less to set up, and the fastest level compresses it nearly as well as the best.
std::string Deflated(const std::string &data)
{
    constexpr int WINDOW_BITS = 14;
    constexpr int MEMORY_LEVEL = 6;
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, WINDOW_BITS, MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("the PDF page could not be compressed");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("the PDF page could not be compressed");
    }
    return out;
}

} // namespace

std::vector<Glyph> GlyphOutlines(const Symbol &symbol)
{
    std::vector<Glyph> glyphs;
    if (symbol.texts.empty()) {
        return glyphs;
    }
    const TextFace &face = TextFace::At(symbol.textPixels);
    for (const TextLine &line : symbol.texts) {
        std::vector<Glyph> placed = face.Outlines(line.text, line.centreX - face.Advance(line.text) / 2, line.baseline);
        glyphs.insert(glyphs.end(), std::make_move_iterator(placed.begin()), std::make_move_iterator(placed.end()));
    }
    return glyphs;
}

// The view box counts dots, so every rectangle is in whole numbers; width and height give the size in millimetres.
std::string Svg(const Symbol &symbol, SvgText text)
{
    const std::string width = std::to_string(symbol.width);
    const std::string height = std::to_string(symbol.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      Precise(symbol.WidthMillimetres()) + "mm\" height=\"" + Precise(symbol.HeightMillimetres()) +
                      "mm\" viewBox=\"0 0 " + width + " " + height + "\">\n<rect x=\"0\" y=\"0\" width=\"" + width +
                      "\" height=\"" + height +
                      "\" fill=\"#ffffff\"/>\n<g fill=\"#000000\" shape-rendering=\"crispEdges\">\n";
    for (const Rect &bar : symbol.bars) {
        out += "<rect x=\"" + std::to_string(bar.left) + "\" y=\"" + std::to_string(bar.top) + "\" width=\"" +
               std::to_string(bar.right - bar.left) + "\" height=\"" + std::to_string(bar.bottom - bar.top) + "\"/>\n";
    }
    out += "</g>\n";
    if (!symbol.texts.empty() && text == SvgText::Live) {
        out += "<g font-family=\"OCR B\" font-size=\"" + std::to_string(symbol.textPixels) +
               "\" text-anchor=\"middle\" fill=\"#000000\">\n";
        for (const TextLine &line : symbol.texts) {
            out += "<text x=\"" + Number(line.centreX) + "\" y=\"" + Number(line.baseline) + "\">" +
                   Escaped(line.text) + "</text>\n";
        }
        out += "</g>\n";
    } else if (!symbol.texts.empty()) {
        out += "<g fill=\"#000000\">\n";
        for (const Glyph &glyph : GlyphOutlines(symbol)) {
            out += "<path d=\"";
            AppendPath(out, glyph, SVG_PATH);
            out += "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

// One page of whole points, the symbol in its middle, so that nothing of it is cut off and the quiet zones grow by
// less than half a point each. The symbol is placed a whole number of dots from the page's corner, so that a
// printer or renderer at the symbol's resolution puts every bar edge on a dot's edge. The page's drawing is
// deflated; the file is otherwise plain text.
std::string Pdf(const Symbol &symbol)
{
    const int pageWidth = WholePoints(symbol.width, symbol.dpi);
    const int pageHeight = WholePoints(symbol.height, symbol.dpi);
    if (pageWidth > MAX_PDF_PAGE_POINTS || pageHeight > MAX_PDF_PAGE_POINTS) {
        throw std::length_error("a PDF page is at most 200 inches (14400 points) either way; this symbol needs " +
                                std::to_string(pageWidth) + " x " + std::to_string(pageHeight) + " points");
    }
    const double dotsPerPoint = symbol.dpi / POINTS_PER_INCH;
    const int left = static_cast<int>((pageWidth * dotsPerPoint - symbol.width) / 2);
    const int top = static_cast<int>((pageHeight * dotsPerPoint - symbol.height) / 2);
    const std::string content =
        Deflated(DotsToPoints(symbol, pageHeight, left, top) + " cm\n" + PageContent(symbol, "re f"));
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(pageWidth) + ' ' + std::to_string(pageHeight) +
            "] /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " /Filter /FlateDecode >>\nstream\n" + content + "\nendstream",
    };
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// Encapsulated PostScript: the bounding box in whole points from the origin, and the exact one beside it. The
// symbol hangs from the box's top edge, so that its top left corner is a corner of the box and of the dots of a
// printer at the symbol's resolution.
std::string Eps(const Symbol &symbol)
{
    const double scale = POINTS_PER_INCH / symbol.dpi;
    const int boxHeight = WholePoints(symbol.height, symbol.dpi);
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + std::to_string(WholePoints(symbol.width, symbol.dpi)) +
           ' ' + std::to_string(boxHeight) + "\n%%HiResBoundingBox: 0 " + Number(boxHeight - symbol.height * scale) +
           ' ' + Number(symbol.width * scale) + ' ' + std::to_string(boxHeight) +
           "\n%%LanguageLevel: 2\n%%EndComments\n%%BeginProlog\n"
           "/m {moveto} bind def /l {lineto} bind def /c {curveto} bind def /h {closepath} bind def\n"
           "/f {fill} bind def /r {rectfill} bind def /g {setgray} bind def\n%%EndProlog\n"
           "gsave\n[" +
           DotsToPoints(symbol, boxHeight, 0, 0) + "] concat\n" + PageContent(symbol, "r") +
           "grestore\nshowpage\n%%EOF\n";
}

} // namespace barcode::print
