// The options handle: what the caller set, kept as given until bt_encode knows the type, since whether a type takes
// an option and the dots of a size in millimetres depend on the type and the resolution.
#pragma once

#include "barcodetest.h"

#include "print/print.h"
#include "symbols/symbols.h"

#include <optional>
#include <string>

struct bt_options
{
    bool check = false;
    std::optional<std::string> start;
    std::optional<std::string> stop;
    bool requisites = true;
    barcode::symbols::SizeRequest size;
    std::optional<bt_bearer> bearer;
};

namespace capi {

// The type a name gives, or a bad option in barcode-encode's words; function names the caller in messages.
barcode::symbols::Type TypeNamed(const char *name, const char *function);

// What the options make of a request of type, its start and stop characters by the type's presets where not set.
// Raises Failure, a bad option in barcode-encode's words, for an option the type does not take.
struct Settings
{
    bool check;
    std::string start;
    std::string stop;
    bool requisites;
    barcode::symbols::Size size;
    barcode::print::BearerBars bearerBars;
};
Settings SettingsOf(const bt_options &options, const barcode::symbols::Type &type, const std::string &typeName);

} // namespace capi
