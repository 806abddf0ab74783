// Rasterised once, a character is a handful of runs to copy: the painter sets the same pixels, far more slowly.
#include "render/TextFace.h"

#include "render/PrintLayout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace render {
namespace {

constexpr QRgb BLACK = qRgb(0, 0, 0);

} // namespace

const TextFace &TextFace::At(int pixelSize)
{
    thread_local std::map<int, std::unique_ptr<TextFace>> faces;
    std::unique_ptr<TextFace> &face = faces[pixelSize];
    if (!face) {
        face.reset(new TextFace(pixelSize));
    }
    return *face;
}

constexpr std::string_view DIGITS = "0123456789";

TextFace::TextFace(int pixelSize) : pixelSize_(pixelSize), font_(PrintFont(pixelSize)), metrics_(font_) {}

// Measuring ink is dear; a size tried and dropped while fitting a long text never pays for the digits'.
QRectF TextFace::Ink(std::string_view text) const
{
    if (text == DIGITS) {
        if (!digitInk_) {
            digitInk_ = metrics_.tightBoundingRect(QString::fromLatin1(DIGITS.data(), DIGITS.size()));
        }
        return *digitInk_;
    }
    return metrics_.tightBoundingRect(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

double TextFace::Advance(std::string_view text) const
{
    double advance = 0;
    for (const char c : text) {
        advance += metrics_.horizontalAdvance(QLatin1Char(c));
    }
    return advance;
}

// The character is drawn on a canvas wide and deep enough for any overhang, its pen a size in from the left and
// two sizes down; every dark pixel becomes part of a run.
const std::vector<TextFace::Run> &TextFace::Glyph(char c) const
{
    std::optional<std::vector<Run>> &glyph = glyphs_[static_cast<unsigned char>(c) & 0x7F];
    if (glyph) {
        return *glyph;
    }
    const int size = std::max(pixelSize_, 1);
    QImage canvas(4 * size, 3 * size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(size, 2 * size), QString(QLatin1Char(c)));
    }
    glyph.emplace();
    for (int y = 0; y < canvas.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width();) {
            if (qGray(row[x]) >= 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < canvas.width() && qGray(row[x]) < 128) {
                ++x;
            }
            glyph->push_back({y - 2 * size, start - size, x - size});
        }
    }
    return *glyph;
}

void TextFace::Stamp(QImage &image, std::string_view text, double x, double baseline) const
{
    const int penY = static_cast<int>(std::lround(baseline));
    double penX = x;
    for (const char c : text) {
        const int originX = static_cast<int>(std::lround(penX));
        for (const Run &run : Glyph(c)) {
            const int y = penY + run.dy;
            const int x0 = std::max(originX + run.dx0, 0);
            const int x1 = std::min(originX + run.dx1, image.width());
            if (y >= 0 && y < image.height() && x0 < x1) {
                auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                std::fill(row + x0, row + x1, BLACK);
            }
        }
        penX += metrics_.horizontalAdvance(QLatin1Char(c));
    }
}

} // namespace render
