// Code 128: the escape language of the data text, the three code sets and the modulo-103 check character.
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace barcode {
namespace {

enum class CodeSet { A, B, C };

// Code 128 symbol characters by value, ISO/IEC 15417 Table 1, written as element strings: bar widths 1 to 4 are
// the digits 1/3/5/7, space widths 1 to 4 the digits 0/2/4/6. Six elements, 11 modules, an even number of bar
// modules each.
constexpr std::array<std::string_view, 103> PATTERNS = {
    "303232", "323032", "323230", "121234", "121432", // 0
    "141232", "123214", "123412", "143212", "321214", // 5
    "321412", "341212", "103252", "123052", "123250", // 10
    "105232", "125032", "125230", "325210", "321052", // 15
    "321250", "305212", "325012", "503050", "501232", // 20
    "521032", "521230", "503212", "523012", "523210", // 25
    "303034", "303430", "343030", "101434", "141034", // 30
    "141430", "103414", "143014", "143410", "301414", // 35
    "341014", "341410", "103054", "103450", "143050", // 40
    "105034", "105430", "145030", "505030", "301450", // 45
    "341050", "305014", "305410", "305050", "501034", // 50
    "501430", "541030", "503014", "503410", "543010", // 55
    "507010", "321610", "741010", "101236", "101632", // 60
    "121036", "121630", "161032", "161230", "103216", // 65
    "103612", "123016", "123610", "163012", "163210", // 70
    "361210", "321016", "705010", "361012", "147010", // 75
    "101272", "121072", "121270", "107212", "127012", // 80
    "127210", "701212", "721012", "721210", "303070", // 85
    "307030", "703030", "101074", "101470", "141070", // 90
    "107014", "107410", "701014", "701410", "105070", // 95
    "107050", "501070", "701050",                     // 100
};

// The patterns eight bytes apart, so that writing a symbol character is one eight-byte copy from a place its value
// gives: the two bytes past its six are written over by the character after it, the check character or the stop.
constexpr std::size_t FLAT_STRIDE = 8;
constexpr std::array<char, PATTERNS.size() *FLAT_STRIDE> FLAT_PATTERNS = [] {
    std::array<char, PATTERNS.size() * FLAT_STRIDE> flat{};
    for (std::size_t value = 0; value < PATTERNS.size(); ++value) {
        for (std::size_t i = 0; i < PATTERNS[value].size(); ++i) {
            flat[value * FLAT_STRIDE + i] = PATTERNS[value][i];
        }
    }
    return flat;
}();

// Start A, B and C (values 103, 104, 105), ISO/IEC 15417 Table 1.
constexpr std::array<std::string_view, 3> START_PATTERNS = {"301612", "301216", "301252"};
constexpr int START_A_VALUE = 103;

// The stop character ends with the two-module termination bar, 13 modules in all.
constexpr std::string_view STOP_PATTERN = "3450103";

constexpr int CHECK_MODULUS = 103;

// Set A names of the control characters 0 to 31, values 64 to 95.
constexpr int FIRST_CONTROL_VALUE = 64;
constexpr std::array<std::string_view, 32> CONTROL_NAMES = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", // 64
    "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",  // 72
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", // 80
    "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  // 88
};

// Set B name of value 95.
constexpr int DEL_VALUE = 95;
constexpr std::string_view DEL_NAME = "DEL";

// Function characters and code-set changes, values 96 to 102, columns set A, set B, set C (ISO/IEC 15417
// Table 1). Set C's 96 to 99 are its digit pairs, listed so the rows read as in the standard.
constexpr int FIRST_FUNCTION_VALUE = 96;
constexpr std::array<std::array<std::string_view, 3>, 7> FUNCTION_ENTRIES = {{
    {"FNC3", "FNC3", "96"},     // 96
    {"FNC2", "FNC2", "97"},     // 97
    {"SHIFT", "SHIFT", "98"},   // 98
    {"CODEC", "CODEC", "99"},   // 99
    {"CODEB", "FNC4", "CODEB"}, // 100
    {"FNC4", "CODEA", "CODEA"}, // 101
    {"FNC1", "FNC1", "FNC1"},   // 102
}};

// FNC1 has the same value in every set.
constexpr int FNC1_VALUE = 102;
static_assert(FUNCTION_ENTRIES[FNC1_VALUE - FIRST_FUNCTION_VALUE][0] == "FNC1" &&
              FUNCTION_ENTRIES[FNC1_VALUE - FIRST_FUNCTION_VALUE][1] == "FNC1" &&
              FUNCTION_ENTRIES[FNC1_VALUE - FIRST_FUNCTION_VALUE][2] == "FNC1");

static_assert(FIRST_CONTROL_VALUE + CONTROL_NAMES.size() == FIRST_FUNCTION_VALUE);
static_assert(FIRST_FUNCTION_VALUE + FUNCTION_ENTRIES.size() == PATTERNS.size());
static_assert(START_A_VALUE == PATTERNS.size());

constexpr std::size_t CHARACTER_LENGTH = 6;
static_assert(AllOfLength(PATTERNS, CHARACTER_LENGTH) && AllOfLength(START_PATTERNS, CHARACTER_LENGTH));

// Bars are the odd digits; a bar of w modules is 2w - 1, a space 2w - 2.
constexpr bool IsSymbolCharacterPattern(std::string_view pattern)
{
    int modules = 0;
    int barModules = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int digit = pattern[i] - '0';
        const bool isBar = digit % 2 == 1;
        if (digit < 0 || digit > 7 || isBar != (i % 2 == 0)) {
            return false;
        }
        modules += digit / 2 + 1;
        barModules += isBar ? digit / 2 + 1 : 0;
    }
    return pattern.size() == 6 && modules == 11 && barModules % 2 == 0;
}

