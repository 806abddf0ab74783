// The face of the human-readable text (OCR-B) at one size, measured and rasterised by FreeType once per thread: a
// batch lays out and draws thousands of symbols in the same few sizes. The face is read from its file without the
// font system of a GUI application, whose start-up alone cost more than a batch of a hundred symbols.
#pragma once

#include "render/Bitmap.h"

#include <QRectF>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace render {

class TextFace
{
public:
    // The face at pixelSize dots (at least 1), made on first use in the calling thread. Raises std::runtime_error
    // when no OCR-B face, nor any face the font configuration offers in its place, can be read.
    static const TextFace &At(int pixelSize);

    // The width of a printable ASCII text, unhinted, as a vector drawing sets it.
    double Advance(std::string_view text) const;
    // The ink of a text relative to its pen at (0, baseline 0), unhinted.
    QRectF Ink(std::string_view text) const;

    // Paints the text's dots with pen, its pen position starting at (x, baseline) and each character's rounded to
    // the nearest dot. The dots are FreeType's monochrome rendering, so that a symbol with its text stays black and
    // white.
    void Stamp(const BlackPen &pen, std::string_view text, double x, double baseline) const;

private:
    explicit TextFace(int pixelSize);

    // The dark dots of one character as runs along its rows, relative to its pen position.
    struct Run
    {
        int dy;
        int dx0;
        int dx1;
    };
    const std::vector<Run> &Glyph(char c) const;

    int pixelSize_;
    // Dots per font unit.
    double scale_;
    mutable std::array<std::optional<std::vector<Run>>, 128> glyphs_;
};

} // namespace render
