// Code 128: worked symbols, the escape language, the code-set state, the pattern rules and the check sum.
#include "barcode/barcode.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using barcode::EncodeCode128;

std::string Join(std::initializer_list<std::string_view> pieces)
{
    std::string out;
    for (const auto piece : pieces) {
        out += piece;
    }
    return out;
}

// Start and stop characters as worked examples give them: widths 2 1 1 4 1 2, 2 1 1 2 1 4, 2 1 1 2 3 2 and
// 2 3 3 1 1 1 2.
constexpr std::string_view START_A = "301612";
constexpr std::string_view START_B = "301216";
constexpr std::string_view START_C = "301252";
constexpr std::string_view STOP = "3450103";

// Symbol characters worked by hand from the Code 128 width table (bar w -> 2w - 1, space w -> 2w - 2).
constexpr std::string_view V0 = "303232";   // 2 1 2 2 2 2
constexpr std::string_view V7 = "123412";   // 1 2 2 3 1 2
constexpr std::string_view V8 = "143212";   // 1 3 2 2 1 2
constexpr std::string_view V12 = "103252";  // 1 1 2 2 3 2
constexpr std::string_view V17 = "125230";  // 1 2 3 2 2 1
constexpr std::string_view V18 = "325210";  // 2 2 3 2 1 1
constexpr std::string_view V21 = "305212";  // 2 1 3 2 1 2
constexpr std::string_view V22 = "325012";  // 2 2 3 1 1 2
constexpr std::string_view V23 = "503050";  // 3 1 2 1 3 1
constexpr std::string_view V24 = "501232";  // 3 1 1 2 2 2
constexpr std::string_view V25 = "521032";  // 3 2 1 1 2 2
constexpr std::string_view V28 = "523012";  // 3 2 2 1 1 2
constexpr std::string_view V29 = "523210";  // 3 2 2 2 1 1
constexpr std::string_view V30 = "303034";  // 2 1 2 1 2 3
constexpr std::string_view V31 = "303430";  // 2 1 2 3 2 1
constexpr std::string_view V33 = "101434";  // 1 1 1 3 2 3
constexpr std::string_view V34 = "141034";  // 1 3 1 1 2 3
constexpr std::string_view V35 = "141430";  // 1 3 1 3 2 1
constexpr std::string_view V64 = "101632";  // 1 1 1 4 2 2
constexpr std::string_view V65 = "121036";  // 1 2 1 1 2 4
constexpr std::string_view V66 = "121630";  // 1 2 1 4 2 1
constexpr std::string_view V68 = "161230";  // 1 4 1 2 2 1
constexpr std::string_view V69 = "103216";  // 1 1 2 2 1 4
constexpr std::string_view V70 = "103612";  // 1 1 2 4 1 2
constexpr std::string_view V79 = "147010";  // 1 3 4 1 1 1
constexpr std::string_view V94 = "141070";  // 1 3 1 1 4 1
constexpr std::string_view V95 = "107014";  // 1 1 4 1 1 3
constexpr std::string_view V96 = "107410";  // 1 1 4 3 1 1
constexpr std::string_view V97 = "701014";  // 4 1 1 1 1 3
constexpr std::string_view V98 = "701410";  // 4 1 1 3 1 1
constexpr std::string_view V99 = "105070";  // 1 1 3 1 4 1
constexpr std::string_view V100 = "107050"; // 1 1 4 1 3 1
constexpr std::string_view V102 = "701050"; // 4 1 1 1 3 1

// ISO/IEC 15417 Table 1, symbol character widths of values 0 to 102 in modules, bar first: bar, space, bar, space,
// bar, space.
constexpr std::array<std::string_view, 103> VALUE_WIDTHS = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", // 0 to 9
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", // 10 to 19
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", // 20 to 29
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 30 to 39
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", // 40 to 49
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", // 50 to 59
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", // 60 to 69
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 70 to 79
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", // 80 to 89
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", // 90 to 99
    "114131", "311141", "411131",                                                                       // 100 to 102
};
// ISO/IEC 15417 Table 1, values 103 to 105: start A, start B, start C.
constexpr std::array<std::string_view, 3> START_WIDTHS = {"211412", "211214", "211232"};
// ISO/IEC 15417 Table 1, value 106: the stop character, 13 modules with its final bar.
constexpr std::string_view STOP_WIDTHS = "2331112";

struct Code128Case
{
    const char *name;
    std::string_view data;
    char start;
    std::string expected; // empty: refused
    const char *source;
};