constexpr bool AllSymbolCharacterPatterns()
{
    for (const auto pattern : PATTERNS) {
        if (!IsSymbolCharacterPattern(pattern)) {
            return false;
        }
    }
    for (const auto pattern : START_PATTERNS) {
        if (!IsSymbolCharacterPattern(pattern)) {
            return false;
        }
    }
    return true;
}
static_assert(AllSymbolCharacterPatterns(), "a Code 128 pattern breaks the width or parity rule");

// Sets A and B hold the characters 32 and up as value = code - 32; set C holds the digit pairs "00" to "99".
int FindCharacterValue(CodeSet codeSet, std::string_view token)
{
    if (codeSet == CodeSet::C) {
        const bool isPair =
            token.size() == 2 && token[0] >= '0' && token[0] <= '9' && token[1] >= '0' && token[1] <= '9';
        return isPair ? (token[0] - '0') * 10 + (token[1] - '0') : -1;
    }
    if (token.size() != 1) {
        return -1;
    }
    const int value = static_cast<unsigned char>(token[0]) - 32;
    const int lastValue = codeSet == CodeSet::A ? FIRST_CONTROL_VALUE - 1 : DEL_VALUE - 1;
    return value >= 0 && value <= lastValue ? value : -1;
}

// The names between the characters and the function characters: control names in set A, "DEL" in set B.
int FindControlValue(CodeSet codeSet, std::string_view token)
{
    if (codeSet == CodeSet::B) {
        return token == DEL_NAME ? DEL_VALUE : -1;
    }
    if (codeSet == CodeSet::A) {
        for (std::size_t i = 0; i < CONTROL_NAMES.size(); ++i) {
            if (CONTROL_NAMES[i] == token) {
                return FIRST_CONTROL_VALUE + static_cast<int>(i);
            }
        }
    }
    return -1;
}

int FindFunctionValue(CodeSet codeSet, std::string_view token)
{
    const auto column = static_cast<std::size_t>(codeSet);
    for (std::size_t i = 0; i < FUNCTION_ENTRIES.size(); ++i) {
        if (FUNCTION_ENTRIES[i][column] == token) {
            return FIRST_FUNCTION_VALUE + static_cast<int>(i);
        }
    }
    return -1;
}

