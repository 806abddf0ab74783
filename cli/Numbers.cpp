#include "cli/Numbers.h"

#include "cli/Options.h"

#include "symbols/symbols.h"

#include <charconv>

namespace cli {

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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= low && value <= high)) {
        throw UsageError(barcode::symbols::NumberRefusal(option, low, high, text));
    }
    return value;
}

} // namespace cli
