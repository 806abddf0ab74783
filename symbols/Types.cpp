// The type names, in the order of the window's list, and the options each symbology's encoder takes.
#include "symbols/symbols.h"

#include <array>

namespace barcode::symbols {
namespace {

struct NamedType
{
    std::string_view name;
    Type type;
};

constexpr std::array<NamedType, 9> TYPES = {{
    {"ean", {Symbology::Jan, Form::None}},
    {"code39", {Symbology::Code39, Form::None}},
    {"code128", {Symbology::Code128, Form::None}},
    {"nw7", {Symbology::Nw7, Form::None}},
    {"itf", {Symbology::Itf, Form::None}},
    {"customer", {Symbology::Customer, Form::None}},
    {"gs1-128", {Symbology::Code128, Form::Gs1_128}},
    {"itf14", {Symbology::Itf, Form::Itf14}},
    {"payment", {Symbology::Code128, Form::PaymentSlip}},
}};

// In the order of Symbology.
constexpr std::array<OptionPreset, 6> PRESETS = {{
    {false, "", false, "", false},  // EAN/JAN
    {true, "*", false, "*", false}, // Code 39: the fields only show the fixed start and stop
    {false, "A", true, "", false},  // Code 128: the starting code set
    {true, "A", true, "A", true},   // NW-7
    {true, "", false, "", false},   // ITF
    {false, "", false, "", false},  // customer barcode
}};

} // namespace

std::optional<Type> TypeNamed(std::string_view name)
{
    for (const NamedType &named : TYPES) {
        if (named.name == name) {
            return named.type;
        }
    }
    return std::nullopt;
}

const OptionPreset &PresetOf(Symbology symbology)
{
    return PRESETS[static_cast<std::size_t>(symbology)];
}

} // namespace barcode::symbols
