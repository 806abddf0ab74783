// Shift_JIS (code page 932), as spreadsheets in Japan save CSV and as the encoders count bytes, through the C
// library's converter: one conversion loop for both directions, the list's bytes to UTF-8 and every front end's
// typed UTF-8 to the encoders' Shift_JIS.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace barcode::address {

// Converts code page 932 bytes to UTF-8 through the C library's converter, opened once for every text it converts.
class ShiftJisDecoder
{
public:
    ShiftJisDecoder();
    ~ShiftJisDecoder();
    ShiftJisDecoder(const ShiftJisDecoder &) = delete;
    ShiftJisDecoder &operator=(const ShiftJisDecoder &) = delete;

    // Sets utf8 to the text of bytes. Returns empty, or why it cannot: "not valid Shift_JIS (byte N)" for the first
    // byte that does not convert, counted from 1.
    std::string Decode(std::string_view bytes, std::string &utf8);

private:
    iconv_t cd_;
};

// Converts the whole of in with cd, from its initial state, appending the result to out. Returns in.size() when all
// of it converted, or the offset of the first byte that did not.
std::size_t ConvertWith(iconv_t cd, std::string_view in, std::string &out);

// A character that has no Shift_JIS form. what() is UTF-8 and names the character.
class ShiftJisError : public std::runtime_error
{
public:
    explicit ShiftJisError(std::string character);

    // The offending character as UTF-8 (or "\xNN" for a byte that is not UTF-8 at all).
    const std::string &character() const noexcept { return character_; }

private:
    std::string character_;
};

// The code page 932 bytes of a UTF-8 text. Raises ShiftJisError at the first character code page 932 cannot
// represent, rather than dropping or replacing it, so nothing is ever encoded that the user did not type.
std::string Utf8ToShiftJis(std::string_view utf8);

// True when every byte of text is ASCII (below 0x80): the same in UTF-8 and in Shift_JIS.
bool IsAscii(std::string_view text);

} // namespace barcode::address
