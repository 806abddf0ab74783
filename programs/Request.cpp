// The window's presets, and its typed texts made the encoders' request.
#include "programs/Request.h"

namespace programs {

ElementReading ReadingOf(int index)
{
    // Compared as integers, so an index outside the enumeration needs no cast.
    return index == static_cast<int>(Symbology::Customer) ? ElementReading::FourState : ElementReading::Linear;
}

const OptionPreset *PresetOf(int index)
{
    // Checked before the cast below: -1 or 6 gives nullptr, which EncodeRequest and HumanText take
    // as no selection.
    if (index < 0 || index >= SYMBOLOGY_COUNT) {
        return nullptr;
    }
    return &barcode::symbols::PresetOf(static_cast<Symbology>(index));
}

barcode::symbols::Request EncoderRequest(int index, const Request &request)
{
    // The index is cast unchecked, so callers test it with PresetOf first.
    return barcode::symbols::EncoderRequest(static_cast<Symbology>(index), request.dataText, request.checkFlag,
                                            request.startText, request.stopText);
}

std::string EncodeRequest(int index, const Request &request)
{
    // Tested before any text is converted, so an index without a preset gives an empty string even
    // when a field holds an unconvertible character.
    if (PresetOf(index) == nullptr) {
        return {};
    }
    return barcode::symbols::Elements(static_cast<Symbology>(index), EncoderRequest(index, request));
}

} // namespace programs
