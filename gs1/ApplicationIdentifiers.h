// The application identifiers of the GS1 Barcode Syntax Dictionary (syntax-dictionary/), as the table that
// MakeAiTable.cpp writes from it while the library is built: each identifier's data as a row of parts, each part
// with its character set, its length and its rules.
#pragma once

#include "gs1/Linters.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace barcode::gs1 {

// The dictionary's character sets: N digits, X GS1's 82 characters, Y its 39 (upper case, digits, "#-/"),
// Z its 64 (digits, letters, "-_", base64url).
enum class CharacterSet : std::uint8_t { N, X, Y, Z };

// The most rules one part carries and the most parts one identifier has; MakeAiTable refuses a dictionary that
// needs more.
constexpr std::size_t MAX_LINTERS = 4;
constexpr std::size_t MAX_PARTS = 5;

// One part of an identifier's data: "N13,csum", "[N3],iso3166", "X..20". Only the last part may vary in length,
// and once one part is optional all that follow it are.
struct Part
{
    CharacterSet set = CharacterSet::N;
    std::uint8_t minLength = 0; // 1 for a variable-length part
    std::uint8_t maxLength = 0; // 0: no part
    bool optional = false;
    std::array<Linter, MAX_LINTERS> linters{}; // Linter::None after the last
};

struct ApplicationIdentifier
{
    std::string_view ai;
    // Flag "*": the identifier is in the table of predefined lengths, so no FNC1 follows its data even where
    // another element string comes after it.
    bool predefinedLength = false;
    std::array<Part, MAX_PARTS> parts{};
    // The dictionary's "ex=": identifiers, or patterns with "n" for any digit, that may not stand in the same
    // data, separated by commas; several "ex=" are joined with commas too.
    std::string_view excludes;
    // The dictionary's "req=": the identifiers the data must hold beside this one. Each "req=" is a list of
    // alternatives separated by commas, one of which must be met; an alternative is one identifier or pattern, or
    // several joined by "+" that must all be there. Several "req=" are separated by spaces, and each must be met.
    std::string_view requisites;
    std::string_view title;
};

// Every identifier of the dictionary, its ranges written out one by one ("3100-3105" as 3100 to 3105), in the
// dictionary's order, which is ascending.
std::span<const ApplicationIdentifier> ApplicationIdentifiers();

// The entry for ai, or nullptr when the dictionary has none.
const ApplicationIdentifier *FindApplicationIdentifier(std::string_view ai);

// The entry for the identifier of digits digits, 2 to 4, that make number, or nullptr: FindApplicationIdentifier of
// those digits, for a caller that has read them already.
const ApplicationIdentifier *FindApplicationIdentifier(std::size_t digits, std::size_t number);

// The index that look-up reads, for a caller that looks up several: the slot of an identifier of digits digits that
// make number is FIRST_SLOT[digits] + number, and holds 1 more than the identifier's place in the table, or 0 for
// one the dictionary does not have. Empty when the table is too long for it and is searched by halves.
inline constexpr std::array<std::size_t, 5> FIRST_SLOT = {0, 0, 0, 100, 1100};
std::span<const std::uint16_t> ApplicationIdentifierSlots();

} // namespace barcode::gs1
