// The vector files: SVG, PDF and EPS draw the same rectangles and the same glyph outlines, each in its own syntax.
// Every file counts in dots: SVG through its view box, PDF and EPS through one transformation from dots, y down,
// to points, y up. A white rectangle under the symbol keeps its quiet zones light on any background.
#include "print/TextFace.h"
#include "print/VectorText.h"
#include "print/print.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace barcode::print {
namespace {

constexpr double POINTS_PER_INCH = 72.0;
// PDF readers take pages of up to 200 inches a side; a larger page is a file no reader shows.
constexpr int MAX_PDF_PAGE_POINTS = 14400;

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

std::string Dimensions(const Rect &r)
{
    return std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' + std::to_string(r.right - r.left) + ' ' +
           std::to_string(r.bottom - r.top);
}

// Calls glyph(character, outline) for each character of the symbol's text that has an outline, placed in dots.
void ForEachGlyphOutline(const Symbol &symbol, const std::function<void(char, const std::vector<PathStep> &)> &glyph)
{
    if (symbol.texts.empty()) {
        return;
    }
    const TextFace &face = TextFace::At(symbol.textPixels);
    for (const TextLine &line : symbol.texts) {
        face.ForEachOutline(line.text, line.centreX - face.Advance(line.text) / 2, line.baseline, glyph);
    }
}

// About the size of a vector file of the symbol, so that its text is written into one allocation: a bar's rectangle
// takes some 50 bytes, a character's outline some 700.
std::size_t EstimatedSize(const Symbol &symbol)
{
    constexpr std::size_t FRAME = 1024;
    constexpr std::size_t PER_BAR = 64;
    constexpr std::size_t PER_CHARACTER = 800;
    std::size_t characters = 0;
    for (const TextLine &line : symbol.texts) {
        characters += line.text.size();
    }
    return FRAME + PER_BAR * symbol.bars.size() + PER_CHARACTER * characters;
}

// PDF and EPS draw the same: the white ground, then every bar and every character filled in black; rect is the
// format's operator that fills a rectangle.
std::string PageContent(const Symbol &symbol, const char *rect)
{
    std::string content;
    content.reserve(EstimatedSize(symbol));
    content += "1 g\n" + Dimensions({0, 0, symbol.width, symbol.height}) + ' ' + rect + "\n0 g\n";
    for (const Rect &bar : symbol.bars) {
        content += Dimensions(bar) + ' ' + rect + '\n';
    }
    ForEachGlyphOutline(symbol, [&](char, const std::vector<PathStep> &outline) {
        AppendPath(content, outline, PAGE_PATH);
        content += "f\n";
    });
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

} // namespace

std::vector<Glyph> GlyphOutlines(const Symbol &symbol)
{
    std::vector<Glyph> glyphs;
    ForEachGlyphOutline(symbol, [&](char c, const std::vector<PathStep> &outline) { glyphs.push_back({c, outline}); });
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
    out.reserve(EstimatedSize(symbol));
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
        ForEachGlyphOutline(symbol, [&](char, const std::vector<PathStep> &outline) {
            out += "<path d=\"";
            AppendPath(out, outline, SVG_PATH);
            out += "\"/>\n";
        });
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
    PdfObjects objects;
    const int catalog = objects.Add("<< /Type /Catalog /Pages 2 0 R >>");
    objects.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(pageWidth) + ' ' +
                std::to_string(pageHeight) + "] /Resources << >> /Contents 4 0 R >>");
    objects.Add(
        PdfObjects::Stream(DotsToPoints(symbol, pageHeight, left, top) + " cm\n" + PageContent(symbol, "re f")));
    return objects.File(catalog);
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