// Rows read: start, data values, check value, stop.
const Code128Case CASES[] = {
    {"EmptyA", "", 'A', "3016123032323450103", "worked example: check 0"},
    {"EmptyB", "", 'B', "3012163230323450103", "worked example: check 1"},
    {"EmptyC", "", 'C', "3012523232303450103", "worked example: check 2"},
    {"TwoLettersA", "AB", 'A', "3016121014341410345010703450103", "worked example: 33, 34, check 101"},
    {"DigitPairsC", "<12><34>", 'C', "3012521032521410341212703450103", "worked example: 12, 34, check 82"},
    {"LoneDigitsC", "12", 'C', "", "set C holds no one-character entry"},
    {"Code128B", "Code 128", 'B', Join({START_B, V35, V79, V68, V69, V0, V17, V18, V24, V64, STOP}),
     "worked example: sum 1197, check 64"},
    {"LessThanA", "<<", 'A', Join({START_A, V28, V28, STOP}), "by hand: 103 + 28 -> 28"},
    {"LessThanB", "<<", 'B', Join({START_B, V28, V29, STOP}), "by hand: 104 + 28 -> 29"},
    {"EscapedLessThanA", "><", 'A', Join({START_A, V28, V28, STOP}), "by hand: '>' passes '<' through"},
    {"GreaterThanA", ">>", 'A', Join({START_A, V30, V30, STOP}), "by hand: 103 + 30 -> 30"},
    {"GreaterThanB", ">>", 'B', Join({START_B, V30, V31, STOP}), "by hand: 104 + 30 -> 31"},
    {"GreaterThanNameB", "<>>", 'B', Join({START_B, V30, V31, STOP}), "the name is '>'"},
    {"OpenGreaterThanNameB", "<>", 'B', Join({START_B, V30, V31, STOP}), "'<>' at the end is the name '>'"},
    {"GreaterThanNameThenLetterB", "<>>A", 'B', Join({START_B, V30, V33, V97, STOP}),
     "by hand: 104 + 30 + 2 x 33 = 200 -> 97"},
    {"OpenNameStartingWithGreaterB", "<>AB", 'B', "", "the name '>AB' matches nothing"},
    {"LoneLessThanB", "<", 'B', "", "'<' as last character"},
    {"LoneGreaterThanA", ">", 'A', "", "'>' as last character"},
    {"TrailingLessThanA", "A<", 'A', "", "'<' as last character"},
    {"TrailingGreaterThanB", "A>", 'B', "", "'>' as last character"},
    {"LessThanInsideNameB", "<A<B>", 'B', "", "the name 'A<B' matches nothing"},
    {"OpenNameFnc1A", "<FNC1", 'A', Join({START_A, V102, V102, STOP}), "worked example: 102, check 102"},
    {"LowerCaseFnc1ThenPairC", "<fnc1><12>", 'C', Join({START_C, V102, V12, V25, STOP}),
     "worked example: 102, 12, check 25"},
    {"ApostropheB", "'", 'B', Join({START_B, V7, V8, STOP}), "worked example: 7; by hand: check 8"},
    {"GraveB", "`", 'B', Join({START_B, V64, V65, STOP}), "worked example: 64; by hand: check 65"},
    {"GraveA", "`", 'A', "", "set A ends at '_'"},
    {"LowerCaseLetterA", "a", 'A', "", "set A has no lower case"},
    {"EnqA", "<ENQ>", 'A', Join({START_A, V69, V69, STOP}), "worked example: 69; by hand: check 69"},
    {"LowerCaseEnqA", "<enq>", 'A', Join({START_A, V69, V69, STOP}), "names are upper-cased"},
    {"NameIsUpperCasedB", "<a>", 'B', Join({START_B, V33, V34, STOP}), "the name 'A' is 33, check 34"},
    {"TildeNameKeepsItsByteB", "<~>", 'B', Join({START_B, V94, V95, STOP}), "only a to z change case: 94, check 95"},
    {"EscapedLetterKeepsCaseB", ">a", 'B', Join({START_B, V65, V66, STOP}), "'a' is 65, check 66"},
    {"EscapedLetterKeepsCaseA", ">a", 'A', "", "'>a' is not upper-cased"},
    {"DelB", "<DEL>", 'B', Join({START_B, V95, V96, STOP}), "by hand: 95, check 96"},
    {"DelA", "<DEL>", 'A', "", "'DEL' is a set B name"},
    {"DelByteB", "\x7F", 'B', "", "DEL is written as a name"},
    {"NulByteA", std::string_view("\0", 1), 'A', "", "control characters are written as names"},
    {"CodeAInA", "<CODEA>", 'A', "", "no change to the current set"},
    {"Fnc4InC", "<FNC4>", 'C', "", "set C has no FNC4"},
    {"CodeBInA", "<CODEB>a", 'A', Join({START_A, V100, V65, V24, STOP}), "by hand: 103 + 100 + 2 x 65 = 333 -> 24"},
    {"ShiftA", "<SHIFT>a", 'A', Join({START_A, V98, V65, V22, STOP}), "worked example: 98, 65, check 22"},
    {"ShiftLastsOneTokenA", "<SHIFT>aa", 'A', "", "set A is current again for the second 'a'"},
    {"ShiftNulB", "<SHIFT><NUL>", 'B', Join({START_B, V98, V64, V21, STOP}), "worked example: 98, 64, check 21"},
    {"ShiftC", "<SHIFT><12>", 'C', "", "set C has no SHIFT"},
    {"ShiftThenCodeCA", "A<SHIFT><CODEC><12>B", 'A', Join({START_A, V33, V98, V99, V12, V34, V23, STOP}),
     "worked example: 33, 98, 99, 12, 34, check 23"},
    {"CodeChangesCountB", "<CODEC><12><CODEB>b", 'B', Join({START_B, V99, V12, V100, V66, V70, STOP}),
     "worked example: 99, 12, 100, 66, check 70"},
    {"DoubleShiftA", "<SHIFT><shift>Aa", 'A', Join({START_A, V98, V98, V33, V65, V35, STOP}),
     "second SHIFT saves set B; by hand: 756 -> 35"},
    {"DoubleShiftRefusesLowerCaseA", "<SHIFT><SHIFT>a", 'A', "", "two SHIFTs make set A current"},
    {"LowerCaseStart", "AB", 'a', "", "start letters are upper case"},
    {"NulStart", "", '\0', "", "an empty start field"},
    {"OtherStart", "", 'D', "", "only A, B, C"},
    {"DoubleByteA", "\x82\xA0", 'A', "", "Shift_JIS hiragana a: bytes of 128 and more"},
    {"DoubleByteB", "\x82\xA0", 'B', "", "Shift_JIS hiragana a: bytes of 128 and more"},
    {"HalfWidthKatakanaB", "\xB1", 'B', "", "byte of 128 and more"},
};

