// Code 39: the character table against the rules and rows of ISO/IEC 16388, and whole symbols.
#include "barcode/barcode.h"
#include "narrow_wide.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// The alphabet in value order.
constexpr std::string_view ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Nine elements and the gap between characters.
constexpr std::size_t PATTERN_LENGTH = 10;

// A character's pattern, cut from between the start and stop characters of its one-character symbol.
std::string PatternOf(char c)
{
    const std::string symbol = barcode::EncodeCode39(std::string(1, c), false);
    if (symbol.size() != 3 * PATTERN_LENGTH) {
        ADD_FAILURE() << "symbol of '" << c << "' is " << symbol.size() << " characters";
        return {};
    }
    return symbol.substr(PATTERN_LENGTH, PATTERN_LENGTH);
}

TEST(Code39Table, EveryCharacterKeepsTheElementRules)
{
    std::set<std::string> seen;
    for (const char c : ALPHABET) {
        SCOPED_TRACE(std::string("character '") + c + "'");
        const std::string pattern = PatternOf(c);
        ASSERT_EQ(pattern.size(), PATTERN_LENGTH);
        const WideCount wide = CountWide(pattern, 9);
        EXPECT_EQ(pattern[9], '0') << "the narrow gap between characters";
        // Three of nine elements are wide: two bars and a space, except "$ / + %" with three wide spaces.
        const bool threeWideSpaces = std::string_view("$/+%").find(c) != std::string_view::npos;
        EXPECT_EQ(wide.bars, threeWideSpaces ? 0 : 2);
        EXPECT_EQ(wide.spaces, threeWideSpaces ? 3 : 1);
        EXPECT_TRUE(seen.insert(pattern).second) << "pattern used twice: " << pattern;
    }
}

// The standard builds the forty characters besides "$ / + %" from ten bar patterns and four places of the wide
// space: each group of ten runs through the same bar patterns in the same order, with the wide space in its own gap.
TEST(Code39Table, GroupsOfTenShareTheirBarPatterns)
{
    struct Group
    {
        std::string_view characters;
        std::size_t wideSpace; // element index of the wide space
    };
    const Group groups[] = {{"1234567890", 3}, {"ABCDEFGHIJ", 5}, {"KLMNOPQRST", 7}, {"UVWXYZ-. *", 1}};
    for (const Group &group : groups) {
        for (std::size_t k = 0; k < 10; ++k) {
            const char c = group.characters[k];
            SCOPED_TRACE(std::string("character '") + c + "'");
            const std::string pattern = PatternOf(c);
            const std::string digitPattern = PatternOf(groups[0].characters[k]);
            ASSERT_EQ(pattern.size(), PATTERN_LENGTH);
            ASSERT_EQ(digitPattern.size(), PATTERN_LENGTH);
            EXPECT_EQ(pattern.find('2'), group.wideSpace);
            for (std::size_t i = 0; i < 9; i += 2) {
                EXPECT_EQ(pattern[i], digitPattern[i]) << "bar " << i / 2 + 1;
            }
        }
    }
}

