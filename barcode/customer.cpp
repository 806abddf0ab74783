// The Japanese postal customer barcode: start, 20 data positions at most, a modulo-19 check character, stop.
// Every symbol character is three bars, each followed by a one-position gap, in the four-state reading.
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace barcode {
namespace {

// The digits 0 to 9 and the hyphen (value 10): "7" long bar, "6" up, "3" down, "2" timing bar, "0" gap.
constexpr std::array<std::string_view, 11> DIGIT_PATTERNS = {
    "702020", // 0
    "707020", // 1
    "703060", // 2
    "307060", // 3
    "706030", // 4
    "702070", // 5
    "306070", // 6
    "607030", // 7
    "603070", // 8
    "207070", // 9
    "207020", // 10 hyphen
};

// The control codes CC1 to CC8 (values 11 to 18). CC1 to CC3 open a letter, CC4 is the blank, CC5 to CC8
// only ever serve as the check character.
constexpr std::array<std::string_view, 8> CONTROL_PATTERNS = {
    "306020", // CC1
    "302060", // CC2
    "603020", // CC3
    "203060", // CC4
    "602030", // CC5
    "206030", // CC6
    "202070", // CC7
    "707070", // CC8
};

constexpr std::string_view START = "007030";
constexpr std::string_view STOP = "307000";

constexpr int HYPHEN = 10;
constexpr int CC1 = 11;
constexpr int CC4 = 14;
constexpr int CHECK_MODULUS = 19;
static_assert(DIGIT_PATTERNS.size() == CC1 && CC1 + CONTROL_PATTERNS.size() == CHECK_MODULUS);

constexpr int DATA_POSITIONS = 20;
constexpr std::size_t BYTES_READ = 20;
// Start, 20 data positions, check character and stop, six digits each.
constexpr std::size_t FULL_LENGTH = 6 * (DATA_POSITIONS + 3);
// The window pads the text with blanks; a shorter text reads as if it had been padded.
constexpr char PAD = ' ';

std::string_view PatternOf(int value)
{
    return value < CC1 ? DIGIT_PATTERNS[value] : CONTROL_PATTERNS[value - CC1];
}

constexpr std::size_t PATTERN_LENGTH = 6;
static_assert(AllOfLength(DIGIT_PATTERNS, PATTERN_LENGTH) && AllOfLength(CONTROL_PATTERNS, PATTERN_LENGTH));
static_assert(START.size() == PATTERN_LENGTH && STOP.size() == PATTERN_LENGTH);

// The symbol as it grows: its elements, the sum of the data values for the check character, positions used.
// The elements are built in a buffer of the longest symbol's size, so the result is allocated once, at its length.
struct Symbol
{
    std::array<char, FULL_LENGTH> elements;
    std::size_t length = 0;
    int sum = 0;
    int count = 0;

    Symbol() { Append(START); }

    void Append(std::string_view pattern)
    {
        PutPattern<PATTERN_LENGTH>(elements.data() + length, pattern);
        length += PATTERN_LENGTH;
    }

    void Put(int value)
    {
        Append(PatternOf(value));
        sum += value;
        ++count;
    }
};

// A letter is a control code naming its group of ten and a digit naming it within the group. With a single
// position left it no longer fits, and a blank stands in its place.
void PutLetter(Symbol &symbol, int offset)
{
    if (symbol.count + 2 > DATA_POSITIONS) {
        symbol.Put(CC4);
        return;
    }
    symbol.Put(CC1 + offset / 10);
    symbol.Put(offset % 10);
}

// Bytes without a symbol character (lower case, other signs, control bytes, 128 and above) write nothing.
void PutByte(Symbol &symbol, char c)
{
    if (c >= '0' && c <= '9') {
        symbol.Put(c - '0');
    } else if (c == '-') {
        symbol.Put(HYPHEN);
    } else if (c == ' ') {
        symbol.Put(CC4);
    } else if (c >= 'A' && c <= 'Z') {
        PutLetter(symbol, c - 'A');
    }
}

int CheckValue(int sum)
{
    const int remainder = sum % CHECK_MODULUS;
    return remainder == 0 ? 0 : CHECK_MODULUS - remainder;
}

} // namespace

std::string EncodeCustomer(std::string_view data)
{
    Symbol symbol;
    // A skipped byte still counts as read, so fewer than 20 positions may be written.
    for (std::size_t i = 0; i < BYTES_READ && symbol.count < DATA_POSITIONS; ++i) {
        PutByte(symbol, i < data.size() ? data[i] : PAD);
    }
    symbol.Append(PatternOf(CheckValue(symbol.sum)));
    symbol.Append(STOP);
    return std::string(symbol.elements.data(), symbol.length);
}

} // namespace barcode