TEST(EncodeCode128, EncodesTheCases)
{
    for (const auto &row : CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        EXPECT_EQ(EncodeCode128(row.data, row.start), row.expected);
    }
}

// Element string of a width list, bars first (bar w -> 2w - 1, space w -> 2w - 2).
std::string FromWidths(std::string_view widths)
{
    std::string out;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int w = widths[i] - '0';
        out += static_cast<char>('0' + (i % 2 == 0 ? 2 * w - 1 : 2 * w - 2));
    }
    return out;
}

// The pattern of a value as the written table gives it.
std::string PatternOf(int value)
{
    return FromWidths(VALUE_WIDTHS.at(static_cast<std::size_t>(value)));
}

// The start pattern as the written table gives it; empty for a start that is not A, B or C.
std::string StartPattern(char start)
{
    return start >= 'A' && start <= 'C' ? FromWidths(START_WIDTHS[static_cast<std::size_t>(start - 'A')]) : "";
}

// The value whose written pattern is pattern, or -1 when no row has it.
int ValueOf(std::string_view pattern)
{
    for (std::size_t value = 0; value < VALUE_WIDTHS.size(); ++value) {
        if (FromWidths(VALUE_WIDTHS[value]) == pattern) {
            return static_cast<int>(value);
        }
    }
    return -1;
}

// The encoder's pattern of a value, cut from a one-token symbol in set C: every value has an entry there.
std::string EncodedPatternOf(int value)
{
    std::string token;
    if (value < 100) {
        token = {'<', static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10), '>'};
    } else {
        token = value == 100 ? "<CODEB>" : value == 101 ? "<CODEA>" : "<FNC1>";
    }
    const std::string symbol = EncodeCode128(token, 'C');
    if (symbol.size() != 6u * 3 + 7) {
        ADD_FAILURE() << "symbol of value " << value << " is " << symbol.size() << " characters";
        return {};
    }
    return symbol.substr(6, 6);
}

// The encoder's start and stop patterns, cut from the empty symbol.
std::string EncodedStartPattern(char start)
{
    return EncodeCode128("", start).substr(0, 6);
}

