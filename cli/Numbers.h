// The numbers barcode-encode's options take, read whole or refused with the option's name.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// A decimal integer in [low, high], the whole text and nothing else. Raises UsageError.
int Number(std::string_view option, std::string_view text, int low, int high);

// A decimal number in [low, high], such as "0.33", the whole text and nothing else. Raises UsageError.
double RealNumber(std::string_view option, std::string_view text, double low, double high);

} // namespace cli
