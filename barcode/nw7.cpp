// NW-7 (Codabar): a start character, one character per data byte, an optional modulo-16 check character and a
// stop character.
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <cstddef>

namespace barcode {
namespace {

// A character's value is its position here; values 0 to 15 are the modulo-16 check values.
constexpr std::string_view ALPHABET = "0123456789-$:/.+ABCD";

// Codabar character table of EN 798, in alphabet order: seven elements each, bars 1/3 and spaces 0/2, then the
// narrow space "0" that separates one character from the next.
constexpr std::array<std::string_view, 20> PATTERNS = {
    "10101230", // 0 "0"
    "10103210", // "1"
    "10121030", // "2"
    "32101010", // "3"
    "10301210", // "4"
    "30101210", // 5 "5"
    "12101030", // "6"
    "12103010", // "7"
    "12301010", // "8"
    "30121010", // "9"
    "10123010", // 10 "-"
    "10321010", // "$"
    "30103030", // ":"
    "30301030", // "/"
    "30303010", // "."
    "10303030", // 15 "+"
    "10321210", // "A"
    "12121030", // "B"
    "10121230", // "C"
    "10123210", // "D"
};
static_assert(PATTERNS.size() == ALPHABET.size());

constexpr std::size_t PATTERN_LENGTH = 8;
static_assert(AllOfLength(PATTERNS, PATTERN_LENGTH));
constexpr std::size_t CHECK_MODULUS = 16;

// Each byte's value, or -1 outside the alphabet.
constexpr AlphabetValues ValueOf(ALPHABET);

// A byte outside the alphabet has no pattern, and the window hands over character code 0 for an empty start or
// stop field. Such an input is refused as a whole with the empty element string, which draws nothing, rather than
// drawn as a symbol that would read as other data.
bool IsEncodable(std::string_view data, char start, char stop)
{
    return ValueOf(start) >= 0 && ValueOf(stop) >= 0 && ValueOf.AllIn(data);
}

// The value that brings the data's sum to a multiple of 16; start and stop characters do not count.
std::size_t CheckValue(std::string_view data)
{
    return (CHECK_MODULUS - ValueOf.SumModulo(data, CHECK_MODULUS)) % CHECK_MODULUS;
}

} // namespace

std::string EncodeNw7(std::string_view data, char start, char stop, bool check)
{
    if (!IsEncodable(data, start, stop)) {
        return {};
    }
    // Sized once, then every pattern written in place.
    std::string result(PATTERN_LENGTH * (data.size() + (check ? 3 : 2)), '0');
    char *out = PutPattern<PATTERN_LENGTH>(result.data(), PATTERNS[ValueOf(start)]);
    for (const char c : data) {
        out = PutPattern<PATTERN_LENGTH>(out, PATTERNS[ValueOf(c)]);
    }
    if (check) {
        out = PutPattern<PATTERN_LENGTH>(out, PATTERNS[CheckValue(data)]);
    }
    // The stop character keeps the trailing gap like every other character.
    PutPattern<PATTERN_LENGTH>(out, PATTERNS[ValueOf(stop)]);
    return result;
}

char Nw7CheckCharacter(std::string_view data)
{
    return ALPHABET[CheckValue(data)];
}

} // namespace barcode
