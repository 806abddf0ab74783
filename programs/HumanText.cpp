// Human-readable texts: the symbols layer's, of the request in the encoders' code page.
#include "programs/HumanText.h"

namespace programs {

std::string HumanText(int index, const Request &request)
{
    if (PresetOf(index) == nullptr) {
        return {};
    }
    return barcode::symbols::HumanText(static_cast<Symbology>(index), EncoderRequest(index, request));
}

} // namespace programs
