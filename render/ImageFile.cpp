// Image files of symbols. Rasters are drawn through the canvas exactly as the window draws its picture; the SVG is
// worked out from the same geometry and clipped the way the canvas clips.
#include "render/ImageFile.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {
namespace {

constexpr QRgb WHITE = qRgb(255, 255, 255);

struct Rect
{
    long long left;
    long long top;
    long long right;
    long long bottom;
};

void RequireDrawable(long long width, long long height)
{
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX || width * height > MAX_IMAGE_PIXELS) {
        throw std::length_error("the image would be " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels, more than " + std::to_string(MAX_IMAGE_PIXELS) + " pixels or empty");
    }
}

// The bars of a linear symbol, a bar next to a bar making one rectangle.
std::vector<Rect> LinearBars(const Symbol &symbol, const Placement &placement)
{
    std::vector<Rect> bars;
    const long long m = symbol.magnification;
    ForEachBar(symbol.elements, [&](long long module, int modules) {
        const long long left = placement.left + module * m;
        const long long right = left + modules * m;
        if (right == left) {
            return;
        }
        if (!bars.empty() && bars.back().right == left) {
            bars.back().right = right;
        } else {
            bars.push_back({left, 0, right, placement.barEnd});
        }
    });
    return bars;
}

// The bars of a four-state symbol: in each position, each run of dark thirds.
std::vector<Rect> FourStateBars(const Symbol &symbol, const Placement &placement)
{
    std::vector<Rect> bars;
    const long long m = symbol.magnification;
    for (std::size_t i = 0; i < symbol.elements.size(); ++i) {
        const long long left = placement.left + PositionLeft(static_cast<long long>(i), m);
        ForEachDarkRun(barcode::ReadDigit(symbol.elements[i]), [&](int top, int bottom) {
            bars.push_back({left, top * THIRD_ROWS * m, left + m, bottom * THIRD_ROWS * m});
        });
    }
    return bars;
}

void AppendNumber(std::string &out, long long value)
{
    out += std::to_string(value);
}

void AppendRect(std::string &out, const Rect &r)
{
    out += "<rect x=\"";
    AppendNumber(out, r.left);
    out += "\" y=\"";
    AppendNumber(out, r.top);
    out += "\" width=\"";
    AppendNumber(out, r.right - r.left);
    out += "\" height=\"";
    AppendNumber(out, r.bottom - r.top);
    out += "\"/>\n";
}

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

} // namespace

Layout PictureLayout(ElementReading reading)
{
    return {PICTURE_WIDTH, PICTURE_HEIGHT, reading == ElementReading::FourState ? PICTURE_FOUR_STATE : PICTURE_LINEAR};
}

// A four-state position i lies at (i - 1)·m from the placement's left edge, so a left edge of (quiet + 1)·m puts
// position 0 after exactly the quiet zone.
Layout SizedLayout(const Symbol &symbol, int barHeight)
{
    const long long m = symbol.magnification;
    if (symbol.reading == ElementReading::FourState) {
        const long long width = (static_cast<long long>(symbol.elements.size()) + 2 * QUIET_POSITIONS) * m;
        const long long height = FOUR_STATE_ROWS * m;
        RequireDrawable(width, height);
        return {static_cast<int>(width), static_cast<int>(height), {static_cast<int>((QUIET_POSITIONS + 1) * m), 0}};
    }
    const long long width = (LinearModules(symbol.elements) + 2 * QUIET_MODULES) * m;
    RequireDrawable(width, barHeight);
    return {static_cast<int>(width), barHeight, {static_cast<int>(QUIET_MODULES * m), barHeight}};
}

std::optional<ImageFormat> FormatOfFileName(std::string_view name)
{
    if (EndsWithIgnoringCase(name, ".png")) {
        return ImageFormat::Png;
    }
    if (EndsWithIgnoringCase(name, ".svg")) {
        return ImageFormat::Svg;
    }
    if (EndsWithIgnoringCase(name, ".pbm")) {
        return ImageFormat::Pbm;
    }
    return std::nullopt;
}

QImage DrawImage(const Symbol &symbol, const Layout &layout)
{
    RequireDrawable(layout.width, layout.height);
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

std::string SvgDocument(const Symbol &symbol, const Layout &layout)
{
    const std::vector<Rect> bars = symbol.reading == ElementReading::FourState ? FourStateBars(symbol, layout.placement)
                                                                               : LinearBars(symbol, layout.placement);
    const std::string width = std::to_string(layout.width);
    const std::string height = std::to_string(layout.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                      "\" shape-rendering=\"crispEdges\">\n"
                      "<rect x=\"0\" y=\"0\" width=\"" +
                      width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n<g fill=\"#000000\">\n";
    for (const Rect &bar : bars) {
        const Rect clipped = {std::max(bar.left, 0LL), std::max(bar.top, 0LL),
                              std::min(bar.right, static_cast<long long>(layout.width)),
                              std::min(bar.bottom, static_cast<long long>(layout.height))};
        if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
            AppendRect(out, clipped);
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

QByteArray PngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw std::runtime_error("the PNG encoder failed");
    }
    return data;
}

// Binary PBM: rows of bits, most significant first, 1 for black, each row padded to whole bytes.
QByteArray PbmData(const QImage &image)
{
    QByteArray data = "P4\n" + QByteArray::number(image.width()) + ' ' + QByteArray::number(image.height()) + '\n';
    const int rowBytes = (image.width() + 7) / 8;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        data += row;
    }
    return data;
}

QByteArray ImageFile(const Symbol &symbol, const Layout &layout, ImageFormat format)
{
    switch (format) {
    case ImageFormat::Svg:
        return QByteArray::fromStdString(SvgDocument(symbol, layout));
    case ImageFormat::Pbm:
        return PbmData(DrawImage(symbol, layout));
    case ImageFormat::Png:
        break;
    }
    return PngData(DrawImage(symbol, layout));
}

} // namespace render
