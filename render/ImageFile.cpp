// Image files of symbols. The picture is drawn through the canvas exactly as the window draws it; an exported
// symbol is drawn from its print layout, the same rectangles and text in every format.
#include "render/ImageFile.h"

#include "render/Bitmap.h"
#include "render/Png.h"
#include "render/TextFace.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {
namespace {

constexpr QRgb WHITE = qRgb(255, 255, 255);

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) { return Lower(a) == b; });
}

// A number for SVG, in as few characters as keep a hundredth of a dot.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string number(text);
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') {
        number.pop_back();
    }
    return number;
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

// Rows between the same bar ends are alike: each band's first row is painted and copied down the band, so a linear
// symbol's bars cost a row or two of painting and a few hundred row copies.
void PaintBars(QImage &bitmap, const std::vector<DotRect> &bars)
{
    std::vector<int> edges;
    for (const DotRect &bar : bars) {
        edges.push_back(std::clamp(bar.top, 0, bitmap.height()));
        edges.push_back(std::clamp(bar.bottom, 0, bitmap.height()));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const BlackPen pen(bitmap);
    uchar *bits = bitmap.bits();
    const auto rowBytes = static_cast<std::size_t>(bitmap.bytesPerLine());
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int bottom = edges[band + 1];
        bool painted = false;
        for (const DotRect &bar : bars) {
            if (bar.top <= top && bar.bottom >= bottom && bar.left < bar.right) {
                pen.Run(top, bar.left, bar.right);
                painted = true;
            }
        }
        const uchar *first = bits + static_cast<std::size_t>(top) * rowBytes;
        for (int y = top + 1; painted && y < bottom; ++y) {
            std::memcpy(bits + static_cast<std::size_t>(y) * rowBytes, first, rowBytes);
        }
    }
}

// The text of layout with painter, whose device counts one unit a dot.
void PaintText(QPainter &painter, const PrintLayout &layout)
{
    if (layout.texts.empty()) {
        return;
    }
    const TextFace &face = TextFace::At(layout.textPixels);
    painter.setFont(PrintFont(layout.textPixels));
    painter.setPen(Qt::black);
    for (const TextLine &line : layout.texts) {
        painter.drawText(QPointF(line.centreX - face.Advance(line.text) / 2, line.baseline),
                         QString::fromLatin1(line.text));
    }
}

} // namespace

Layout PictureLayout(ElementReading reading)
{
    return {PICTURE_WIDTH, PICTURE_HEIGHT, reading == ElementReading::FourState ? PICTURE_FOUR_STATE : PICTURE_LINEAR};
}

QImage DrawImage(const Symbol &symbol, const Layout &layout)
{
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    Canvas canvas(image);
    canvas.SetBrushColor(WHITE);
    canvas.FillRect(0, 0, layout.width, layout.height);
    DrawSymbol(canvas, symbol, layout.placement);
    return image;
}

std::optional<ImageFormat> FormatOfFileName(std::string_view name)
{
    if (EndsWithIgnoringCase(name, ".png")) {
        return ImageFormat::Png;
    }
    if (EndsWithIgnoringCase(name, ".svg")) {
        return ImageFormat::Svg;
    }
    if (EndsWithIgnoringCase(name, ".pdf")) {
        return ImageFormat::Pdf;
    }
    if (EndsWithIgnoringCase(name, ".pbm")) {
        return ImageFormat::Pbm;
    }
    return std::nullopt;
}

// Bars are whole dots, set straight into the bitmap, and the text's characters are stamped as runs of dots.
QImage DrawPrint(const PrintLayout &layout)
{
    QImage bitmap = WhiteBitmap(layout.width, layout.height);
    bitmap.setDotsPerMeterX(DotsPerMetre(layout.dpi));
    bitmap.setDotsPerMeterY(DotsPerMetre(layout.dpi));
    PaintBars(bitmap, layout.bars);
    if (!layout.texts.empty()) {
        const TextFace &face = TextFace::At(layout.textPixels);
        const BlackPen pen(bitmap);
        for (const TextLine &line : layout.texts) {
            face.Stamp(pen, line.text, line.centreX - face.Advance(line.text) / 2, line.baseline);
        }
    }
    return bitmap;
}

