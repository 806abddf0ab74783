// Interleaved 2 of 5: digits in pairs, the first of each pair in bars and the second in the spaces between them.
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace barcode {
namespace {

// The table rows follow the digits in this order.
constexpr std::string_view DIGITS = "0123456789";

// Interleaved 2 of 5 character table of ISO/IEC 16390, each digit's five elements (two of them wide) held twice:
// once as bars (narrow "1", wide "3") and once as spaces (narrow "0", wide "2").
constexpr std::array<std::string_view, 10> BARS = {
    "11331", // 0
    "31113", // 1
    "13113", // 2
    "33111", // 3
    "11313", // 4
    "31311", // 5
    "13311", // 6
    "11133", // 7
    "31131", // 8
    "13131", // 9
};
constexpr std::array<std::string_view, 10> SPACES = {
    "00220", // 0
    "20002", // 1
    "02002", // 2
    "22000", // 3
    "00202", // 4
    "20200", // 5
    "02200", // 6
    "00022", // 7
    "20020", // 8
    "02020", // 9
};
static_assert(BARS.size() == DIGITS.size());
static_assert(SPACES.size() == DIGITS.size());

constexpr std::string_view START = "1010";
constexpr std::string_view STOP = "301";
constexpr std::size_t ELEMENTS_PER_DIGIT = 5;
constexpr std::size_t PAIR_LENGTH = 2 * ELEMENTS_PER_DIGIT;
static_assert(AllOfLength(BARS, ELEMENTS_PER_DIGIT) && AllOfLength(SPACES, ELEMENTS_PER_DIGIT));

// The elements of every pair "first second" at index 10 * first + second: the first digit's bars and the second
// digit's spaces taken in turn. Interleaved once at compile time, so that a pair costs one look-up and one copy.
using PairPatterns = std::array<std::array<char, PAIR_LENGTH>, 100>;
constexpr PairPatterns InterleaveAllPairs()
{
    PairPatterns pairs{};
    for (std::size_t first = 0; first < DIGITS.size(); ++first) {
        for (std::size_t second = 0; second < DIGITS.size(); ++second) {
            for (std::size_t i = 0; i < ELEMENTS_PER_DIGIT; ++i) {
                pairs[10 * first + second][2 * i] = BARS[first][i];
                pairs[10 * first + second][2 * i + 1] = SPACES[second][i];
            }
        }
    }
    return pairs;
}
constexpr PairPatterns PAIRS = InterleaveAllPairs();

// A bad pair names its first non-digit: one of the two is not a digit, so reading them in turn throws for it.
char *PutPair(char *out, char first, char second)
{
    const unsigned high = static_cast<unsigned char>(first) - unsigned{'0'};
    const unsigned low = static_cast<unsigned char>(second) - unsigned{'0'};
    if (high > 9 || low > 9) {
        ReadZeroDigit(first);
        ReadZeroDigit(second);
    }
    std::memcpy(out, PAIRS[10 * high + low].data(), PAIR_LENGTH);
    return out + PAIR_LENGTH;
}

} // namespace

// The check digit joins the digits before they are paired, as if appended to the text; it is computed first, so a
// non-digit is named as the check reads the text. An unpaired last character is neither read nor encoded, so after
// an even number of data digits the check digit is computed and then left out.
std::string EncodeItf(std::string_view data, bool check)
{
    const char checkDigit = check ? static_cast<char>('0' + Mod10CheckValue(data)) : '0';
    const std::size_t dataPairs = data.size() / 2;
    const bool checkPaired = check && data.size() % 2 == 1;
    const std::size_t pairs = dataPairs + (checkPaired ? 1 : 0);
    // Sized once, then every pattern written in place.
    std::string result(START.size() + PAIR_LENGTH * pairs + STOP.size(), '0');
    char *out = PutPattern<START.size()>(result.data(), START);
    for (std::size_t k = 0; k < dataPairs; ++k) {
        out = PutPair(out, data[2 * k], data[2 * k + 1]);
    }
    if (checkPaired) {
        out = PutPair(out, data.back(), checkDigit);
    }
    PutPattern<STOP.size()>(out, STOP);
    return result;
}

} // namespace barcode
