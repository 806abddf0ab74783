// EAN-13 and EAN-8 (JAN): the form chosen by length, the computed check digit, the number sets and refusals.
#include "barcode/barcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using barcode::EConvertError;
using namespace std::string_literals;

// Guards and the number-set patterns of ISO/IEC 15420, "1" a dark module.
const std::string START = "101";
const std::string CENTRE = "01010";
const std::string END = "1010"; // bar, space, bar and one more light module
// Number set A (L), odd parity.
const std::string L1 = "0011001";
const std::string L2 = "0010011";
const std::string L3 = "0111101";
const std::string L4 = "0100011";
const std::string L5 = "0110001";
const std::string L6 = "0101111";
const std::string L9 = "0001011";
const std::string L0 = "0001101";
// Number set B (G), even parity.
const std::string G0 = "0100111";
const std::string G3 = "0100001";
const std::string G4 = "0011101";
// Number set C (R).
const std::string R0 = "1110010";
const std::string R2 = "1101100";
const std::string R3 = "1000010";
const std::string R4 = "1011100";
const std::string R5 = "1001110";
const std::string R6 = "1010000";
const std::string R7 = "1000100";
const std::string R8 = "1001000";
const std::string R9 = "1110100";

// 4901234, check digit 7 (weighted sum 43): 4 9 0 1 in set A, then 2 3 4 7 in set C.
const std::string EAN8_4901234 = START + L4 + L9 + L0 + L1 + CENTRE + R2 + R3 + R4 + R7 + END;
// 490123456789, check digit 4 (weighted sum 126): leading 4 selects A B A A B B for 9 0 1 2 3 4.
const std::string EAN13_490123456789 = START + L9 + G0 + L1 + L2 + G3 + G4 + CENTRE + R5 + R6 + R7 + R8 + R9 + R4 + END;
// 1234567, check digit 0 (weighted sum 60).
const std::string EAN8_1234567 = START + L1 + L2 + L3 + L4 + CENTRE + R5 + R6 + R7 + R0 + END;
// 012345678905, check digit 0 (weighted sum 110): leading 0 puts all six left digits in set A.
const std::string EAN13_012345678905 = START + L1 + L2 + L3 + L4 + L5 + L6 + CENTRE + R7 + R8 + R9 + R0 + R5 + R0 + END;

const std::string NEEDS_EAN8 = "' は桁数が足りません。短縮(EAN-8)には7桁の数字が必要です";
const std::string NEEDS_EAN13 = "' は桁数が足りません。EAN-13には12桁の数字が必要です";
const std::string NOT_INTEGER = "' は整数ではありません";

struct JanCase
{
    const char *name;
    std::string_view data;
    std::string expected;     // the element string; empty when an error is expected
    std::string errorText;    // EConvertError::text()
    std::string errorMessage; // EConvertError::what()
    const char *source;
};

