// A byte 10xxxxxx carries on the character before it; every other byte starts one. A broken sequence counts as the
// bytes it has, and no count reads past the text.
#include "gs1/Characters.h"

#include <algorithm>

namespace barcode::gs1 {
namespace {

constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION = 0x80;

bool CarriesOn(char byte)
{
    return (static_cast<unsigned char>(byte) & CONTINUATION_MASK) == CONTINUATION;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes of the character that starts at text[at].
std::string_view CharacterAt(std::string_view text, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < text.size() && CarriesOn(text[end])) {
        ++end;
    }
    return text.substr(at, end - at);
}

} // namespace

std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !CarriesOn(c); }));
}

std::size_t CharacterNumber(std::string_view text, std::size_t at)
{
    return CharacterCount(text.substr(0, at)) + 1;
}

std::string NotDigits(std::string_view text, std::size_t from, std::size_t to)
{
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(to, text.size()));
    const auto other = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(from), end, IsDigit);
    if (other == end) {
        return {};
    }
    const auto at = static_cast<std::size_t>(other - text.begin());
    return "character '" + std::string(CharacterAt(text, at)) + "' at position " +
           std::to_string(CharacterNumber(text, at)) + " is not a digit";
}

} // namespace barcode::gs1