std::string EncodedStop()
{
    const std::string symbol = EncodeCode128("", 'A');
    return symbol.size() < 12 ? "" : symbol.substr(12);
}

struct Widths
{
    int modules = 0;
    int barModules = 0;
    bool alternates = true; // bar, space, bar, ... from a bar
};

Widths ReadWidths(std::string_view pattern)
{
    Widths widths;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int digit = pattern[i] - '0';
        const bool isBar = digit % 2 == 1;
        widths.alternates = widths.alternates && digit >= 0 && digit <= 7 && isBar == (i % 2 == 0);
        widths.modules += digit / 2 + 1;
        widths.barModules += isBar ? digit / 2 + 1 : 0;
    }
    return widths;
}

// The rules every symbol character keeps: six elements from a bar, 11 modules, an even number of bar modules,
// no two alike; the stop has seven elements and 13 modules.
void ExpectWidthRules(const std::vector<std::string> &patterns, const std::string &stop)
{
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        SCOPED_TRACE("value " + std::to_string(i));
        const Widths widths = ReadWidths(patterns[i]);
        EXPECT_EQ(patterns[i].size(), 6u);
        EXPECT_TRUE(widths.alternates);
        EXPECT_EQ(widths.modules, 11);
        EXPECT_EQ(widths.barModules % 2, 0) << "bars of a symbol character take an even number of modules";
    }
    EXPECT_EQ(std::set<std::string>(patterns.begin(), patterns.end()).size(), 106u);

    const Widths stopWidths = ReadWidths(stop);
    EXPECT_EQ(stop.size(), 7u);
    EXPECT_TRUE(stopWidths.alternates);
    EXPECT_EQ(stopWidths.modules, 13);
}

TEST(Code128Patterns, EveryPatternFollowsTheWidthRules)
{
    std::vector<std::string> patterns;
    for (int value = 0; value <= 102; ++value) {
        patterns.push_back(EncodedPatternOf(value));
    }
    for (const char start : {'A', 'B', 'C'}) {
        patterns.push_back(EncodedStartPattern(start));
    }
    ExpectWidthRules(patterns, EncodedStop());
}

// The written table keeps the same rules, so a slip in copying a row shows here and not as an encoder fault.
TEST(Code128Patterns, WrittenTableFollowsTheWidthRules)
{
    std::vector<std::string> patterns;
    for (int value = 0; value <= 102; ++value) {
        patterns.push_back(PatternOf(value));
    }
    for (const char start : {'A', 'B', 'C'}) {
        patterns.push_back(StartPattern(start));
    }
    ExpectWidthRules(patterns, FromWidths(STOP_WIDTHS));
}

// Every symbol character the encoder writes against the written table: values 0 to 102 through set C, the three
// starts and the stop through empty symbols.
TEST(Code128Patterns, EveryValueHasItsWidths)
{
    for (int value = 0; value <= 102; ++value) {
        SCOPED_TRACE("value " + std::to_string(value));
        EXPECT_EQ(EncodedPatternOf(value), PatternOf(value)) << "widths " << VALUE_WIDTHS[value];
    }
    for (const char start : {'A', 'B', 'C'}) {
        SCOPED_TRACE(std::string("start ") + start);
        EXPECT_EQ(EncodedStartPattern(start), StartPattern(start));
    }
    EXPECT_EQ(EncodedStop(), FromWidths(STOP_WIDTHS));
}

// The whole symbol for one data value, with the check worked in the test.
std::string ExpectedOneValue(char start, int value)
{
    const int startValue = 103 + (start - 'A');
    return StartPattern(start) + PatternOf(value) + PatternOf((startValue + value) % 103) + std::string(STOP);
}

TEST(Code128Entries, SingleBytesSelectCodeMinus32)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string byte(1, static_cast<char>(code));
        const bool isEscape = code == '<' || code == '>';
        const bool inA = code >= 32 && code <= 95;
        const bool inB = code >= 32 && code <= 126;
        EXPECT_EQ(EncodeCode128(byte, 'A'), inA && !isEscape ? ExpectedOneValue('A', code - 32) : "");
        EXPECT_EQ(EncodeCode128(byte, 'B'), inB && !isEscape ? ExpectedOneValue('B', code - 32) : "");
        EXPECT_EQ(EncodeCode128(">" + byte, 'A'), inA ? ExpectedOneValue('A', code - 32) : "");
        EXPECT_EQ(EncodeCode128(">" + byte, 'B'), inB ? ExpectedOneValue('B', code - 32) : "");
        EXPECT_EQ(EncodeCode128(byte, 'C'), "");
    }
}

