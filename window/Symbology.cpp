// The dispatch from a symbology index to its encoder.
#include "window/Symbology.h"

#include "barcode/barcode.h"
#include "window/ShiftJis.h"

#include <array>

namespace window {
namespace {

constexpr std::array<OptionPreset, SYMBOLOGY_COUNT> PRESETS = {{
    {false, "", false, "", false},  // EAN/JAN
    {true, "*", false, "*", false}, // Code 39: the fields only show the fixed start and stop
    {false, "A", true, "", false},  // Code 128: the starting code set
    {true, "A", true, "A", true},   // NW-7
    {true, "", false, "", false},   // ITF
    {false, "", false, "", false},  // customer barcode
}};

std::string DataBytes(const RequestSource &source)
{
    return Utf8ToShiftJis(source.DataText());
}

} // namespace

Reading ReadingOf(int index)
{
    return index == static_cast<int>(Symbology::Customer) ? Reading::FourState : Reading::Linear;
}

const OptionPreset *PresetOf(int index)
{
    if (index < 0 || index >= SYMBOLOGY_COUNT) {
        return nullptr;
    }
    return &PRESETS[index];
}

char FirstCharacter(std::string_view utf8)
{
    const std::string bytes = Utf8ToShiftJis(utf8);
    return bytes.empty() ? '\0' : bytes.front();
}

std::string EncodeSelected(int index, const RequestSource &source)
{
    switch (static_cast<Symbology>(index)) {
    case Symbology::Jan:
        return barcode::EncodeJan(DataBytes(source));
    case Symbology::Code39: {
        const std::string data = DataBytes(source);
        return barcode::EncodeCode39(data, source.CheckFlag());
    }
    case Symbology::Code128: {
        const std::string data = DataBytes(source);
        const char start = FirstCharacter(source.StartText());
        return barcode::EncodeCode128(data, start);
    }
    case Symbology::Nw7: {
        const std::string data = DataBytes(source);
        const char start = FirstCharacter(source.StartText());
        const char stop = FirstCharacter(source.StopText());
        return barcode::EncodeNw7(data, start, stop, source.CheckFlag());
    }
    case Symbology::Itf: {
        const std::string data = DataBytes(source);
        return barcode::EncodeItf(data, source.CheckFlag());
    }
    case Symbology::Customer:
        return barcode::EncodeCustomer(PadCustomerData(DataBytes(source)));
    }
    return {};
}

} // namespace window
