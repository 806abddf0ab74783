// The numbers of options, as people write them and as they are refused.
#include "symbols/symbols.h"

#include <cstdio>

namespace barcode::symbols {

std::string NumberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string WholeNumberRefusal(std::string_view option, int low, int high, std::string_view text)
{
    return std::string(option) + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not '" + std::string(text) + "'";
}

std::string NumberRefusal(std::string_view option, double low, double high, std::string_view text)
{
    return std::string(option) + " takes a number from " + NumberText(low) + " to " + NumberText(high) + ", not '" +
           std::string(text) + "'";
}

} // namespace barcode::symbols
