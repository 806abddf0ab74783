// UTF-8, width folding and kanji numerals for the extraction. Addresses are short, so every function here makes
// one pass over its text and keeps no state.
#include "address/Characters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace barcode::address {
namespace {

constexpr char32_t REPLACEMENT = U'\uFFFD';

// U+FF01 to U+FF5E are ASCII 0x21 to 0x7E at a fixed distance.
constexpr char32_t FULL_WIDTH_FIRST = U'\uFF01';
constexpr char32_t FULL_WIDTH_LAST = U'\uFF5E';
constexpr char32_t FULL_WIDTH_OFFSET = FULL_WIDTH_FIRST - U'!';
constexpr char32_t IDEOGRAPHIC_SPACE = U'\u3000';

// What people type for the hyphen between address numbers: the hyphen and dash characters and the minus signs.
// ー (U+30FC) and its half-width form are the katakana long vowel mark and not among them.
constexpr std::array<char32_t, 10> DASHES = {
    U'\u2010', // ‐ hyphen
    U'\u2011', // ‑ non-breaking hyphen
    U'\u2012', // ‒ figure dash
    U'\u2013', // – en dash
    U'\u2014', // — em dash
    U'\u2015', // ― horizontal bar
    U'\u2212', // − minus sign
    U'\uFE58', // ﹘ small em dash
    U'\uFE63', // ﹣ small hyphen-minus
    U'\uFF0D', // － full-width hyphen-minus (folded with the other full-width forms too)
};

// Kanji numerals and their values, digits first.
constexpr std::u32string_view KANJI_NUMERALS = U"〇一二三四五六七八九十百千";
constexpr std::array<int, 13> KANJI_VALUES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 1000};
static_assert(KANJI_NUMERALS.size() == KANJI_VALUES.size());
// No digit written yet before a unit.
constexpr std::uint64_t NONE = UINT64_MAX;

// The length of the sequence a lead byte opens, with the least code point it may carry; 0 for no lead byte.
struct Lead
{
    std::size_t length;
    char32_t bits;
    char32_t least;
};

Lead LeadOf(unsigned char byte)
{
    if (byte < 0x80) {
        return {1, byte, 0};
    }
    if ((byte & 0xE0) == 0xC0) {
        return {2, static_cast<char32_t>(byte & 0x1F), 0x80};
    }
    if ((byte & 0xF0) == 0xE0) {
        return {3, static_cast<char32_t>(byte & 0x0F), 0x800};
    }
    if ((byte & 0xF8) == 0xF0) {
        return {4, static_cast<char32_t>(byte & 0x07), 0x10000};
    }
    return {0, 0, 0};
}

// The code point starting at text[i] and how many bytes it took; a broken sequence takes one byte.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t i)
{
    const Lead lead = LeadOf(static_cast<unsigned char>(text[i]));
    if (lead.length == 0 || i + lead.length > text.size()) {
        return {REPLACEMENT, 1};
    }
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80) {
            return {REPLACEMENT, 1};
        }
        c = (c << 6) | (byte & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (c < lead.least || c > 0x10FFFF || surrogate) {
        return {REPLACEMENT, 1};
    }
    return {c, lead.length};
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

unsigned char ByteAt(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when none starts there. The bounds of
// the second byte follow Unicode's table of well-formed sequences: they leave out overlong forms (C0, C1, E0 80 to
// 9F, F0 80 to 8F), the surrogates (ED A0 to BF) and everything past U+10FFFF (F4 90 on, F5 to FF).
std::size_t SequenceLength(std::string_view text)
{
    const unsigned char lead = ByteAt(text, 0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 2;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else if (lead < 0xC2 || lead > 0xDF) {
        return 0;
    }
    if (text.size() < length || ByteAt(text, 1) < low || ByteAt(text, 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((ByteAt(text, i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// True when no byte of text is NUL or above 0x7F: nearly every field of a list and line of a batch, so it is looked at
// eight bytes at a time. A byte above 0x7F has its high bit set; a zero byte, and only a zero byte, sets it in (word -
// ONES) & ~word.
bool IsPlainAscii(std::string_view text)
{
    constexpr std::uint64_t ONES = 0x0101010101010101;
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (((word | ((word - ONES) & ~word)) & HIGH_BITS) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (ByteAt(text, i) == 0 || ByteAt(text, i) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, length] = DecodeAt(text, i);
        out += c;
        i += length;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (const char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

char32_t ToHalfWidth(char32_t c)
{
    if (c >= FULL_WIDTH_FIRST && c <= FULL_WIDTH_LAST) {
        return c - FULL_WIDTH_OFFSET;
    }
    if (c == IDEOGRAPHIC_SPACE) {
        return U' ';
    }
    for (const char32_t dash : DASHES) {
        if (c == dash) {
            return U'-';
        }
    }
    return c;
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsLetter(char32_t c)
{
    return c >= U'A' && c <= U'Z';
}

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

int KanjiNumeralValue(char32_t c)
{
    const std::size_t at = KANJI_NUMERALS.find(c);
    return at == std::u32string_view::npos ? -1 : KANJI_VALUES[at];
}

bool IsKanjiNumeral(char32_t c)
{
    return KanjiNumeralValue(c) >= 0;
}

std::string KanjiNumeralDigits(std::u32string_view run)
{
    bool withUnits = false;
    for (const char32_t c : run) {
        withUnits = withUnits || KanjiNumeralValue(c) >= 10;
    }
    if (!withUnits) {
        std::string digits;
        for (const char32_t c : run) {
            digits += static_cast<char>('0' + KanjiNumeralValue(c));
        }
        return digits;
    }
    // A unit takes the digits before it as its count, or one when none stand there: 十一 is 11, 二十 is 20.
    // Unsigned, so that an absurdly long run wraps instead of overflowing; no address number comes near.
    std::uint64_t total = 0;
    std::uint64_t pending = NONE;
    for (const char32_t c : run) {
        const int value = KanjiNumeralValue(c);
        if (value < 10) {
            pending = pending == NONE ? value : pending * 10 + value;
        } else {
            total += (pending == NONE ? 1 : pending) * value;
            pending = NONE;
        }
    }
    total += pending == NONE ? 0 : pending;
    return std::to_string(total);
}

std::size_t TextFaultAt(std::string_view text)
{
    if (IsPlainAscii(text)) {
        return std::string_view::npos;
    }
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = text[i] == '\0' ? 0 : SequenceLength(text.substr(i));
        if (length == 0) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::string TextFault(std::string_view text)
{
    const std::size_t at = TextFaultAt(text);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string byte = " (byte " + std::to_string(at + 1) + ")";
    return text[at] == '\0' ? "holds a NUL byte" + byte : "not valid UTF-8" + byte;
}

} // namespace barcode::address