// The value whose entry in codeSet's column equals token exactly, searched from value 0 upward; -1 if none.
int FindCode128Value(CodeSet codeSet, std::string_view token)
{
    for (const auto find : {FindCharacterValue, FindControlValue, FindFunctionValue}) {
        if (const int value = find(codeSet, token); value >= 0) {
            return value;
        }
    }
    return -1;
}

// One token of the data text. An empty text matches no entry, so it refuses the input.
struct Token
{
    std::string_view text;
    std::size_t consumed;
};

// Only a to z change case: the other bytes of a name, Shift_JIS ones included, are compared as they are.
char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A name takes the byte after "<" whatever it is, then runs to the next ">" or to the end of the data text.
// upper holds the upper-cased name until the next token is read.
Token ReadName(std::string_view data, std::size_t open, std::string &upper)
{
    const std::size_t first = open + 1;
    const std::size_t close = data.find('>', first + 1);
    const std::size_t end = close == std::string_view::npos ? data.size() : close;
    upper.assign(data.substr(first, end - first));
    for (char &c : upper) {
        c = UpperAscii(c);
    }
    const std::size_t consumed = (close == std::string_view::npos ? end : end + 1) - open;
    return {upper, consumed};
}

// Reads the token that starts at data[pos], pos < data.size().
Token ReadToken(std::string_view data, std::size_t pos, std::string &upper)
{
    const char c = data[pos];
    const bool isEscape = c == '<' || c == '>';
    if (isEscape && pos + 1 == data.size()) {
        return {{}, 1};
    }
    if (c == '<' && data[pos + 1] == '<') {
        return {data.substr(pos, 1), 2};
    }
    if (c == '<') {
        return ReadName(data, pos, upper);
    }
    if (c == '>') {
        return {data.substr(pos + 1, 1), 2};
    }
    return {data.substr(pos, 1), 1};
}

struct CodeSets
{
    CodeSet current;
    std::optional<CodeSet> saved; // set by "SHIFT" for the one token that follows it
};

// A code-set change right after "SHIFT" keeps the saved set for one more token.
CodeSets NextCodeSets(CodeSets sets, std::string_view token)
{
    if (token == "SHIFT") {
        return {sets.current == CodeSet::A ? CodeSet::B : CodeSet::A, sets.current};
    }
    if (token == "CODEA") {
        return {CodeSet::A, sets.saved};
    }
    if (token == "CODEB") {
        return {CodeSet::B, sets.saved};
    }
    if (token == "CODEC") {
        return {CodeSet::C, sets.saved};
    }
    return {sets.saved.value_or(sets.current), std::nullopt};
}

std::optional<CodeSet> StartCodeSet(char start)
{
    switch (start) {
    case 'A':
        return CodeSet::A;
    case 'B':
        return CodeSet::B;
    case 'C':
        return CodeSet::C;
    default:
        return std::nullopt;
    }
}

// The value whose pattern this is, or -1.
int ValueOfPattern(std::string_view pattern)
{
    for (std::size_t value = 0; value < PATTERNS.size(); ++value) {
        if (PATTERNS[value] == pattern) {
            return static_cast<int>(value);
        }
    }
    return -1;
}

// The character value stands for in codeSet, appended to text. Set C's values from 100 and every set's function
// characters and code-set changes stand for no character.
void AppendCharacter(std::string &text, int value, CodeSet codeSet)
{
    constexpr int PAIR_COUNT = 100;
    if (codeSet == CodeSet::C) {
        if (value < PAIR_COUNT) {
            text += static_cast<char>('0' + value / 10);
            text += static_cast<char>('0' + value % 10);
        }
        return;
    }
    if (value >= FIRST_FUNCTION_VALUE) {
        return;
    }
    const bool isControl = codeSet == CodeSet::A && value >= FIRST_CONTROL_VALUE;
    text += static_cast<char>(isControl ? value - FIRST_CONTROL_VALUE : value + 32);
}

