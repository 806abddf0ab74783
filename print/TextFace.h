// The face of the human-readable text (OCR-B) at one size, measured and rasterised once per thread: a batch lays out
// and draws thousands of symbols in the same few sizes. The face is compiled in (OcrBOutlines.h): a program that
// writes one symbol opens no font file and starts no font library.
#pragma once

#include "print/Bitmap.h"
#include "print/MonoRaster.h"
#include "print/OcrBOutlines.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace barcode::print {

// The ink of a text in dots relative to its pen at (0, baseline 0), y running down.
struct InkBox
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

class TextFace
{
public:
    // The face at pixelSize dots (at least 1), made on first use in the calling thread.
    static const TextFace &At(int pixelSize);

    // The width of a printable ASCII text, unhinted, as a vector drawing sets it. Other bytes have no width, ink or
    // outline.
    double Advance(std::string_view text) const;
    // The ink of a text relative to its pen at (0, baseline 0), unhinted; all zero for a text without ink.
    InkBox Ink(std::string_view text) const;

    // Paints the text's dots with pen, its pen position starting at (x, baseline) and each character's rounded to
    // the nearest dot. The dots are those of FreeType's monochrome rendering (MonoRaster.h), so that a symbol with
    // its text stays black and white.
    void Stamp(const BlackPen &pen, std::string_view text, double x, double baseline) const;

    // A printable ASCII character's dots at this size, as Stamp paints them; empty for any other byte.
    MonoBitmap Rendering(char c) const;

    // Calls glyph(character, outline) for each of the text's characters that has an outline, unhinted, its pen
    // starting at (x, baseline), in dots with y down: a vector file writes them as they come, with no outlines
    // kept. The outline lasts for the call.
    void ForEachOutline(std::string_view text, double x, double baseline,
                        const std::function<void(char, const std::vector<PathStep> &)> &glyph) const;

private:
    explicit TextFace(int pixelSize);

    // The dark dots of one character, relative to its pen position: as runs along its rows, and as masks of its box
    // (left, top, width × rows) shifted by each of the eight places a box can start within a byte, each made when
    // first stamped there, so that a character lying wholly on the bitmap is painted a byte at a time. A batch stamps
    // thousands of characters.
    struct Run
    {
        int dy;
        int dx0;
        int dx1;
    };
    struct Dots
    {
        std::vector<Run> runs;
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        mutable std::array<std::vector<unsigned char>, 8> masks;
    };
    const Dots &DotsOf(char c) const;
    // The box of a character's runs.
    static void Boxed(Dots &dots);
    // The character's mask for a box starting shift dots into a byte.
    static const std::vector<unsigned char> &MaskOf(const Dots &dots, int shift);
    static int MaskBytes(int shift, int width);

    int pixelSize_;
    // Dots per font unit.
    double scale_;
    // Made on first use: a vector file asks the face for widths and outlines alone.
    mutable std::array<std::unique_ptr<Dots>, ocrb::CHARACTERS> glyphs_;
};

} // namespace barcode::print
