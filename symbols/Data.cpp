// What was typed made the encoders' input: numeric types' full-width characters folded, and the texts converted to
// the encoders' code page, by the address library's characters and its one conversion.
#include "symbols/symbols.h"

#include "address/Characters.h"
#include "address/CodePage.h"

#include <algorithm>
#include <array>

namespace barcode::symbols {
namespace {

// The types whose data is digits, or digits with a few signs and letters: a Japanese keyboard types them full-width,
// and the encoders know only the ASCII forms.
constexpr std::array<Symbology, 3> NUMERIC_SYMBOLOGIES = {Symbology::Jan, Symbology::Itf, Symbology::Customer};
constexpr std::array<Form, 2> NUMERIC_FORMS = {Form::Itf14, Form::PaymentSlip};

bool IsNumeric(const Type &type)
{
    if (type.form != Form::None) {
        return std::find(NUMERIC_FORMS.begin(), NUMERIC_FORMS.end(), type.form) != NUMERIC_FORMS.end();
    }
    return std::find(NUMERIC_SYMBOLOGIES.begin(), NUMERIC_SYMBOLOGIES.end(), type.symbology) !=
           NUMERIC_SYMBOLOGIES.end();
}

// The first Shift_JIS byte of a one-character field's text, or character code 0 when the field is empty.
char FirstByte(std::string_view utf8)
{
    const std::string bytes = barcode::address::Utf8ToShiftJis(utf8);
    return bytes.empty() ? '\0' : bytes.front();
}

} // namespace

std::string EncoderData(const Type &type, std::string_view data)
{
    if (!IsNumeric(type) || barcode::address::IsAscii(data) || !barcode::address::TextFault(data).empty()) {
        return std::string(data);
    }
    std::u32string text = barcode::address::DecodeUtf8(data);
    for (char32_t &c : text) {
        c = barcode::address::ToHalfWidth(c);
    }
    return barcode::address::EncodeUtf8(text);
}

Request EncoderRequest(Symbology symbology, std::string_view data, bool check, std::string_view start,
                       std::string_view stop)
{
    const OptionPreset &preset = PresetOf(symbology);
    Request bytes{barcode::address::Utf8ToShiftJis(data), check, '\0', '\0'};
    if (preset.startEnabled) {
        bytes.start = FirstByte(start);
    }
    if (preset.stopEnabled) {
        bytes.stop = FirstByte(stop);
    }
    return bytes;
}

} // namespace barcode::symbols