// The tokens most data texts are made of, read without the general reader: a character that stands for itself in
// set A or B, a digit pair "<12>" in set C, "<FNC1>" in any set and the code-set changes "<CODEA>", "<CODEB>" and
// "<CODEC>" written in capitals. Each gives the value ReadToken and FindCode128Value give it and the set it changes
// to, if any; consumed is 0 for every other token, which the general reader then reads, refusing it where it is no
// symbol character.
struct CommonToken
{
    int value;
    std::size_t consumed;
    std::optional<CodeSet> change;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsPair(std::string_view data, std::size_t pos)
{
    return data.size() - pos >= 4 && data[pos] == '<' && IsDigit(data[pos + 1]) && IsDigit(data[pos + 2]) &&
           data[pos + 3] == '>';
}

int PairValue(std::string_view data, std::size_t pos)
{
    return (data[pos + 1] - '0') * 10 + (data[pos + 2] - '0');
}

// The value of the digit pair "<12>" at pos, or -1 for anything else: the four bytes read as one number and held
// to the pattern at once on a little-endian machine, one by one on any other.
[[gnu::always_inline]] inline int PairAt(std::string_view data, std::size_t pos)
{
    if (data.size() - pos < 4) {
        return -1;
    }
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t word = 0;
        std::memcpy(&word, data.data() + pos, 4);
        // '<' and '>' around two bytes that, less '0', are 0 to 9: no byte of the difference or of the difference
        // plus 118 has its high bit set, and a byte below '0', which borrows, sets its own.
        const std::uint32_t digits = word - 0x00303000U;
        const std::uint32_t unframed = (word & 0xFF0000FFU) ^ 0x3E00003CU;
        if ((unframed | ((digits | (digits + 0x00767600U)) & 0x00808000U)) != 0) {
            return -1;
        }
        return static_cast<int>(((digits >> 8) & 0xFF) * 10 + ((digits >> 16) & 0xFF));
    } else {
        return IsPair(data, pos) ? PairValue(data, pos) : -1;
    }
}

// The value of each byte that stands for itself in set A and in set B, its code less 32, or -1 for '<' and '>',
// which start escapes, and for the bytes the set does not hold.
constexpr std::array<std::array<std::int8_t, 256>, 2> PLAIN_VALUES = [] {
    std::array<std::array<std::int8_t, 256>, 2> values{};
    for (std::size_t set = 0; set < 2; ++set) {
        const int last = set == 0 ? FIRST_CONTROL_VALUE - 1 : DEL_VALUE - 1;
        for (int byte = 0; byte < 256; ++byte) {
            const int value = byte - 32;
            const bool plain = byte != '<' && byte != '>' && value >= 0 && value <= last;
            values[set][static_cast<std::size_t>(byte)] = static_cast<std::int8_t>(plain ? value : -1);
        }
    }
    return values;
}();

// The values of "CODEA", "CODEB" and "CODEC" in each set's column of FUNCTION_ENTRIES, -1 where the column has none,
// as FindFunctionValue finds them.
constexpr std::array<std::array<int, 3>, 3> CODE_VALUES = [] {
    constexpr std::array<std::string_view, 3> NAMES = {"CODEA", "CODEB", "CODEC"};
    std::array<std::array<int, 3>, 3> values{};
    for (std::size_t column = 0; column < 3; ++column) {
        for (std::size_t to = 0; to < 3; ++to) {
            values[column][to] = -1;
            for (std::size_t i = 0; i < FUNCTION_ENTRIES.size() && values[column][to] < 0; ++i) {
                if (FUNCTION_ENTRIES[i][column] == NAMES[to]) {
                    values[column][to] = FIRST_FUNCTION_VALUE + static_cast<int>(i);
                }
            }
        }
    }
    return values;
}();