const JanCase JAN_CASES[] = {
    // EAN-8: texts of up to 8 bytes, body the first 7.
    {"Ean8Body", "4901234", EAN8_4901234, "", "", "worked example, 68 modules"},
    {"Ean8TypedCheckDigit", "49012347", EAN8_4901234, "", "", "typed check digit replaced by the computed one"},
    {"Ean8WrongCheckDigit", "49012340", EAN8_4901234, "", "", "8th byte never compared"},
    {"Ean8EighthByteNotRead", "4901234X", EAN8_4901234, "", "", "8th byte never read"},
    {"Ean8CheckDigitZero", "1234567", EAN8_1234567, "", "", "weighted sum 60 gives check 0, last pattern R(0)"},
    // EAN-13: texts of 9 bytes or more, body the first 12.
    {"Ean13Body", "490123456789", EAN13_490123456789, "", "", "worked example, 96 modules"},
    {"Ean13TypedCheckDigit", "4901234567894", EAN13_490123456789, "", "", "typed check digit replaced"},
    {"Ean13WrongCheckDigit", "4901234567890", EAN13_490123456789, "", "", "13th byte never compared"},
    {"Ean13TrailingLetter", "490123456789A", EAN13_490123456789, "", "", "13th byte never read"},
    {"Ean13LongTail", "490123456789XYZ\x82", EAN13_490123456789, "", "", "bytes after the body never read"},
    {"Ean13LeadingZero", "012345678905", EAN13_012345678905, "", "", "hand-worked: sum 110, all set A"},
    // A non-digit in the body: the check-digit pass reads from the right and names the first one it meets.
    {"Ean13LastBodyByteLetter", "49012345678A", "", "A", "'A" + NOT_INTEGER, "non-digit in the body"},
    {"Ean13RightmostNonDigitNamed", "A9012345678B", "", "B", "'B" + NOT_INTEGER, "rightmost non-digit first"},
    {"Ean8BlankInBody", "490 234", "", " ", "' " + NOT_INTEGER, "a blank is no digit"},
    {"Ean8LeadByteInBody", "490123\x82", "", "\x82", "'・" + NOT_INTEGER, "lone lead byte shows as the stand-in"},
    {"Ean13KatakanaInBody", "49012345678\xB1", "", "\xB1", "'ｱ" + NOT_INTEGER, "half-width katakana decoded"},
    // Too short for the form: refused before any digit is read, naming the whole text.
    {"EmptyText", "", "", "", "'" + NEEDS_EAN8, "empty text, nothing to read"},
    {"SixBytes", "490123", "", "490123", "'490123" + NEEDS_EAN8, "one byte short of EAN-8"},
    {"ShortWithLetter", "12A", "", "12A", "'12A" + NEEDS_EAN8, "length is checked before any digit"},
    {"ShortDoubleByte", "\x82\xA0", "", "\x82\xA0", "'あ" + NEEDS_EAN8, "Shift_JIS text quoted as UTF-8"},
    {"NineBytes", "490123456", "", "490123456", "'490123456" + NEEDS_EAN13, "9 bytes choose EAN-13"},
    {"ElevenBytes", "49012345678", "", "49012345678", "'49012345678" + NEEDS_EAN13, "one byte short of EAN-13"},
};

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

TEST(EncodeJan, Cases)
{
    for (const auto &row : JAN_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        // Exactly the row's bytes on the heap, so a read past the text shows under AddressSanitizer.
        const std::vector<char> buffer(row.data.begin(), row.data.end());
        const std::string_view data(buffer.data(), buffer.size());
        if (row.errorMessage.empty()) {
            const std::string result = barcode::EncodeJan(data);
            EXPECT_EQ(result, row.expected);
            EXPECT_EQ(result.size(), row.data.size() <= 8 ? 68u : 96u);
            continue;
        }
        try {
            const std::string result = barcode::EncodeJan(data);
            ADD_FAILURE() << "no error raised, got " << result;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.text(), row.errorText);
            EXPECT_EQ(e.what(), row.errorMessage);
            EXPECT_TRUE(IsValidUtf8(e.what()));
        }
    }
}

// Offsets into the element strings: the start guard, then 7 modules per digit, the centre guard after the
// left half.
constexpr std::size_t LEFT = 3;
constexpr std::size_t EAN8_RIGHT = LEFT + 4 * 7 + 5;
constexpr std::size_t DIGIT = 7;

std::string LeftDigit(const std::string &symbol, std::size_t k)
{
    return symbol.substr(LEFT + k * DIGIT, DIGIT);
}

bool HasTwoBarsAndTwoSpaces(const std::string &pattern)
{
    int runs = 1;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        runs += pattern[i] != pattern[i - 1] ? 1 : 0;
    }
    return runs == 4;
}

std::string Inverted(std::string s)
{
    for (char &c : s) {
        c = c == '1' ? '0' : '1';
    }
    return s;
}

// ISO/IEC 15420 number set A in its own notation, module widths of space, bar, space, bar.
constexpr std::string_view SET_A_WIDTHS[] = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112",
};
// ISO/IEC 15420 number sets of the 2nd to 7th digits of EAN-13, by leading digit 0 to 9.
constexpr std::string_view COMBINATIONS[] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

std::string FromWidths(std::string_view widths)
{
    std::string modules;
    char module = '0';
    for (const char w : widths) {
        modules.append(static_cast<std::size_t>(w - '0'), module);
        module = module == '0' ? '1' : '0';
    }
    return modules;
}

