// The face of the human-readable text at one size, measured and rasterised once per thread: a batch lays out and
// draws thousands of symbols in the same few sizes, and asking the font system each time cost more than all the
// rest of a symbol.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace render {

class TextFace
{
public:
    // The face at pixelSize dots, made on first use in the calling thread.
    static const TextFace &At(int pixelSize);

    const QFont &Font() const { return font_; }
    // The width of a printable ASCII text.
    double Advance(std::string_view text) const;
    // The ink of a text relative to its pen at (0, baseline 0); the digits' is kept once asked for, as every EAN
    // asks for it.
    QRectF Ink(std::string_view text) const;

    // Black where the painter would paint text in black, its pen starting at (x, baseline) rounded to the nearest
    // dot; image is 32-bit, and whatever falls outside it is left out.
    void Stamp(QImage &image, std::string_view text, double x, double baseline) const;

private:
    explicit TextFace(int pixelSize);

    // The dark pixels of one character as runs along its rows, relative to its pen position.
    struct Run
    {
        int dy;
        int dx0;
        int dx1;
    };
    const std::vector<Run> &Glyph(char c) const;

    int pixelSize_;
    QFont font_;
    QFontMetricsF metrics_;
    mutable std::optional<QRectF> digitInk_;
    mutable std::array<std::optional<std::vector<Run>>, 128> glyphs_;
};

} // namespace render
