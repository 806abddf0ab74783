// The dispatch from a symbology index to its encoder.
#include "programs/Request.h"

#include "programs/ShiftJis.h"

#include <array>

namespace programs {
namespace {

constexpr std::array<OptionPreset, SYMBOLOGY_COUNT> PRESETS = {{
    {false, "", false, "", false},  // EAN/JAN
    {true, "*", false, "*", false}, // Code 39: the fields only show the fixed start and stop
    {false, "A", true, "", false},  // Code 128: the starting code set
    {true, "A", true, "A", true},   // NW-7
    {true, "", false, "", false},   // ITF
    {false, "", false, "", false},  // customer barcode
}};

} // namespace

ElementReading ReadingOf(int index)
{
    return index == static_cast<int>(Symbology::Customer) ? ElementReading::FourState : ElementReading::Linear;
}

const OptionPreset *PresetOf(int index)
{
    if (index < 0 || index >= SYMBOLOGY_COUNT) {
        return nullptr;
    }
    return &PRESETS[index];
}

char FirstByte(std::string_view utf8)
{
    const std::string bytes = Utf8ToShiftJis(utf8);
    return bytes.empty() ? '\0' : bytes.front();
}

std::string PadCustomerData(std::string data)
{
    if (data.size() < CUSTOMER_DATA_LENGTH) {
        data.append(CUSTOMER_DATA_LENGTH - data.size(), ' ');
    }
    return data;
}

// Each case converts the data text before the option fields: that is the order the encoders read them in.
std::string EncodeRequest(int index, const Request &request)
{
    switch (static_cast<Symbology>(index)) {
    case Symbology::Jan:
        return barcode::EncodeJan(Utf8ToShiftJis(request.dataText));
    case Symbology::Code39:
        return barcode::EncodeCode39(Utf8ToShiftJis(request.dataText), request.checkFlag);
    case Symbology::Code128: {
        const std::string data = Utf8ToShiftJis(request.dataText);
        return barcode::EncodeCode128(data, FirstByte(request.startText));
    }
    case Symbology::Nw7: {
        const std::string data = Utf8ToShiftJis(request.dataText);
        const char start = FirstByte(request.startText);
        const char stop = FirstByte(request.stopText);
        return barcode::EncodeNw7(data, start, stop, request.checkFlag);
    }
    case Symbology::Itf:
        return barcode::EncodeItf(Utf8ToShiftJis(request.dataText), request.checkFlag);
    case Symbology::Customer:
        return barcode::EncodeCustomer(PadCustomerData(Utf8ToShiftJis(request.dataText)));
    }
    return {};
}

} // namespace programs
