// The Japanese postal customer barcode: start, 20 data positions at most, a modulo-19 check character, stop.
// Every symbol character is three bars, each followed by a one-position gap, in the four-state reading.
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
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

constexpr std::size_t PATTERN_LENGTH = 6;
static_assert(AllOfLength(DIGIT_PATTERNS, PATTERN_LENGTH) && AllOfLength(CONTROL_PATTERNS, PATTERN_LENGTH));
static_assert(START.size() == PATTERN_LENGTH && STOP.size() == PATTERN_LENGTH);

// Every symbol character by its value, 0 to 18.
constexpr std::string_view PatternOf(int value)
{
    return value < CC1 ? DIGIT_PATTERNS[value] : CONTROL_PATTERNS[value - CC1];
}

// What one byte of the data text writes: the elements of its symbol characters, how many there are and the sum of
// their values. A letter is two, a control code naming its group of ten and a digit naming it within the group;
// bytes without a symbol character (lower case, other signs, control bytes, 128 and above) write nothing.
struct ByteCharacters
{
    std::array<char, 2 * PATTERN_LENGTH> elements{};
    int count = 0;
    int sum = 0;
};

constexpr ByteCharacters CharactersOf(std::initializer_list<int> values)
{
    ByteCharacters characters;
    for (const int value : values) {
        const std::string_view pattern = PatternOf(value);
        for (std::size_t i = 0; i < PATTERN_LENGTH; ++i) {
            characters.elements[PATTERN_LENGTH * static_cast<std::size_t>(characters.count) + i] = pattern[i];
        }
        ++characters.count;
        characters.sum += value;
    }
    return characters;
}

constexpr ByteCharacters CharactersOf(char c)
{
    if (c >= '0' && c <= '9') {
        return CharactersOf({c - '0'});
    }
    if (c == '-') {
        return CharactersOf({HYPHEN});
    }
    if (c == ' ') {
        return CharactersOf({CC4});
    }
    if (c >= 'A' && c <= 'Z') {
        return CharactersOf({CC1 + (c - 'A') / 10, (c - 'A') % 10});
    }
    return {};
}

// Every byte's characters worked out once, so that reading a byte is one look-up and one copy.
constexpr std::array<ByteCharacters, 256> CharactersOfEveryByte()
{
    std::array<ByteCharacters, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = CharactersOf(static_cast<char>(byte));
    }
    return table;
}
constexpr std::array<ByteCharacters, 256> BYTE_CHARACTERS = CharactersOfEveryByte();
constexpr ByteCharacters BLANK = CharactersOf({CC4});

// The symbol as it grows, written in place: the next element, the sum of the data values for the check character,
// positions used.
class Symbol
{
public:
    explicit Symbol(char *out) : out_(PutPattern<PATTERN_LENGTH>(out, START)) {}

    int count() const { return count_; }

    // With a single position left a letter no longer fits, and a blank stands in its place.
    void PutByte(char c)
    {
        const ByteCharacters &byte = BYTE_CHARACTERS[static_cast<unsigned char>(c)];
        Put(byte.count == 2 && count_ + 2 > DATA_POSITIONS ? BLANK : byte);
    }

    // The check character and the stop; the place after them.
    char *Finish()
    {
        out_ = PutPattern<PATTERN_LENGTH>(out_, PatternOf(CheckValue()));
        return PutPattern<PATTERN_LENGTH>(out_, STOP);
    }

private:
    // Always the width of two characters, whatever the byte writes: what lies beyond its own characters is written
    // over by the next byte or by the check character and stop, two characters themselves, which also leave the room
    // for it at the end of the longest symbol.
    void Put(const ByteCharacters &characters)
    {
        std::memcpy(out_, characters.elements.data(), characters.elements.size());
        out_ += PATTERN_LENGTH * static_cast<std::size_t>(characters.count);
        sum_ += characters.sum;
        count_ += characters.count;
    }

    int CheckValue() const
    {
        const int remainder = sum_ % CHECK_MODULUS;
        return remainder == 0 ? 0 : CHECK_MODULUS - remainder;
    }

    char *out_;
    int sum_ = 0;
    int count_ = 0;
};

} // namespace

std::string EncodeCustomer(std::string_view data)
{
    // Sized once for the longest symbol, written in place and cut to what was written.
    std::string result(FULL_LENGTH, '0');
    Symbol symbol(result.data());
    // A skipped byte still counts as read, so fewer than 20 positions may be written.
    for (std::size_t i = 0; i < BYTES_READ && symbol.count() < DATA_POSITIONS; ++i) {
        symbol.PutByte(i < data.size() ? data[i] : PAD);
    }
    result.resize(static_cast<std::size_t>(symbol.Finish() - result.data()));
    return result;
}

} // namespace barcode
