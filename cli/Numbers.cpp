#include "cli/Numbers.h"

#include "cli/Options.h"

#include "symbols/symbols.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace cli {
namespace {

// The whole of text as a double, as std::from_chars reads it: no blank before it, no plus sign, no hexadecimal.
// Where the standard library has no from_chars for floating point (emscripten's), strtod reads it in the C locale,
// the only one such a program has.
bool ReadReal(std::string_view text, double &value)
{
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
#else
    // After the sign, a digit, a point, or the letters of inf and nan; not 0x.
    const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
    const char first = digits.empty() ? ' ' : digits.front();
    const bool starts =
        (first >= '0' && first <= '9') || first == '.' || (first | 0x20) == 'i' || (first | 0x20) == 'n';
    if (!starts || digits.starts_with("0x") || digits.starts_with("0X")) {
        return false;
    }
    const std::string copy(text);
    char *end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    return errno == 0 && end == copy.c_str() + copy.size();
#endif
}

} // namespace

int Number(std::string_view option, std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(barcode::symbols::WholeNumberRefusal(option, low, high, text));
    }
    return value;
}

double RealNumber(std::string_view option, std::string_view text, double low, double high)
{
    double value = 0;
    if (!ReadReal(text, value) || !(value >= low && value <= high)) {
        throw UsageError(barcode::symbols::NumberRefusal(option, low, high, text));
    }
    return value;
}

} // namespace cli