// Rows of the ISO/IEC 16388 character table: the ten bar patterns (through the digits) and the four characters
// outside the groups of ten.
TEST(Code39Table, RowsOfTheStandardsTable)
{
    struct Row
    {
        char character;
        std::string_view widths;
    };
    const Row rows[] = {
        {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"}, {'5', "wnnwwnnnn"},
        {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"}, {'0', "nnnwwnwnn"},
        {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("character '") + row.character + "'");
        EXPECT_EQ(PatternOf(row.character), Elements(row.widths));
    }
}

// Character patterns worked by hand from the standard's table: elements, then the gap.
const std::string STAR = "1210303010";  // n w n n w n w n n
const std::string ZERO = "1012303010";  // n n n w w n w n n
const std::string THREE = "3032101010"; // w n w w n n n n n
const std::string EIGHT = "3012103010"; // w n n w n n w n n
const std::string NINE = "1032103010";  // n n w w n n w n n
const std::string A = "3010121030";     // w n n n n w n n w
const std::string C = "3030121010";     // w n w n n w n n n
const std::string D = "1010321030";     // n n n n w w n n w
const std::string E = "3010321010";     // w n n n w w n n n
const std::string O = "3010301210";     // w n n n w n n w n
const std::string W = "3230101010";     // w w w n n n n n n
const std::string Z = "1230301010";     // n w w n w n n n n
const std::string SPACE = "1230103010"; // n w w n n n w n n

struct EncodeCase
{
    const char *name;
    std::string_view data;
    bool check;
    std::string expected;
    const char *source;
};

const EncodeCase ENCODE_CASES[] = {
    {"CheckedWord", "CODE39", true, STAR + C + O + D + E + THREE + NINE + W + STAR,
     "worked example: 12+24+13+14+3+9 = 75, 75 mod 43 = 32 \"W\", *CODE39W*, 90 characters"},
    {"UncheckedWord", "CODE39", false, STAR + C + O + D + E + THREE + NINE + STAR, "*CODE39*, 80 characters"},
    {"EmptyUnchecked", "", false, STAR + STAR, "start and stop only, 20 characters"},
    {"EmptyChecked", "", true, STAR + ZERO + STAR, "sum 0, check \"0\", 30 characters"},
    {"InnerStar", "A*", true, STAR + A + STAR + A + STAR, "\"*\" adds 43: 10+43 = 53, 53 mod 43 = 10 \"A\""},
    {"SpaceAsCheck", "Z3", true, STAR + Z + THREE + SPACE + STAR, "35+3 = 38, the space"},
    {"SingleLetterChecked", "A", true, STAR + A + A + STAR, "10 mod 43 = 10 \"A\""},
    {"SumMultipleOf43", "Z8", true, STAR + Z + EIGHT + ZERO + STAR, "35+8 = 43, check \"0\""},
    {"DataSpace", " ", false, STAR + SPACE + STAR, "space is data of value 38"},
    {"LowerCase", "a", false, "", "lower case is not folded: refused"},
    {"LowerCaseChecked", "a", true, "", "refused whatever the check flag"},
    {"LowerCaseInside", "CODe39", true, "", "one byte outside the alphabet refuses the whole text"},
    {"OtherSymbol", "A#B", false, "", "\"#\" is not in the alphabet"},
    {"HighByte", "\xB1", false, "", "half-width katakana byte 0xB1"},
    {"DoubleByteCharacter", "A\x82\xA0", false, "", "Shift_JIS hiragana after a valid character"},
    {"Nul", std::string_view("A\0B", 3), false, "", "character code 0 inside the data"},
};

TEST(EncodeCode39, Symbols)
{
    for (const EncodeCase &row : ENCODE_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        EXPECT_EQ(barcode::EncodeCode39(row.data, row.check), row.expected);
    }
}

// No byte outside the alphabet may pick a pattern, with or without the check character.
TEST(EncodeCode39, RefusesEveryByteOutsideTheAlphabet)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (ALPHABET.find(c) != std::string_view::npos) {
            continue;
        }
        SCOPED_TRACE(b);
        EXPECT_EQ(barcode::EncodeCode39(std::string{'A', c}, false), "");
        EXPECT_EQ(barcode::EncodeCode39(std::string{c, 'A'}, true), "");
    }
}

// The check character printed under a symbol: the sum of the characters' values modulo 43, worked by hand.
TEST(Code39CheckCharacter, SumModulo43)
{
    const struct
    {
        const char *data;
        char expected;
        const char *source;
    } rows[] = {
        {"CODE39", 'W', "12 + 24 + 13 + 14 + 3 + 9 = 75 = 43 + 32"},
        {"", '0', "nothing to add"},
        {"-", '-', "value 36 alone"},
        {"%%", '+', "42 + 42 = 84 = 43 + 41, the value of '+'"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(barcode::Code39CheckCharacter(row.data), row.expected);
    }
}

} // namespace
