// The OCR-B face of the symbols' text, compiled in: every printable ASCII character's advance, ink box and outline
// in font units, read from Debian's fonts-ocr-b when the library is built (print_make_ocrb_outlines). The text of a
// symbol needs neither the face's file nor FreeType at run time. OCR-B as fonts-ocr-b has it is in the public domain
// (Matthew Skala, from Norbert Schwarz's METAFONT sources, which may be used, changed and passed on without limit).
#pragma once

#include <array>
#include <cstdint>

namespace barcode::print::ocrb {

constexpr char FIRST = ' ';
constexpr char LAST = '~';
constexpr std::size_t CHARACTERS = LAST - FIRST + 1;

// A character in font units, y up from the baseline. Its outline is ops[firstOp, firstOp + opCount) of OPS, whose
// points are taken in turn from COORDINATES from firstCoordinate on: one (x, y) for a move or a line, three for a
// curve (its two control points, then its end), none for a close.
struct DesignGlyph
{
    std::int16_t advance;
    bool inked;
    std::int16_t left;
    std::int16_t right;
    std::int16_t top;
    std::int16_t bottom;
    std::uint16_t firstOp;
    std::uint16_t opCount;
    std::uint16_t firstCoordinate;
};

// The steps' kinds, as PathStep::Op numbers them.
enum class DesignOp : std::uint8_t { Move, Line, Curve, Close };

extern const int UNITS_PER_EM;
extern const std::array<DesignGlyph, CHARACTERS> GLYPHS;
extern const DesignOp OPS[];
extern const std::int16_t COORDINATES[];

} // namespace barcode::print::ocrb
