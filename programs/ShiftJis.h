// Data texts in the window's code page. Qt hands the window Unicode, but the encoders count and compare bytes of
// Shift_JIS (code page 932), so every field is turned into those bytes before its length or first character is read.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace programs {

// A character that has no Shift_JIS form. what() is UTF-8 and names the character.
class EShiftJisError : public std::runtime_error
{
public:
    explicit EShiftJisError(std::string character);

    // The offending character as UTF-8 (or "\xNN" for a byte that is not UTF-8 at all).
    const std::string &character() const noexcept { return character_; }

private:
    std::string character_;
};

// The code page 932 bytes of a UTF-8 text. Raises EShiftJisError at the first character code page 932 cannot
// represent, rather than dropping or replacing it, so nothing is ever encoded that the user did not type.
std::string Utf8ToShiftJis(std::string_view utf8);

} // namespace programs