TEST(Code128Entries, ControlNamesAreSetAValues64To95)
{
    const std::string_view names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    int value = 64;
    for (const auto name : names) {
        SCOPED_TRACE(name);
        std::string lower(name);
        for (char &c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::string escaped = "<" + std::string(name) + ">";
        EXPECT_EQ(EncodeCode128(escaped, 'A'), ExpectedOneValue('A', value));
        EXPECT_EQ(EncodeCode128("<" + lower + ">", 'A'), ExpectedOneValue('A', value));
        EXPECT_EQ(EncodeCode128(escaped, 'B'), "");
        EXPECT_EQ(EncodeCode128(escaped, 'C'), "");
        ++value;
    }
}

TEST(Code128Entries, NamedEntriesPerCodeSet)
{
    struct Row
    {
        std::string_view name;
        int valueA, valueB, valueC; // -1: not an entry of that set
    };
    // A one-character name such as "1" is that character's entry.
    const Row rows[] = {
        {"DEL", -1, 95, -1},     {"FNC3", 96, 96, -1},    {"FNC2", 97, 97, -1},   {"SHIFT", 98, 98, -1},
        {"CODEC", 99, 99, -1},   {"CODEB", 100, -1, 100}, {"FNC4", 101, 100, -1}, {"CODEA", -1, 101, 101},
        {"FNC1", 102, 102, 102}, {"96", -1, -1, 96},      {"00", -1, -1, 0},      {"99", -1, -1, 99},
        {"123", -1, -1, -1},     {"SHIFTX", -1, -1, -1},  {"1", 17, 17, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string escaped = "<" + std::string(row.name) + ">";
        const std::pair<char, int> perSet[] = {{'A', row.valueA}, {'B', row.valueB}, {'C', row.valueC}};
        for (const auto &[start, value] : perSet) {
            SCOPED_TRACE(start);
            EXPECT_EQ(EncodeCode128(escaped, start), value < 0 ? "" : ExpectedOneValue(start, value));
        }
    }
}

TEST(Code128Entries, DigitPairsAreSetCValues)
{
    for (int value = 0; value < 100; ++value) {
        SCOPED_TRACE(value);
        const std::string pair = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        EXPECT_EQ(EncodeCode128("<" + pair + ">", 'C'), ExpectedOneValue('C', value));
        EXPECT_EQ(EncodeCode128(pair, 'C'), "");
    }
}

// Check value of data bytes in set B (value = code - 32), summed in 64 bits and reduced once at the end.
int CheckOfSetBText(std::string_view data)
{
    std::uint64_t sum = 104;
    std::uint64_t position = 0;
    for (const char c : data) {
        sum += static_cast<std::uint64_t>(c - 32) * ++position;
    }
    return static_cast<int>(sum % 103);
}

// The weighted sum of a long run of '~' (value 94) passes 2^31 - 1 from 6760 characters on; the check the encoder
// writes, read back through the written table, must still be the sum's remainder. A million of them pass 2^32 even
// with every weight taken modulo 103, so a sum kept in 32 bits and never reduced would come out wrong.
TEST(EncodeCode128, CheckStaysExactPastThirtyOneBits)
{
    for (const std::size_t count : {6760u, 6761u, 70000u, 1000000u}) {
        SCOPED_TRACE(count);
        const std::string data(count, '~');
        const std::uint64_t sum = 104 + 94ull * count * (count + 1) / 2;
        ASSERT_GT(sum, 2147483647ull);
        const int check = static_cast<int>(sum % 103);

        const std::string result = EncodeCode128(data, 'B');
        ASSERT_EQ(result.size(), 6 * (count + 2) + 7);
        EXPECT_EQ(ValueOf(std::string_view(result).substr(result.size() - 13, 6)), check);
        EXPECT_EQ(result.substr(result.size() - 7), STOP);

        std::string expected(START_B);
        for (std::size_t i = 0; i < count; ++i) {
            expected += V94;
        }
        expected += PatternOf(check);
        expected += STOP;
        EXPECT_TRUE(result == expected);
    }
}

TEST(EncodeCode128, EncodesAMegabyte)
{
    std::string data;
    const std::size_t count = 1 << 20;
    data.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char c = static_cast<char>(32 + i % 95);
        data += c == '<' || c == '>' ? 'x' : c;
    }
    const std::string result = EncodeCode128(data, 'B');
    ASSERT_EQ(result.size(), 6 * (count + 2) + 7);
    EXPECT_EQ(result.substr(result.size() - 13), PatternOf(CheckOfSetBText(data)) + std::string(STOP));
}

bool OnlyElementDigits(std::string_view symbol)
{
    return symbol.find_first_not_of("01234567") == std::string_view::npos;
}

// Random token sequences in set B that change no code set: every one encodes, one symbol character a token.
TEST(EncodeCode128, EveryTokenIsOneSymbolCharacter)
{
    struct Token
    {
        std::string text;
        int value;
    };
    std::vector<Token> tokens = {{"<<", 28},     {">>", 30},     {"><", 28},    {"<>>", 30},    {"<fnc1>", 102},
                                 {"<FNC3>", 96}, {"<Fnc2>", 97}, {"<del>", 95}, {"<FNC4>", 100}};
    for (int code = 32; code <= 126; ++code) {
        if (code != '<' && code != '>') {
            tokens.push_back({std::string(1, static_cast<char>(code)), code - 32});
        }
        tokens.push_back({">" + std::string(1, static_cast<char>(code)), code - 32});
    }
    std::mt19937 random(128);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 500; ++round) {
        const int n = length(random);
        std::string data;
        std::string expected(START_B);
        int sum = 104;
        for (int i = 1; i <= n; ++i) {
            const Token &token = tokens[pick(random)];
            data += token.text;
            expected += PatternOf(token.value);
            sum += token.value * i;
        }
        expected += PatternOf(sum % 103);
        expected += STOP;
        SCOPED_TRACE(data);
        const std::string result = EncodeCode128(data, 'B');
        EXPECT_EQ(result.size(), 6u * (n + 2) + 7);
        EXPECT_TRUE(OnlyElementDigits(result));
        EXPECT_EQ(result, expected);
    }
}

