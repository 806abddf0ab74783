// The characters an address is written in, as the extraction sees them: UTF-8 in and out, the full-width forms
// folded to the half-width ones the barcode knows, and kanji numerals read as numbers; and whether a text can be
// taken as typed UTF-8 at all. The standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace barcode::address {

// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD, so a broken address still
// reads as characters the extraction skips.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Why a text cannot be taken as typed, or empty when it can: a NUL (never typed, and no command-line argument can
// hold one), or bytes that are not UTF-8 (such as a Latin-1 or UTF-16 file). Strict where DecodeUtf8 is lenient:
// overlong forms, surrogates and code points past U+10FFFF are faults. "not valid UTF-8 (byte N)", from 1.
std::string TextFault(std::string_view text);

// Where TextFault finds its fault: the offset of the NUL or of the byte that starts no UTF-8 character; npos when it
// finds none.
std::size_t TextFaultAt(std::string_view text);

// Full-width digits, letters and signs as their ASCII forms, the ideographic space as a blank, and the dashes
// that are typed for a hyphen as '-'. The long vowel mark ー is kana, not a dash, and stays.
char32_t ToHalfWidth(char32_t c);

bool IsDigit(char32_t c);
bool IsLetter(char32_t c); // A to Z, after folding and upper-casing
bool IsBlank(char32_t c);

// 〇 and 一 to 九 as 0 to 9, 十 百 千 as 10, 100 and 1000; -1 for anything else.
int KanjiNumeralValue(char32_t c);
bool IsKanjiNumeral(char32_t c);

// The decimal digits of a run of kanji numerals: written with units as 二十一 (21) and 百一 (101), or digit by
// digit as 一〇五 (105).
std::string KanjiNumeralDigits(std::u32string_view run);

} // namespace barcode::address
