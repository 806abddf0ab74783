// ITF-14: the GTIN-14 of a case in Interleaved 2 of 5, 14 digits in 7 pairs. The GTIN's check digit is the one
// every fixed-length GS1 key carries, modulo 10 with weights 3, 1, 3, ... from the digit before it: the encoder
// library's Mod10CheckValue.
#include "barcode/barcode.h"
#include "gs1/Characters.h"
#include "gs1/gs1.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace barcode::gs1 {
namespace {

constexpr std::size_t GTIN_DIGITS = 14;

[[noreturn]] void Refuse(const std::string &message)
{
    throw Gs1Error("ITF-14: " + message);
}

void RequireLength(std::string_view digits)
{
    const std::size_t n = CharacterCount(digits);
    if (n != GTIN_DIGITS && n != GTIN_DIGITS - 1) {
        Refuse(std::to_string(n) + " characters, should be 14 digits with the check digit or 13 without it");
    }
}

void RequireDigits(std::string_view digits)
{
    if (const std::string fault = NotDigits(digits, 0, digits.size()); !fault.empty()) {
        Refuse(fault);
    }
}

// The 14 digits of a GTIN given with or without its check digit; a given one must be the computed one.
std::string WithCheckDigit(std::string_view digits)
{
    const std::string_view body = digits.substr(0, GTIN_DIGITS - 1);
    const char computed = static_cast<char>('0' + barcode::Mod10CheckValue(body));
    if (digits.size() == GTIN_DIGITS && digits.back() != computed) {
        Refuse(std::string("check digit ") + digits.back() + ", should be " + computed);
    }
    return std::string(body) + computed;
}

} // namespace

Form Itf14(std::string_view digits)
{
    RequireLength(digits);
    RequireDigits(digits);
    const std::string gtin = WithCheckDigit(digits);

    Form form;
    form.encoder = Encoder::Itf;
    // The check digit is already among the 14: the caller runs the encoder without adding another.
    form.data = gtin;
    form.start = 0;
    // The 14 digits in one run under the symbol, as the GTIN is written everywhere else.
    form.text = gtin;
    return form;
}

} // namespace barcode::gs1