// Random bytes weighted towards the escape language: a result is refused or a well-formed symbol.
TEST(EncodeCode128, AnyDataGivesEmptyOrAWellFormedSymbol)
{
    const std::string_view pieces[] = {"<",
                                       ">",
                                       "<<",
                                       ">>",
                                       "A",
                                       "a",
                                       "1",
                                       "2",
                                       "~",
                                       "`",
                                       "SHIFT",
                                       "CODE",
                                       "FNC1",
                                       "NUL",
                                       "DEL",
                                       "\x82",
                                       "\xA0",
                                       "\x7F",
                                       std::string_view("\0", 1)};
    std::mt19937 random(15417);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    int encoded = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string data;
        for (int n = length(random); n > 0; --n) {
            data += pieces[pick(random)];
        }
        for (const char start : {'A', 'B', 'C', 'a', '\0'}) {
            SCOPED_TRACE(data);
            SCOPED_TRACE(start);
            const std::string result = EncodeCode128(data, start);
            if (result.empty()) {
                continue;
            }
            ++encoded;
            EXPECT_TRUE(start == 'A' || start == 'B' || start == 'C');
            EXPECT_TRUE(OnlyElementDigits(result));
            EXPECT_EQ((result.size() - 7) % 6, 0u);
            EXPECT_GE(result.size(), 6u * 2 + 7);
            EXPECT_LE(result.size(), 6 * (data.size() + 2) + 7);
            EXPECT_EQ(result.substr(0, 6), StartPattern(start));
            EXPECT_EQ(result.substr(result.size() - 7), STOP);
        }
    }
    EXPECT_GT(encoded, 100);
}

// The characters printed under a symbol: what the escape language stands for, read in the code sets it selects.
TEST(Code128Characters, WhatTheSymbolCarries)
{
    const struct
    {
        const char *name;
        std::string_view data;
        char start;
        std::string_view expected;
    } rows[] = {
        {"function character left out", "Barcode <FNC1>128", 'B', "Barcode 128"},
        {"digit pairs of set C", "<12><34>", 'C', "1234"},
        {"code-set changes left out", "<CODEC><12><CODEB>x", 'B', "12x"},
        {"control character of set A", "A<CR>B", 'A', "A\rB"},
        {"SHIFT reads one character in set B", "AB<SHIFT>c", 'A', "ABc"},
        {"escaped angle brackets", "<<>>", 'B', "<>"},
        {"DEL of set B", "<DEL>", 'B', "\x7f"},
        {"refused: lower case in set A", "a", 'A', ""},
        {"refused: no such start", "A", 'Z', ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(barcode::Code128Characters(row.data, row.start), row.expected);
    }
}

} // namespace
