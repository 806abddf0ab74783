// Interleaved 2 of 5: digits in pairs, the first of each pair in bars and the second in the spaces between them.
#include "barcode/barcode.h"
#include "barcode/tables.h"

#include <array>
#include <cstddef>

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

// Reads the first digit before the second, so a bad pair names its first non-digit.
char *PutPair(char *out, char first, char second)
{
    const std::string_view bars = BARS[ReadZeroDigit(first)];
    const std::string_view spaces = SPACES[ReadZeroDigit(second)];
    for (std::size_t i = 0; i < ELEMENTS_PER_DIGIT; ++i) {
        *out++ = bars[i];
        *out++ = spaces[i];
    }
    return out;
}

// The check digit joins the digits before they are paired. An unpaired last character is neither read nor
// encoded, so after an even number of data digits the check digit is computed and then left out.
std::string EncodeItfCore(std::string_view data, bool check)
{
    // Without the check digit the data text is paired as it is, with no copy.
    const std::string checked = check ? Mod10CheckDigit(data) : std::string();
    const std::string_view digits = check ? std::string_view(checked) : data;
    const std::size_t pairs = digits.size() / 2;
    // Sized once, then every pattern written in place.
    std::string result(START.size() + PAIR_LENGTH * pairs + STOP.size(), '0');
    char *out = PutPattern<START.size()>(result.data(), START);
    for (std::size_t k = 0; k < pairs; ++k) {
        out = PutPair(out, digits[2 * k], digits[2 * k + 1]);
    }
    PutPattern<STOP.size()>(out, STOP);
    return result;
}

} // namespace

std::string EncodeItf(std::string_view data, bool check)
{
    return EncodeItfCore(data, check);
}

} // namespace barcode
