// A display request as both programs make it: the symbology index, what was typed, and the one call to the chosen
// encoder. The window reads the request from its controls, barcode-encode from its options; both go through
// EncodeRequest, so they always make the same element string from the same input.
#pragma once

#include "print/Geometry.h"
#include "print/print.h"
#include "symbols/symbols.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace programs {

// The item index of CB01 is the print library's symbology; barcode-encode's -t names come in the same order.
using barcode::print::ElementReading;
using barcode::print::Symbology;
constexpr int SYMBOLOGY_COUNT = 6;

// The reading an index's element string is drawn by: four-state for the customer barcode, linear for any other
// index, no selection included.
ElementReading ReadingOf(int index);

// What picking a symbology does to the check box and the start and stop fields. The check box is enabled exactly
// when it starts out ticked; an option the window disables is one the encoder does not take.
using barcode::symbols::OptionPreset;

// The preset of index 0 to 5, or nullptr for any other index.
const OptionPreset *PresetOf(int index);

// The inputs as typed (UTF-8): the data text, the check flag and the texts of the start and stop fields.
struct Request
{
    std::string dataText;
    bool checkFlag = false;
    std::string startText;
    std::string stopText;
};

// The request in the encoders' code page, Shift_JIS: the data, then the start and stop fields that index's
// encoder reads, converted in that order so that an unconvertible character is reported from the first field it
// uses. index is 0 to 5. Throws what the Shift_JIS conversion throws.
barcode::symbols::Request EncoderRequest(int index, const Request &request);

// Calls the one encoder that index selects, with the request's texts in Shift_JIS. Any other index selects nothing
// and gives an empty element string. Throws what the encoders and the Shift_JIS conversion throw.
std::string EncodeRequest(int index, const Request &request);

using barcode::symbols::CUSTOMER_DATA_LENGTH;
using barcode::symbols::PadCustomerData;

} // namespace programs
