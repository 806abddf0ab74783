// Code 39: start "*", one character per data byte, an optional modulo-43 check character, stop "*".
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <cstddef>

namespace barcode {
namespace {

// A character's value is its position here; values 0 to 42 are the modulo-43 check values.
constexpr std::string_view ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// Code 39 character encodation table of ISO/IEC 16388, in alphabet order: nine elements each, bars 1/3 and
// spaces 0/2, then the narrow space "0" that separates one character from the next.
constexpr std::array<std::string_view, 44> PATTERNS = {
    "1012303010", // 0 "0"
    "3012101030", // "1"
    "1032101030", // "2"
    "3032101010", // "3"
    "1012301030", // "4"
    "3012301010", // 5 "5"
    "1032301010", // "6"
    "1012103030", // "7"
    "3012103010", // "8"
    "1032103010", // "9"
    "3010121030", // 10 "A"
    "1030121030", // "B"
    "3030121010", // "C"
    "1010321030", // "D"
    "3010321010", // "E"
    "1030321010", // 15 "F"
    "1010123030", // "G"
    "3010123010", // "H"
    "1030123010", // "I"
    "1010323010", // "J"
    "3010101230", // 20 "K"
    "1030101230", // "L"
    "3030101210", // "M"
    "1010301230", // "N"
    "3010301210", // "O"
    "1030301210", // 25 "P"
    "1010103230", // "Q"
    "3010103210", // "R"
    "1030103210", // "S"
    "1010303210", // "T"
    "3210101030", // 30 "U"
    "1230101030", // "V"
    "3230101010", // "W"
    "1210301030", // "X"
    "3210301010", // "Y"
    "1230301010", // 35 "Z"
    "1210103030", // "-"
    "3210103010", // "."
    "1230103010", // space
    "1212121010", // "$"
    "1212101210", // 40 "/"
    "1210121210", // "+"
    "1012121210", // "%"
    "1210303010", // "*"
};
static_assert(PATTERNS.size() == ALPHABET.size());

constexpr std::size_t PATTERN_LENGTH = 10;
static_assert(AllOfLength(PATTERNS, PATTERN_LENGTH));
constexpr std::size_t START_STOP = ALPHABET.find('*');
constexpr std::size_t CHECK_MODULUS = 43;

// Each byte's value, or -1 outside the alphabet.
constexpr AlphabetValues ValueOf(ALPHABET);

} // namespace

std::string EncodeCode39(std::string_view data, bool check)
{
    // A byte outside the alphabet has no pattern. The whole text is refused with the empty element string, which
    // draws nothing, rather than drawn as a symbol that would read as other data.
    if (!ValueOf.AllIn(data)) {
        return {};
    }
    // Sized once, then every pattern written in place.
    std::string result(PATTERN_LENGTH * (data.size() + (check ? 3 : 2)), '0');
    char *out = PutPattern<PATTERN_LENGTH>(result.data(), PATTERNS[START_STOP]);
    for (const char c : data) {
        out = PutPattern<PATTERN_LENGTH>(out, PATTERNS[ValueOf(c)]);
    }
    if (check) {
        // An inner "*" adds 43 to the sum and so leaves the check character as it is.
        out = PutPattern<PATTERN_LENGTH>(out, PATTERNS[ValueOf.SumModulo(data, CHECK_MODULUS)]);
    }
    // The stop character keeps the trailing gap like every other character.
    PutPattern<PATTERN_LENGTH>(out, PATTERNS[START_STOP]);
    return result;
}

char Code39CheckCharacter(std::string_view data)
{
    return ALPHABET[ValueOf.SumModulo(data, CHECK_MODULUS)];
}

} // namespace barcode