CommonToken ReadCommonToken(std::string_view data, std::size_t pos, CodeSet codeSet)
{
    const char c = data[pos];
    if (c != '<' && c != '>') {
        // Sets A and B hold the characters from 32 on as their code less 32, A up to 95 and B up to 126.
        const int value = static_cast<unsigned char>(c) - 32;
        const int last = codeSet == CodeSet::A ? FIRST_CONTROL_VALUE - 1 : DEL_VALUE - 1;
        return {value, codeSet != CodeSet::C && value >= 0 && value <= last ? std::size_t{1} : 0, std::nullopt};
    }
    if (codeSet == CodeSet::C && IsPair(data, pos)) {
        return {PairValue(data, pos), 4, std::nullopt};
    }
    constexpr std::string_view FNC1_TOKEN = "<FNC1>";
    if (data.substr(pos, FNC1_TOKEN.size()) == FNC1_TOKEN) {
        return {FNC1_VALUE, FNC1_TOKEN.size(), std::nullopt};
    }
    // "<CODEA>" to "<CODEC>": a function character of the set's column, where the set has it.
    constexpr std::string_view CODE = "<CODE";
    if (data.size() - pos >= CODE.size() + 2 && data.substr(pos, CODE.size()) == CODE &&
        data[pos + CODE.size() + 1] == '>') {
        const char letter = data[pos + CODE.size()];
        if (letter >= 'A' && letter <= 'C') {
            const auto to = static_cast<std::size_t>(letter - 'A');
            const int value = CODE_VALUES[static_cast<std::size_t>(codeSet)][to];
            if (value >= 0) {
                return {value, CODE.size() + 2, static_cast<CodeSet>(to)};
            }
        }
    }
    return {0, 0, std::nullopt};
}

// Code 128 check sum: each value weighed by its position. The weights are not reduced mod 103, nor is the sum
// until it nears its type's limit, which a product of a value and a position of a data text under 2^50 tokens never
// passes: the remainder at the end is that of the sum reduced at every step.
class CheckSum
{
public:
    explicit CheckSum(int start) : sum_(static_cast<std::uint64_t>(start)) {}

    void Add(int value)
    {
        sum_ += static_cast<std::uint64_t>(value) * ++position_;
        if (sum_ >= REDUCE_AT) {
            sum_ %= CHECK_MODULUS;
            position_ %= CHECK_MODULUS;
        }
    }

    int Value() const { return static_cast<int>(sum_ % CHECK_MODULUS); }

private:
    static constexpr std::uint64_t REDUCE_AT = std::uint64_t{1} << 62;
    std::uint64_t sum_;
    std::uint64_t position_ = 0;
};

} // namespace

