#include "print/JapaneseFace.h"

#include <array>
#include <map>

namespace barcode::print {
namespace {

// Where Debian's fonts-ipafont-gothic and fonts-ipafont-mincho put the faces, and the families the font
// configuration knows them by.
struct FaceSource
{
    const char *file;
    const char *family;
    const char *missing;
};
constexpr std::array<FaceSource, 2> FACES = {{
    {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "IPAGothic",
     "the IPA Gothic face of the labels cannot be read (Debian package fonts-ipafont-gothic)"},
    {"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "IPAMincho",
     "the IPA Mincho face of the labels cannot be read (Debian package fonts-ipafont-mincho)"},
}};

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

// The length of the UTF-8 sequence that lead starts, 0 for a byte that starts none.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

std::u32string CodePoints(std::string_view text)
{
    constexpr std::array<char32_t, 5> LEAST = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode's are not text.
        if (!whole || c < LEAST[static_cast<std::size_t>(length)] || (c >= 0xD800 && c <= 0xDFFF) ||
            c > LAST_CODE_POINT) {
            points += REPLACEMENT;
            ++i;
            continue;
        }
        points += c;
        i += static_cast<std::size_t>(length);
    }
    return points;
}

JapaneseFace &JapaneseFace::Of(LabelFace face)
{
    thread_local std::map<LabelFace, std::unique_ptr<JapaneseFace>> faces;
    std::unique_ptr<JapaneseFace> &entry = faces[face];
    if (!entry) {
        entry.reset(new JapaneseFace(face));
    }
    return *entry;
}

JapaneseFace::JapaneseFace(LabelFace face)
    : file_(FACES[static_cast<std::size_t>(face)].file, FACES[static_cast<std::size_t>(face)].family,
            FACES[static_cast<std::size_t>(face)].missing)
{
}

double JapaneseFace::Ascent() const
{
    return static_cast<double>(file_.Face()->ascender) / UnitsPerEm();
}

double JapaneseFace::Descent() const
{
    return static_cast<double>(-file_.Face()->descender) / UnitsPerEm();
}

std::array<long, 4> JapaneseFace::GlyphBox() const
{
    const FT_BBox &box = file_.Face()->bbox;
    return {box.xMin, box.yMin, box.xMax, box.yMax};
}

const JapaneseFace::Character &JapaneseFace::CharacterOf(char32_t c)
{
    std::pair<char32_t, const Character *> &recent = recent_[c % RECENT];
    if (recent.second == nullptr || recent.first != c) {
        recent = {c, &Read(c)};
    }
    return *recent.second;
}

const JapaneseFace::Character &JapaneseFace::Read(char32_t c)
{
    const auto found = characters_.find(c);
    if (found != characters_.end()) {
        return found->second;
    }
    Character &character = characters_[c];
    const FT_Face face = file_.Face();
    character.glyph = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, character.glyph, FT_LOAD_NO_SCALE) == 0) {
        character.advance = face->glyph->metrics.horiAdvance;
        character.outline = DesignOutline(face->glyph);
    }
    return character;
}

double JapaneseFace::Advance(std::u32string_view text)
{
    long units = 0;
    for (const char32_t c : text) {
        units += CharacterOf(c).advance;
    }
    return static_cast<double>(units) / UnitsPerEm();
}

} // namespace barcode::print
