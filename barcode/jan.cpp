// EAN-13 and its short form EAN-8 (JAN): the form follows the text's length and the check digit is always
// computed, so a typed check digit is simply replaced.
#include "barcode/barcode.h"
#include "barcode/ean_sets.h"
#include "barcode/tables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace barcode {
namespace {

// ISO/IEC 15420 number set C, the right half.
constexpr std::array<std::string_view, 10> R_PATTERNS = {
    "1110010", // 0
    "1100110", // 1
    "1101100", // 2
    "1000010", // 3
    "1011100", // 4
    "1001110", // 5
    "1010000", // 6
    "1000100", // 7
    "1001000", // 8
    "1110100", // 9
};

// ISO/IEC 15420 number-set combinations of the EAN-13 left half, one row per leading digit, for the 2nd to 7th
// digits: "1" set A, "0" set B. The leading digit has no pattern of its own; the symbol carries it only here.
constexpr std::array<std::string_view, 10> PARITY = {
    "111111", // 0
    "110100", // 1
    "110010", // 2
    "110001", // 3
    "101100", // 4
    "100110", // 5
    "100011", // 6
    "101010", // 7
    "101001", // 8
    "100101", // 9
};

constexpr std::string_view START_GUARD = "101";
constexpr std::string_view CENTRE_GUARD = "01010";
// The bar, space, bar guard and one more light module after it.
constexpr std::string_view END_GUARD = "1010";

constexpr std::size_t EAN8_LENGTH = 68;
constexpr std::size_t EAN13_LENGTH = 96;
constexpr std::size_t EAN8_BODY = 7;
constexpr std::size_t EAN13_BODY = 12;
// Texts of up to this many bytes are EAN-8, so a typed EAN-8 check digit still selects the short form.
constexpr std::size_t EAN8_MAX_TEXT = 8;

// Set C is set A with every module inverted, and set B is set C read backwards.
constexpr bool IsInverse(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((a[i] == '1') == (b[i] == '1')) {
            return false;
        }
    }
    return true;
}

constexpr bool IsReverse(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.rbegin());
}

constexpr bool NumberSetsAgree()
{
    for (std::size_t d = 0; d < L_PATTERNS.size(); ++d) {
        if (!IsInverse(L_PATTERNS[d], R_PATTERNS[d]) || !IsReverse(R_PATTERNS[d], G_PATTERNS[d])) {
            return false;
        }
    }
    return true;
}
static_assert(NumberSetsAgree(), "number set C must invert set A, and set B must reverse set C");

// The refusal of a text too short for its form; the two forms only differ in what they need.
void RequireBody(std::string_view data, std::size_t bodyLength)
{
    if (data.size() >= bodyLength) {
        return;
    }
    const std::string_view need = bodyLength == EAN8_BODY ? "短縮(EAN-8)には7桁" : "EAN-13には12桁";
    throw EConvertError(std::string(data),
                        "'" + ShiftJisToUtf8(data) + "' は桁数が足りません。" + std::string(need) + "の数字が必要です");
}

// The number's digit values: the body's digits, checked by Mod10CheckValue, then the check digit itself.
class Number
{
public:
    Number(std::string_view body, std::size_t check) : body_(body), check_(check) {}

    std::size_t operator[](std::size_t k) const
    {
        return k < body_.size() ? static_cast<std::size_t>(body_[k] - '0') : check_;
    }

    std::size_t size() const { return body_.size() + 1; }

private:
    std::string_view body_;
    std::size_t check_;
};

constexpr std::size_t DIGIT_MODULES = 7;
static_assert(AllOfLength(L_PATTERNS, DIGIT_MODULES) && AllOfLength(G_PATTERNS, DIGIT_MODULES) &&
              AllOfLength(R_PATTERNS, DIGIT_MODULES));

// A number set's patterns held in place, one 8-byte row each, so that a digit is written by one 8-byte copy: the
// row's last byte is written over by what follows the digit, a digit or a guard.
using DigitRows = std::array<std::array<char, DIGIT_MODULES + 1>, 10>;
constexpr DigitRows RowsOf(const std::array<std::string_view, 10> &patterns)
{
    DigitRows rows{};
    for (std::size_t d = 0; d < rows.size(); ++d) {
        for (std::size_t i = 0; i < DIGIT_MODULES; ++i) {
            rows[d][i] = patterns[d][i];
        }
    }
    return rows;
}
constexpr DigitRows L_ROWS = RowsOf(L_PATTERNS);
constexpr DigitRows G_ROWS = RowsOf(G_PATTERNS);
constexpr DigitRows R_ROWS = RowsOf(R_PATTERNS);

char *PutDigit(char *out, const DigitRows &numberSet, std::size_t digit)
{
    std::memcpy(out, numberSet[digit].data(), numberSet[digit].size());
    return out + DIGIT_MODULES;
}

// Digits first to last - 1 of number in the right half's number set.
char *PutRightHalf(char *out, const Number &number, std::size_t first)
{
    for (std::size_t k = first; k < number.size(); ++k) {
        out = PutDigit(out, R_ROWS, number[k]);
    }
    return out;
}

// The 8 digits with the check digit. The string is sized once and every pattern written in place.
std::string Ean8(const Number &number)
{
    std::string result(EAN8_LENGTH, '0');
    char *out = PutPattern<START_GUARD.size()>(result.data(), START_GUARD);
    for (std::size_t k = 0; k < 4; ++k) {
        out = PutDigit(out, L_ROWS, number[k]);
    }
    out = PutPattern<CENTRE_GUARD.size()>(out, CENTRE_GUARD);
    out = PutRightHalf(out, number, 4);
    PutPattern<END_GUARD.size()>(out, END_GUARD);
    return result;
}

// The 13 digits with the check digit.
std::string Ean13(const Number &number)
{
    const std::string_view parity = PARITY[number[0]];
    std::string result(EAN13_LENGTH, '0');
    char *out = PutPattern<START_GUARD.size()>(result.data(), START_GUARD);
    for (std::size_t k = 1; k <= parity.size(); ++k) {
        out = PutDigit(out, parity[k - 1] == '1' ? L_ROWS : G_ROWS, number[k]);
    }
    out = PutPattern<CENTRE_GUARD.size()>(out, CENTRE_GUARD);
    out = PutRightHalf(out, number, parity.size() + 1);
    PutPattern<END_GUARD.size()>(out, END_GUARD);
    return result;
}

} // namespace

std::string EncodeJan(std::string_view data)
{
    const bool shortForm = data.size() <= EAN8_MAX_TEXT;
    const std::size_t bodyLength = shortForm ? EAN8_BODY : EAN13_BODY;
    RequireBody(data, bodyLength);
    // Everything after the body is ignored, a typed check digit included.
    const std::string_view body = data.substr(0, bodyLength);
    const Number number(body, static_cast<std::size_t>(Mod10CheckValue(body)));
    return shortForm ? Ean8(number) : Ean13(number);
}

} // namespace barcode
