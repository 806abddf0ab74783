// The window's presets, and its typed texts made the encoders' request.
#include "programs/Request.h"

#include "programs/ShiftJis.h"

namespace programs {

ElementReading ReadingOf(int index)
{
    return index == static_cast<int>(Symbology::Customer) ? ElementReading::FourState : ElementReading::Linear;
}

const OptionPreset *PresetOf(int index)
{
    if (index < 0 || index >= SYMBOLOGY_COUNT) {
        return nullptr;
    }
    return &barcode::symbols::PresetOf(static_cast<Symbology>(index));
}

char FirstByte(std::string_view utf8)
{
    const std::string bytes = Utf8ToShiftJis(utf8);
    return bytes.empty() ? '\0' : bytes.front();
}

barcode::symbols::Request EncoderRequest(int index, const Request &request)
{
    const OptionPreset &preset = *PresetOf(index);
    barcode::symbols::Request bytes{Utf8ToShiftJis(request.dataText), request.checkFlag, '\0', '\0'};
    if (preset.startEnabled) {
        bytes.start = FirstByte(request.startText);
    }
    if (preset.stopEnabled) {
        bytes.stop = FirstByte(request.stopText);
    }
    return bytes;
}

std::string EncodeRequest(int index, const Request &request)
{
    if (PresetOf(index) == nullptr) {
        return {};
    }
    return barcode::symbols::Elements(static_cast<Symbology>(index), EncoderRequest(index, request));
}

} // namespace programs