// Set A written "1", set B "0".
std::string ParityNotation(std::string_view sets)
{
    std::string row;
    for (const char set : sets) {
        row += set == 'A' ? '1' : '0';
    }
    return row;
}

// The number sets and parity rows are read back from symbols, then held against the rules that shape every
// row of the standard's tables and against the standard's tables in their own notation.
TEST(EncodeJan, NumberSetsObeyTheStandardsRules)
{
    std::set<std::string> lPatterns;
    for (char d = '0'; d <= '9'; ++d) {
        SCOPED_TRACE(d);
        // Seven equal digits: the left half shows set A, the right half set C.
        const std::string ean8 = barcode::EncodeJan(std::string(7, d));
        const std::string l = LeftDigit(ean8, 0);
        const std::string r = ean8.substr(EAN8_RIGHT, DIGIT);
        // Leading 1 puts the 4th digit in set B ("110100").
        const std::string g = LeftDigit(barcode::EncodeJan("1" + std::string(11, d)), 2);

        EXPECT_EQ(l.size(), DIGIT);
        EXPECT_EQ(l.front(), '0');
        const auto ones = std::count(l.begin(), l.end(), '1');
        EXPECT_TRUE(ones == 3 || ones == 5) << l;
        EXPECT_TRUE(HasTwoBarsAndTwoSpaces(l)) << l;
        EXPECT_EQ(r, Inverted(l));
        EXPECT_EQ(r.front(), '1');
        EXPECT_EQ(g, std::string(r.rbegin(), r.rend()));
        EXPECT_EQ(g.front(), '0');
        EXPECT_EQ(l, FromWidths(SET_A_WIDTHS[d - '0']));
        lPatterns.insert(l);
    }
    EXPECT_EQ(lPatterns.size(), 10u);

    std::set<std::string> parityRows;
    for (char lead = '0'; lead <= '9'; ++lead) {
        SCOPED_TRACE(lead);
        // All-zero digits after the leading one: each left pattern is either A(0) or B(0).
        const std::string ean13 = barcode::EncodeJan(lead + std::string(11, '0'));
        ASSERT_EQ(ean13.size(), 96u);
        std::string row;
        for (std::size_t k = 0; k < 6; ++k) {
            const std::string pattern = LeftDigit(ean13, k);
            EXPECT_TRUE(pattern == L0 || pattern == G0) << pattern;
            row += pattern == L0 ? '1' : '0';
        }
        // Only the leading digit counts in the sum, with weight 1: the check digit, last before the end guard in set C,
        // is (10 - lead) mod 10.
        const int check = (10 - (lead - '0')) % 10;
        EXPECT_EQ(ean13.substr(ean13.size() - END.size() - DIGIT, DIGIT), Inverted(FromWidths(SET_A_WIDTHS[check])));
        EXPECT_EQ(row.front(), '1');
        EXPECT_EQ(row, ParityNotation(COMBINATIONS[lead - '0']));
        parityRows.insert(row);
        if (lead == '0') {
            EXPECT_EQ(row, "111111");
        } else {
            EXPECT_EQ(std::count(row.begin(), row.end(), '1'), 3) << row;
        }
        if (lead == '1') {
            EXPECT_EQ(row, "110100");
        }
    }
    EXPECT_EQ(parityRows.size(), 10u);
}

// The rows for 0 and 1 that fix the notation.
TEST(EncodeJan, NotationRows)
{
    const std::string zeros = barcode::EncodeJan("0000000");
    EXPECT_EQ(LeftDigit(zeros, 0), "0001101");
    EXPECT_EQ(zeros.substr(EAN8_RIGHT, DIGIT), "1110010");
    const std::string ones = barcode::EncodeJan("1111111");
    EXPECT_EQ(LeftDigit(ones, 0), "0011001");
    EXPECT_EQ(ones.substr(EAN8_RIGHT, DIGIT), "1100110");
    EXPECT_EQ(LeftDigit(barcode::EncodeJan("100000000000"), 2), "0100111");
    EXPECT_EQ(LeftDigit(barcode::EncodeJan("111111111111"), 2), "0110011");
}

} // namespace
