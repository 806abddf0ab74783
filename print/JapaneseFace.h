// The Japanese face of address labels, IPA Gothic or IPA Mincho: its characters' advances and outlines in font units,
// read from the face on first use by code point. A sheet of labels uses a few hundred characters of the face's
// thousands.
#pragma once

#include "print/FontFiles.h"
#include "print/print.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace barcode::print {

class JapaneseFace
{
public:
    // A character in font units, y up from the baseline: its advance and outline, and the glyph it is in the face,
    // which the PDF draws once and refers to wherever it stands.
    struct Character
    {
        long advance = 0;
        unsigned glyph = 0;
        std::vector<PathStep> outline;
    };

    // The calling thread's face, read on first use. Raises std::runtime_error when it cannot be read.
    static JapaneseFace &Of(LabelFace face);

    int UnitsPerEm() const { return file_.UnitsPerEm(); }
    // How many glyphs the face has: each Character's glyph is below it.
    int GlyphCount() const { return static_cast<int>(file_.Face()->num_glyphs); }
    // The face's ascent above and descent below the baseline, both positive, in ems.
    double Ascent() const;
    double Descent() const;
    // The box every glyph of the face fits in, in font units: left, bottom, right, top.
    std::array<long, 4> GlyphBox() const;

    // c's character, read on first use; a character the face lacks is drawn as the face's .notdef glyph.
    const Character &CharacterOf(char32_t c);
    // The width of text in ems.
    double Advance(std::u32string_view text);

private:
    explicit JapaneseFace(LabelFace face);

    const Character &Read(char32_t c);

    FaceFile file_;
    std::unordered_map<char32_t, Character> characters_;
    // The characters last asked for, by the low bits of their code points, in front of the map: a label asks for each
    // of its characters several times over, as it is fitted and then drawn, and a page repeats most of its
    // characters. The map's entries stay where they are, so the pointers hold.
    static constexpr std::size_t RECENT = 256;
    std::array<std::pair<char32_t, const Character *>, RECENT> recent_{};
};

// The code points of a UTF-8 text; each byte that does not start a well-formed sequence is U+FFFD.
std::u32string CodePoints(std::string_view text);

} // namespace barcode::print
