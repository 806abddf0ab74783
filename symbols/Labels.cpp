// A label is printed only as its row says it: every front end that lays out address labels leaves out, in the same
// words, a label that would print a character as an empty box or text too small to read.
#include "symbols/symbols.h"

#include "address/Characters.h"

#include <cstdio>

namespace barcode::symbols {
namespace {

// A character as a message names it: itself and its code point, "😀 (U+1F600)"; a control character by its code
// point alone, which a terminal would act on instead of showing.
std::string CharacterName(char32_t c)
{
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(c));
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    return control ? std::string(point) : address::EncodeUtf8(std::u32string_view(&c, 1)) + " (" + point + ")";
}

} // namespace

std::string UnprintableLabel(const print::LabelLayout &layout)
{
    if (!layout.missing.empty()) {
        std::string names;
        for (const char32_t c : layout.missing) {
            names += (names.empty() ? "" : ", ") + CharacterName(c);
        }
        return "the labels' face has no " + names;
    }
    if (layout.textScale == 0) {
        return "the text does not fit the label at " + NumberText(print::MIN_LABEL_TEXT_POINT) +
               " point, the least size printed";
    }
    return {};
}

} // namespace barcode::symbols
