// Interleaved 2 of 5: the digit table against the rules and rows of ISO/IEC 16390, whole symbols and the
// digit-conversion errors.
#include "barcode/barcode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using barcode::EConvertError;

const std::string START = "1010";
const std::string STOP = "301";
// Start, one pair of ten elements, stop.
constexpr std::size_t ONE_PAIR_LENGTH = 17;

// The symbol of the one pair "first second", checked for its start and stop.
std::string PairSymbol(char first, char second)
{
    const std::string symbol = barcode::EncodeItf(std::string{first, second}, false);
    if (symbol.size() != ONE_PAIR_LENGTH || symbol.substr(0, 4) != START || symbol.substr(14) != STOP) {
        ADD_FAILURE() << "pair " << first << second << " gives " << symbol;
        return std::string(ONE_PAIR_LENGTH, '?');
    }
    return symbol;
}

// Element i (0 to 4) of the first digit's bars and of the second digit's spaces within a one-pair symbol.
char BarAt(const std::string &symbol, std::size_t i)
{
    return symbol[START.size() + 2 * i];
}
char SpaceAt(const std::string &symbol, std::size_t i)
{
    return symbol[START.size() + 2 * i + 1];
}

TEST(ItfTable, EveryDigitKeepsTheElementRules)
{
    std::set<std::string> seen;
    for (char d = '0'; d <= '9'; ++d) {
        SCOPED_TRACE(std::string("digit ") + d);
        // The pair "dd" shows the digit's bar entry and its space entry side by side.
        const std::string symbol = PairSymbol(d, d);
        std::string bars;
        int wide = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(BarAt(symbol, i) == '1' || BarAt(symbol, i) == '3') << "bar " << BarAt(symbol, i);
            EXPECT_EQ(SpaceAt(symbol, i), BarAt(symbol, i) - 1) << "space entry is the bar entry as spaces";
            wide += BarAt(symbol, i) == '3';
            bars += BarAt(symbol, i);
        }
        EXPECT_EQ(wide, 2) << "two of five elements wide";
        EXPECT_TRUE(seen.insert(bars).second) << "pattern used twice: " << bars;
    }
}

// The ISO/IEC 16390 character table, bar first: every pair takes its first digit's row as bars and its second
// digit's row as the spaces between them.
TEST(ItfTable, EveryPairInterleavesTheStandardsRows)
{
    const std::string_view widths[] = {
        "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn",
    };
    for (int first = 0; first < 10; ++first) {
        for (int second = 0; second < 10; ++second) {
            SCOPED_TRACE(std::to_string(first) + std::to_string(second));
            const std::string symbol = PairSymbol(static_cast<char>('0' + first), static_cast<char>('0' + second));
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(BarAt(symbol, i), widths[first][i] == 'w' ? '3' : '1') << "bar " << i + 1;
                EXPECT_EQ(SpaceAt(symbol, i), widths[second][i] == 'w' ? '2' : '0') << "space " << i + 1;
            }
        }
    }
}

// Pair patterns worked by hand: bars of the first digit interleaved with spaces of the second.
const std::string PAIR_00 = "1010323210"; // bars n n w w n, spaces n n w w n
const std::string PAIR_12 = "3012101032"; // bars w n n n w, spaces n w n n w
const std::string PAIR_34 = "3030121012"; // bars w w n n n, spaces n n w n w
const std::string PAIR_55 = "3210321010"; // bars w n w n n, spaces w n w n n

struct EncodeCase
{
    const char *name;
    std::string_view data;
    bool check;
    std::string expected;     // the element string, when no error is expected
    const char *errorText;    // the text the failed conversion names, or nullptr
    const char *errorMessage; // its message
    const char *source;
};

const EncodeCase ENCODE_CASES[] = {
    {"CheckedOddLength", "12345", true,
     // start, pairs 12, 34 and 57, stop
     "1010"
     "3012101032"
     "3030121012"
     "3010301212"
     "301",
     nullptr, nullptr, "worked example: sum 33, check 7, pairs 12 34 57, 37 characters"},
    {"UncheckedOddLength", "12345", false, START + PAIR_12 + PAIR_34 + STOP, nullptr, nullptr,
     "the unpaired 5 is left out"},
    {"EmptyUnchecked", "", false, "1010301", nullptr, nullptr, "start and stop only, 7 characters"},
    {"EmptyChecked", "", true, "1010301", nullptr, nullptr, "check digit 0 alone stays unpaired"},
    {"SingleDigitUnchecked", "5", false, "1010301", nullptr, nullptr, "the unpaired 5 is left out"},
    {"SingleDigitChecked", "5", true, START + PAIR_55 + STOP, nullptr, nullptr,
     "5 x 3 = 15, check 5, pair 55, 17 characters"},
    {"ThreeDigits", "123", false, START + PAIR_12 + STOP, nullptr, nullptr, "only 12 is paired"},
    {"EvenLengthChecked", "1234", true, START + PAIR_12 + PAIR_34 + STOP, nullptr, nullptr,
     "check 8 is computed but unpaired: same as unchecked, 27 characters"},
    {"EvenLengthUnchecked", "1234", false, START + PAIR_12 + PAIR_34 + STOP, nullptr, nullptr,
     "pairs 12 34, 27 characters"},
    {"PairOfZeros", "00", false, START + PAIR_00 + STOP, nullptr, nullptr, "pair 00 worked example"},
    {"UnreadLastCharacter", "1234a", false, START + PAIR_12 + PAIR_34 + STOP, nullptr, nullptr,
     "the unpaired last character is never read"},
    {"CheckReadsEveryCharacter", "1234a", true, "", "a", "'a' は整数ではありません",
     "the check digit reads the whole text, one-character form"},
    {"PairStepTwoCharacterForm", "12a4", false, "", "0a", "'0a' は整数ではありません",
     "pair step reads \"0\" followed by the character"},
    {"CheckStepOneCharacterForm", "12a4", true, "", "a", "'a' は整数ではありません", "check step reads first"},
    {"CheckStepReadsFromTheEnd", "a2b4", true, "", "b", "'b' は整数ではありません", "last non-digit named"},
    {"PairStepReadsFromTheStart", "a2b4", false, "", "0a", "'0a' は整数ではありません", "first non-digit named"},
    {"FirstOfPairReadFirst", "ab", false, "", "0a", "'0a' は整数ではありません", "bar digit read before space digit"},
    {"SecondOfPair", "1a", false, "", "0a", "'0a' は整数ではありません", "the space digit is read too"},
    {"HighByte", "1\xB1", false, "", "0\xB1", "'0ｱ' は整数ではありません", "half-width katakana byte 0xB1 as UTF-8"},
};

TEST(EncodeItf, Symbols)
{
    for (const EncodeCase &row : ENCODE_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        if (row.errorText == nullptr) {
            EXPECT_EQ(barcode::EncodeItf(row.data, row.check), row.expected);
            continue;
        }
        try {
            const std::string result = barcode::EncodeItf(row.data, row.check);
            ADD_FAILURE() << "no error raised, got " << result;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.text(), row.errorText);
            EXPECT_STREQ(e.what(), row.errorMessage);
        }
    }
}

} // namespace
