// NW-7 (Codabar): the character table against the rules and rows of EN 798, and whole symbols.
#include "barcode/barcode.h"
#include "narrow_wide.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// The alphabet in value order.
constexpr std::string_view ALPHABET = "0123456789-$:/.+ABCD";
// Seven elements and the gap between characters.
constexpr std::size_t PATTERN_LENGTH = 8;

// A character's pattern, cut from between start "A" and stop "A" of its one-character symbol.
std::string PatternOf(char c)
{
    const std::string symbol = barcode::EncodeNw7(std::string(1, c), 'A', 'A', false);
    if (symbol.size() != 3 * PATTERN_LENGTH) {
        ADD_FAILURE() << "symbol of '" << c << "' is " << symbol.size() << " characters";
        return {};
    }
    return symbol.substr(PATTERN_LENGTH, PATTERN_LENGTH);
}

TEST(Nw7Table, EveryCharacterKeepsTheElementRules)
{
    std::set<std::string> seen;
    for (const char c : ALPHABET) {
        SCOPED_TRACE(std::string("character '") + c + "'");
        const std::string pattern = PatternOf(c);
        ASSERT_EQ(pattern.size(), PATTERN_LENGTH);
        const WideCount wide = CountWide(pattern, 7);
        EXPECT_EQ(pattern[7], '0') << "the narrow gap between characters";
        // Digits, "-" and "$": one wide bar and one wide space; ": / . +": three wide bars; "A" to "D": one wide
        // bar and two wide spaces.
        const bool threeWideBars = std::string_view(":/.+").find(c) != std::string_view::npos;
        const bool twoWideSpaces = std::string_view("ABCD").find(c) != std::string_view::npos;
        EXPECT_EQ(wide.bars, threeWideBars ? 3 : 1);
        EXPECT_EQ(wide.spaces, threeWideBars ? 0 : twoWideSpaces ? 2 : 1);
        EXPECT_TRUE(seen.insert(pattern).second) << "pattern used twice: " << pattern;
        // Any character can start and stop a symbol, with the same pattern as in the data.
        EXPECT_EQ(barcode::EncodeNw7("", c, c, false), pattern + pattern);
    }
}

// Rows of the EN 798 character table besides those the symbols below spell out.
TEST(Nw7Table, RowsOfTheStandardsTable)
{
    struct Row
    {
        char character;
        std::string_view widths;
    };
    const Row rows[] = {
        {'4', "nnwnnwn"}, {'5', "wnnnnwn"}, {'6', "nwnnnnw"}, {'7', "nwnnwnn"}, {'8', "nwwnnnn"},
        {'9', "wnnwnnn"}, {'$', "nnwwnnn"}, {':', "wnnnwnw"}, {'.', "wnwnwnn"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("character '") + row.character + "'");
        EXPECT_EQ(PatternOf(row.character), Elements(row.widths));
    }
}

// Character patterns worked by hand from the standard's table: elements, then the gap.
const std::string A = "10321210";     // n n w w n w n
const std::string B = "12121030";     // n w n w n n w
const std::string C = "10121230";     // n n n w n w w
const std::string D = "10123210";     // n n n w w w n
const std::string ZERO = "10101230";  // n n n n n w w
const std::string ONE = "10103210";   // n n n n w w n
const std::string TWO = "10121030";   // n n n w n n w
const std::string THREE = "32101010"; // w w n n n n n
const std::string DASH = "10123010";  // n n n w w n n
const std::string SLASH = "30301030"; // w n w n n n w
const std::string PLUS = "10303030";  // n n w n w n w

struct EncodeCase
{
    const char *name;
    std::string_view data;
    char start;
    char stop;
    bool check;
    std::string expected;
    const char *source;
};

const EncodeCase ENCODE_CASES[] = {
    {"CheckedDigits", "123", 'A', 'B', true, A + ONE + TWO + THREE + DASH + B,
     "worked example: sum 6, 16-6 = 10 \"-\", A123-B, 48 characters"},
    {"CheckIgnoresStartAndStop", "123", 'C', 'D', true, C + ONE + TWO + THREE + DASH + D, "C123-D: same check \"-\""},
    {"UncheckedDigits", "123", 'A', 'B', false, A + ONE + TWO + THREE + B, "A123B, 40 characters"},
    {"EmptyUnchecked", "", 'A', 'A', false, A + A, "start and stop only, 16 characters"},
    {"EmptyChecked", "", 'A', 'B', true, A + ZERO + B, "sum 0, check \"0\", 24 characters"},
    {"LetterAsData", "A", 'A', 'A', true, A + A + ZERO + A, "\"A\" counts 16, 16 mod 16 = 0, check \"0\""},
    {"CheckFifteen", "1", 'A', 'B', true, A + ONE + PLUS + B, "16-1 = 15 \"+\""},
    {"LetterDInData", "D", 'A', 'B', true, A + D + SLASH + B, "\"D\" counts 19, 19 mod 16 = 3, 16-3 = 13 \"/\""},
    {"DigitStartSymbolStop", "1", '0', '+', false, ZERO + ONE + PLUS, "start \"0\", stop \"+\" accepted"},
    {"LowerCaseStart", "123", 'a', 'B', false, "", "start \"a\" is not in the alphabet: refused"},
    {"LowerCaseStop", "123", 'A', 'd', true, "", "stop \"d\" is not in the alphabet: refused"},
    {"EmptyStartField", "123", '\0', 'B', false, "", "character code 0 of an empty start field"},
    {"EmptyStopField", "123", 'A', '\0', true, "", "character code 0 of an empty stop field"},
    {"LowerCaseData", "12a", 'A', 'B', true, "", "one data byte outside the alphabet refuses the whole text"},
    {"OtherSymbolData", "1*2", 'A', 'B', false, "", "\"*\" is not in the alphabet"},
    {"HighByteData", "1\xB1", 'A', 'B', false, "", "half-width katakana byte 0xB1"},
    {"HighByteStart", "1", '\xB1', 'B', false, "", "half-width katakana byte 0xB1 as start"},
    {"NulData", std::string_view("1\0", 2), 'A', 'B', false, "", "character code 0 inside the data"},
};

TEST(EncodeNw7, Symbols)
{
    for (const EncodeCase &row : ENCODE_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        EXPECT_EQ(barcode::EncodeNw7(row.data, row.start, row.stop, row.check), row.expected);
    }
}

// No byte outside the alphabet may pick a pattern, in the data, as start or as stop.
TEST(EncodeNw7, RefusesEveryByteOutsideTheAlphabet)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (ALPHABET.find(c) != std::string_view::npos) {
            continue;
        }
        SCOPED_TRACE(b);
        EXPECT_EQ(barcode::EncodeNw7(std::string{'1', c}, 'A', 'B', true), "");
        EXPECT_EQ(barcode::EncodeNw7("1", c, 'B', false), "");
        EXPECT_EQ(barcode::EncodeNw7("1", 'A', c, true), "");
    }
}

// The check character printed under a symbol: the value that brings the data's sum to a multiple of 16, worked
// by hand; start and stop characters do not count.
TEST(Nw7CheckCharacter, ComplementModulo16)
{
    const struct
    {
        const char *data;
        char expected;
        const char *source;
    } rows[] = {
        {"123456", '$', "21 + 11 = 32: value 11"},
        {"", '0', "nothing to complete"},
        {"1", '+', "1 + 15 = 16: value 15"},
        {"88", '0', "16 is already a multiple of 16"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(barcode::Nw7CheckCharacter(row.data), row.expected);
    }
}

} // namespace
