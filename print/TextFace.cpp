// The face's outlines are compiled in, in font units; advances and ink scale with the size, as nothing is hinted,
// and only the dots of a character are rendered per size, from its outline scaled as FreeType scales it.
#include "print/TextFace.h"

#include "print/MonoRaster.h"
#include "print/OcrBOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

namespace barcode::print {
namespace {

// The compiled design of a printable ASCII character, or nullptr for any other byte: such a byte has no ink and no
// width.
const ocrb::DesignGlyph *DesignOf(char c)
{
    if (c < ocrb::FIRST || c > ocrb::LAST) {
        return nullptr;
    }
    return &ocrb::GLYPHS[static_cast<std::size_t>(c - ocrb::FIRST)];
}

// Calls step(op, points) for each step of a character's outline, with its points in font units: none for a close,
// the end for a move or a line, the two control points and the end for a curve.
template <typename StepCall> void ForEachDesignStep(const ocrb::DesignGlyph &glyph, StepCall &&step)
{
    const std::int16_t *coordinate = ocrb::COORDINATES + 2 * std::size_t{glyph.firstCoordinate};
    for (std::size_t i = glyph.firstOp; i < std::size_t{glyph.firstOp} + glyph.opCount; ++i) {
        const auto op = static_cast<PathStep::Op>(ocrb::OPS[i]);
        const int points = op == PathStep::Op::Curve ? 3 : op == PathStep::Op::Close ? 0 : 1;
        step(op, coordinate, points);
        coordinate += 2 * points;
    }
}

// FreeType's 16.16 scale of a face at a size in dots, and a font unit scaled by it to 26.6, rounded as FreeType
// rounds them: the outline it rendered at each size.
std::int64_t ScaleOf(int pixelSize)
{
    const auto dots = static_cast<std::uint64_t>(pixelSize) << 6;
    const auto units = static_cast<std::uint64_t>(ocrb::UNITS_PER_EM);
    return static_cast<std::int64_t>(((dots << 16) + (units >> 1)) / units);
}

std::int64_t Scaled(std::int64_t units, std::int64_t scale)
{
    const std::int64_t product = units * scale;
    return (product + 0x8000 - (product < 0 ? 1 : 0)) >> 16;
}

// The outline of a character at a size, in 26.6 dots with y up, as the rasteriser takes it. The close of each
// contour carries the point it closes at, as the outline's walk gives it.
std::vector<FixedStep> FixedOutline(const ocrb::DesignGlyph &glyph, std::int64_t scale)
{
    std::vector<FixedStep> outline;
    outline.reserve(glyph.opCount);
    FixedPoint current;
    ForEachDesignStep(glyph, [&](PathStep::Op op, const std::int16_t *coordinates, int points) {
        std::array<FixedPoint, 3> placed{};
        for (int k = 0; k < points; ++k) {
            placed[static_cast<std::size_t>(k)] = {Scaled(coordinates[2 * k], scale),
                                                   Scaled(coordinates[2 * k + 1], scale)};
        }
        if (op == PathStep::Op::Curve) {
            outline.push_back({op, placed[2], placed[0], placed[1]});
            current = placed[2];
        } else if (op == PathStep::Op::Close) {
            outline.push_back({op, current, {}, {}});
        } else {
            outline.push_back({op, placed[0], {}, {}});
            current = placed[0];
        }
    });
    return outline;
}

// FreeType renders more precisely below 24 dots to the em.
constexpr int HIGH_PRECISION_BELOW = 24;

} // namespace

const TextFace &TextFace::At(int pixelSize)
{
    thread_local std::map<int, std::unique_ptr<TextFace>> faces;
    std::unique_ptr<TextFace> &face = faces[std::max(pixelSize, 1)];
    if (!face) {
        face.reset(new TextFace(std::max(pixelSize, 1)));
    }
    return *face;
}

TextFace::TextFace(int pixelSize) : pixelSize_(pixelSize), scale_(static_cast<double>(pixelSize) / ocrb::UNITS_PER_EM)
{
}

double TextFace::Advance(std::string_view text) const
{
    long units = 0;
    for (const char c : text) {
        if (const ocrb::DesignGlyph *glyph = DesignOf(c)) {
            units += glyph->advance;
        }
    }
    return static_cast<double>(units) * scale_;
}

InkBox TextFace::Ink(std::string_view text) const
{
    long pen = 0;
    long left = std::numeric_limits<long>::max();
    long right = std::numeric_limits<long>::min();
    long top = std::numeric_limits<long>::min();
    long bottom = std::numeric_limits<long>::max();
    for (const char c : text) {
        const ocrb::DesignGlyph *glyph = DesignOf(c);
        if (glyph == nullptr) {
            continue;
        }
        if (glyph->inked) {
            left = std::min<long>(left, pen + glyph->left);
            right = std::max<long>(right, pen + glyph->right);
            top = std::max<long>(top, glyph->top);
            bottom = std::min<long>(bottom, glyph->bottom);
        }
        pen += glyph->advance;
    }
    if (left > right) {
        return {};
    }
    // Dots run down the page, font units up from the baseline.
    return {static_cast<double>(left) * scale_, static_cast<double>(-top) * scale_, static_cast<double>(right) * scale_,
            static_cast<double>(-bottom) * scale_};
}

// The bytes of a mask's row: width dots starting shift bits into the first byte.
int TextFace::MaskBytes(int shift, int width)
{
    return (shift + width + 7) / 8;
}

void TextFace::Boxed(Dots &dots)
{
    if (dots.runs.empty()) {
        return;
    }
    int right = dots.runs.front().dx1;
    int bottom = dots.runs.front().dy + 1;
    dots.left = dots.runs.front().dx0;
    dots.top = dots.runs.front().dy;
    for (const Run &run : dots.runs) {
        dots.left = std::min(dots.left, run.dx0);
        right = std::max(right, run.dx1);
        dots.top = std::min(dots.top, run.dy);
        bottom = std::max(bottom, run.dy + 1);
    }
    dots.width = right - dots.left;
    dots.rows = bottom - dots.top;
}

const std::vector<unsigned char> &TextFace::MaskOf(const Dots &dots, int shift)
{
    std::vector<unsigned char> &mask = dots.masks[static_cast<std::size_t>(shift)];
    if (!mask.empty() || dots.runs.empty()) {
        return mask;
    }
    const auto rowBytes = static_cast<std::size_t>(MaskBytes(shift, dots.width));
    mask.assign(rowBytes * static_cast<std::size_t>(dots.rows), 0);
    for (const Run &run : dots.runs) {
        unsigned char *row = mask.data() + static_cast<std::size_t>(run.dy - dots.top) * rowBytes;
        for (int x = shift + run.dx0 - dots.left; x < shift + run.dx1 - dots.left; ++x) {
            row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return mask;
}

MonoBitmap TextFace::Rendering(char c) const
{
    const ocrb::DesignGlyph *design = DesignOf(c);
    if (design == nullptr) {
        return {};
    }
    return RenderMono(FixedOutline(*design, ScaleOf(pixelSize_)), pixelSize_ < HIGH_PRECISION_BELOW);
}

// The character rendered in one bit a dot at the face's size; each row's dark dots become runs.
const TextFace::Dots &TextFace::DotsOf(char c) const
{
    const ocrb::DesignGlyph *design = DesignOf(c);
    if (design == nullptr) {
        static const Dots none;
        return none;
    }
    std::unique_ptr<Dots> &glyph = glyphs_[static_cast<std::size_t>(c - ocrb::FIRST)];
    if (glyph) {
        return *glyph;
    }
    glyph = std::make_unique<Dots>();
    const MonoBitmap bits = Rendering(c);
    for (int row = 0; row < bits.rows; ++row) {
        for (int x = 0; x < bits.width;) {
            if (!bits.Dark(x, row)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < bits.width && bits.Dark(x, row)) {
                ++x;
            }
            glyph->runs.push_back({row - bits.top, bits.left + start, bits.left + x});
        }
    }
    Boxed(*glyph);
    return *glyph;
}

void TextFace::Stamp(const BlackPen &pen, std::string_view text, double x, double baseline) const
{
    const int penY = static_cast<int>(std::lround(baseline));
    double penX = x;
    for (const char c : text) {
        const int originX = static_cast<int>(std::lround(penX));
        const Dots &dots = DotsOf(c);
        const int left = originX + dots.left;
        const int top = penY + dots.top;
        if (!dots.runs.empty() && pen.Holds(left, top, left + dots.width, top + dots.rows)) {
            const int shift = left % 8;
            pen.Mask(top, left / 8, MaskOf(dots, shift).data(), static_cast<std::size_t>(MaskBytes(shift, dots.width)),
                     dots.rows);
        } else {
            for (const Run &run : dots.runs) {
                pen.Run(penY + run.dy, originX + run.dx0, originX + run.dx1);
            }
        }
        penX += Advance(std::string_view(&c, 1));
    }
}

void TextFace::ForEachOutline(std::string_view text, double x, double baseline,
                              const std::function<void(char, const std::vector<PathStep> &)> &glyph) const
{
    std::vector<PathStep> outline;
    double penX = x;
    const auto place = [&](const std::int16_t *coordinates) {
        return Point{penX + coordinates[0] * scale_, baseline - coordinates[1] * scale_};
    };
    for (const char c : text) {
        if (const ocrb::DesignGlyph *design = DesignOf(c)) {
            outline.clear();
            // The control points of a step without them are the pen's origin, as they were when the outline came
            // from FreeType's walk over the face.
            const Point none = {penX, baseline};
            Point current = none;
            ForEachDesignStep(*design, [&](PathStep::Op op, const std::int16_t *coordinates, int) {
                if (op == PathStep::Op::Curve) {
                    current = place(coordinates + 4);
                    outline.push_back({op, current, place(coordinates), place(coordinates + 2)});
                } else if (op == PathStep::Op::Close) {
                    outline.push_back({op, current, none, none});
                } else {
                    current = place(coordinates);
                    outline.push_back({op, current, none, none});
                }
            });
            if (!outline.empty()) {
                glyph(c, outline);
            }
        }
        penX += Advance(std::string_view(&c, 1));
    }
}

} // namespace barcode::print
