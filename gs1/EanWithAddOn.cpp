// EAN-13 or EAN-8 and an add-on of 2 or 5 digits, written "490123456789+12". The main number is taken with or
// without its check digit; a typed one must be the computed one. The EAN encoder alone is more lenient: it replaces
// whatever check digit it is given, and a form that does so would print a number other than the one on the label.
#include "barcode/barcode.h"
#include "gs1/Characters.h"
#include "gs1/gs1.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace barcode::gs1 {
namespace {

constexpr char ADD_ON_MARK = '+';
// The main number's bodies without the check digit: EAN-8 and EAN-13.
constexpr std::size_t EAN8_BODY = 7;
constexpr std::size_t EAN13_BODY = 12;

std::string Digits(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " digit" : " digits");
}

[[noreturn]] void Refuse(const std::string &message)
{
    throw Gs1Error("EAN: " + message);
}

// The first character of text[from, to) that is not a digit, named with its place in the whole text.
void RequireDigits(std::string_view text, std::size_t from, std::size_t to, const std::string &what)
{
    if (const std::string fault = NotDigits(text, from, to); !fault.empty()) {
        Refuse(what + ": " + fault);
    }
}

// The main number's body: 7 or 12 digits, or 8 or 13 with their check digit.
std::string_view BodyOf(std::string_view main)
{
    const std::size_t n = CharacterCount(main);
    if (n != EAN8_BODY && n != EAN8_BODY + 1 && n != EAN13_BODY && n != EAN13_BODY + 1) {
        Refuse(Digits(n) + ", should be 12 or 13 for EAN-13, 7 or 8 for EAN-8");
    }
    return main.substr(0, n == EAN8_BODY || n == EAN8_BODY + 1 ? EAN8_BODY : EAN13_BODY);
}

// The number with its check digit; a typed one is compared, never replaced.
std::string WithCheckDigit(std::string_view main, std::string_view body)
{
    const char computed = static_cast<char>('0' + barcode::Mod10CheckValue(body));
    if (main.size() > body.size() && main.back() != computed) {
        Refuse(std::string("check digit ") + main.back() + ", should be " + computed);
    }
    return std::string(body) + computed;
}

void RequireAddOn(std::string_view text, std::size_t from)
{
    const std::size_t n = CharacterCount(text.substr(from));
    if (n != 2 && n != 5) {
        Refuse("add-on of " + Digits(n) + ", should be 2 or 5");
    }
    RequireDigits(text, from, text.size(), "add-on");
}

} // namespace

Form EanWithAddOn(std::string_view text)
{
    const std::size_t mark = text.find(ADD_ON_MARK);
    const std::string_view main = text.substr(0, mark);
    if (mark != std::string_view::npos && text.find(ADD_ON_MARK, mark + 1) != std::string_view::npos) {
        Refuse("more than one '+', an EAN takes one add-on");
    }
    const std::string_view body = BodyOf(main);
    RequireDigits(text, 0, main.size(), "number");

    Form form;
    form.encoder = Encoder::Jan;
    // EncodeJan takes the body and computes the check digit itself.
    form.data = std::string(body);
    form.start = 0;
    form.text = WithCheckDigit(main, body);
    if (mark != std::string_view::npos) {
        RequireAddOn(text, mark + 1);
        form.addOn = std::string(text.substr(mark + 1));
    }
    return form;
}

} // namespace barcode::gs1
