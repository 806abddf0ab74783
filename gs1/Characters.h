// The characters of a form's data as its messages count them: UTF-8 code points, so that a full-width digit, three
// bytes, is one character and is named whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace barcode::gs1 {

// The characters of UTF-8 text: its bytes but those that carry on a character.
std::size_t CharacterCount(std::string_view text);

// The number, from 1, of the character that starts at byte at.
std::size_t CharacterNumber(std::string_view text, std::size_t at);

// Why text[from, to) is not all digits: "character 'X' at position N is not a digit", X the first other character
// whole and N its place in text, counted in characters from 1; empty when it is all digits.
std::string NotDigits(std::string_view text, std::size_t from, std::size_t to);

} // namespace barcode::gs1