std::string EncodeCode128(std::string_view data, char start)
{
    const std::optional<CodeSet> startSet = StartCodeSet(start);
    if (!startSet) {
        return {};
    }
    const auto startIndex = static_cast<std::size_t>(*startSet);
    // Every token takes at least one byte of the data text, so the longest possible symbol is known before
    // reading: a short one is written in room of its own and copied out once, its length then known; a longer one
    // into a string sized for it, cut to what was written.
    constexpr std::size_t SHORT_DATA = 200;
    constexpr std::size_t SHORT_ROOM = CHARACTER_LENGTH * (SHORT_DATA + 2) + STOP_PATTERN.size();
    std::array<char, SHORT_ROOM> room;
    std::string out;
    if (data.size() > SHORT_DATA) {
        out.assign(CHARACTER_LENGTH * (data.size() + 2) + STOP_PATTERN.size(), '0');
    }
    char *const begin = data.size() > SHORT_DATA ? out.data() : room.data();
    char *end = PutPattern<CHARACTER_LENGTH>(begin, START_PATTERNS[startIndex]);
    CheckSum sum((START_A_VALUE + static_cast<int>(startIndex)) % CHECK_MODULUS);
    CodeSets sets{*startSet, std::nullopt};
    std::string upperName;
    // The string has room for two bytes past the last symbol character, where the check character and the stop
    // follow, so each is one eight-byte copy.
    const auto put = [&](int value) {
        sum.Add(value);
        std::memcpy(end, FLAT_PATTERNS.data() + static_cast<std::size_t>(value) * FLAT_STRIDE, FLAT_STRIDE);
        end += CHARACTER_LENGTH;
    };
    for (std::size_t pos = 0; pos < data.size();) {
        // Outside a SHIFT, the digit pairs of set C one after another, or the characters of set A or B that stand
        // for themselves.
        if (!sets.saved) {
            if (sets.current == CodeSet::C) {
                // Two pairs at a time while there are, then one.
                if constexpr (std::endian::native == std::endian::little) {
                    while (data.size() - pos >= 8) {
                        std::uint64_t word = 0;
                        std::memcpy(&word, data.data() + pos, 8);
                        const std::uint64_t digits = word - 0x0030300000303000U;
                        const std::uint64_t unframed = (word & 0xFF0000FFFF0000FFU) ^ 0x3E00003C3E00003CU;
                        if ((unframed | ((digits | (digits + 0x0076760000767600U)) & 0x0080800000808000U)) != 0) {
                            break;
                        }
                        put(static_cast<int>(((digits >> 8) & 0xFF) * 10 + ((digits >> 16) & 0xFF)));
                        put(static_cast<int>(((digits >> 40) & 0xFF) * 10 + ((digits >> 48) & 0xFF)));
                        pos += 8;
                    }
                }
                for (int value = PairAt(data, pos); value >= 0; value = PairAt(data, pos)) {
                    put(value);
                    pos += 4;
                }
            } else {
                const std::array<std::int8_t, 256> &values = PLAIN_VALUES[sets.current == CodeSet::A ? 0 : 1];
                for (; pos < data.size(); ++pos) {
                    const int value = values[static_cast<unsigned char>(data[pos])];
                    if (value < 0) {
                        break;
                    }
                    put(value);
                }
            }
            if (pos == data.size()) {
                break;
            }
        }
        if (const CommonToken common = ReadCommonToken(data, pos, sets.current); common.consumed != 0) {
            put(common.value);
            pos += common.consumed;
            // A code-set change right after SHIFT keeps the saved set for one more token, as NextCodeSets has it.
            if (common.change) {
                sets.current = *common.change;
            } else if (sets.saved) {
                sets = {*sets.saved, std::nullopt};
            }
            continue;
        }
        const Token token = ReadToken(data, pos, upperName);
        const int value = FindCode128Value(sets.current, token.text);
        if (value < 0) {
            return {};
        }
        put(value);
        sets = NextCodeSets(sets, token.text);
        pos += token.consumed;
    }
    end = PutPattern<CHARACTER_LENGTH>(end, PATTERNS[sum.Value()]);
    end = PutPattern<STOP_PATTERN.size()>(end, STOP_PATTERN);
    if (data.size() > SHORT_DATA) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return out;
    }
    return std::string(room.data(), end);
}

// Read back from the symbol the encoder wrote, as a scanner reads it, rather than from the escape language a second
// time: the encoder's loop stays the only reader of data texts. A code-set change lasts; SHIFT reads the one
// character after it in the other of sets A and B.
std::string Code128Characters(std::string_view data, char start)
{
    const std::string elements = EncodeCode128(data, start);
    if (elements.empty()) {
        return {};
    }
    CodeSet set = *StartCodeSet(start);
    bool shifted = false;
    std::string text;
    // The data's symbol characters lie between the start character and the check character.
    const std::size_t dataEnd = elements.size() - STOP_PATTERN.size() - CHARACTER_LENGTH;
    for (std::size_t at = CHARACTER_LENGTH; at < dataEnd; at += CHARACTER_LENGTH) {
        const int value = ValueOfPattern(std::string_view(elements).substr(at, CHARACTER_LENGTH));
        const CodeSet readIn = !shifted ? set : set == CodeSet::A ? CodeSet::B : CodeSet::A;
        shifted = false;
        if (value < FIRST_FUNCTION_VALUE || readIn == CodeSet::C) {
            AppendCharacter(text, value, readIn);
        }
        if (value < FIRST_FUNCTION_VALUE) {
            continue;
        }
        const std::string_view name = FUNCTION_ENTRIES[value - FIRST_FUNCTION_VALUE][static_cast<std::size_t>(readIn)];
        if (name == "SHIFT") {
            shifted = true;
        } else if (name == "CODEA" || name == "CODEB" || name == "CODEC") {
            set = name == "CODEA" ? CodeSet::A : name == "CODEB" ? CodeSet::B : CodeSet::C;
        }
    }
    return text;
}

} // namespace barcode