// The view box counts dots, so every rectangle is in whole numbers; width and height give the size in millimetres.
std::string SvgDocument(const PrintLayout &layout)
{
    const std::string width = std::to_string(layout.width);
    const std::string height = std::to_string(layout.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      Number(MillimetresOf(layout.width, layout.dpi)) + "mm\" height=\"" +
                      Number(MillimetresOf(layout.height, layout.dpi)) + "mm\" viewBox=\"0 0 " + width + " " + height +
                      "\" shape-rendering=\"crispEdges\">\n<rect x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" +
                      height + "\" fill=\"#ffffff\"/>\n<g fill=\"#000000\">\n";
    for (const DotRect &bar : layout.bars) {
        out += "<rect x=\"" + std::to_string(bar.left) + "\" y=\"" + std::to_string(bar.top) + "\" width=\"" +
               std::to_string(bar.right - bar.left) + "\" height=\"" + std::to_string(bar.bottom - bar.top) + "\"/>\n";
    }
    out += "</g>\n";
    if (!layout.texts.empty()) {
        out += "<g font-family=\"OCR B\" font-size=\"" + std::to_string(layout.textPixels) +
               "\" text-anchor=\"middle\" fill=\"#000000\">\n";
        for (const TextLine &line : layout.texts) {
            out += "<text x=\"" + Number(line.centreX) + "\" y=\"" + Number(line.baseline) + "\">" +
                   Escaped(line.text) + "</text>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

// The writer's resolution is the layout's, so one device unit is one dot. A PDF page is a whole number of points:
// the page is the symbol's size rounded up, and the symbol sits in its middle, so that nothing of it is cut off
// and the quiet zones grow by less than half a point each.
QByteArray PdfDocument(const PrintLayout &layout)
{
    constexpr double POINTS_PER_INCH = 72.0;
    const double widthPoints = std::ceil(layout.width * POINTS_PER_INCH / layout.dpi - 1e-9);
    const double heightPoints = std::ceil(layout.height * POINTS_PER_INCH / layout.dpi - 1e-9);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(layout.dpi);
        writer.setPageSize(QPageSize(QSizeF(widthPoints, heightPoints), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("barcode-encode"));
        QPainter painter(&writer);
        if (!painter.isActive()) {
            throw std::runtime_error("the PDF writer failed");
        }
        painter.translate((widthPoints * layout.dpi / POINTS_PER_INCH - layout.width) / 2,
                          (heightPoints * layout.dpi / POINTS_PER_INCH - layout.height) / 2);
        for (const DotRect &bar : layout.bars) {
            painter.fillRect(QRectF(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top), Qt::black);
        }
        PaintText(painter, layout);
    }
    return data;
}

// Binary PBM: rows of bits, most significant first, 1 for black, each row padded to whole bytes with zeros. A
// bitmap's rows are the same bits the other way round.
QByteArray PbmData(const QImage &image)
{
    QByteArray data = "P4\n" + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()) + '\n';
    const int rowBytes = (image.width() + 7) / 8;
    const auto lastByteDots = static_cast<char>(LastByteDots(image.width()));
    const bool bitmap = IsBitmap(image);
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        if (bitmap) {
            const uchar *bits = image.constScanLine(y);
            for (int byte = 0; byte < rowBytes; ++byte) {
                row[byte] = static_cast<char>(~bits[byte]);
            }
            row[rowBytes - 1] = static_cast<char>(row[rowBytes - 1] & lastByteDots);
        } else {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                }
            }
        }
        data += row;
    }
    return data;
}

QByteArray PrintFile(const PrintLayout &layout, ImageFormat format)
{
    switch (format) {
    case ImageFormat::Svg:
        return QByteArray::fromStdString(SvgDocument(layout));
    case ImageFormat::Pdf:
        return PdfDocument(layout);
    case ImageFormat::Pbm:
        return PbmData(DrawPrint(layout));
    case ImageFormat::Png:
        break;
    }
    return PngData(DrawPrint(layout), DotsPerMetre(layout.dpi));
}

} // namespace render
