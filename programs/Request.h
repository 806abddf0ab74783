// A display request as both programs make it: the symbology index, what was typed, and the one call to the chosen
// encoder. The window reads the request from its controls, barcode-encode from its options; both go through
// EncodeRequest, so they always make the same element string from the same input.
#pragma once

#include "print/Geometry.h"
#include "print/print.h"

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
struct OptionPreset
{
    bool checkDigit;
    const char *startText;
    bool startEnabled;
    const char *stopText;
    bool stopEnabled;
};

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

// Calls the one encoder that index selects, with the request's texts in Shift_JIS. Texts are converted in the
// order the encoder takes them, so that an unconvertible character is reported from the first field it uses.
// Any other index selects nothing and gives an empty element string. Throws what the encoders and the Shift_JIS
// conversion throw.
std::string EncodeRequest(int index, const Request &request);

// The first Shift_JIS byte of a one-character field's text, or character code 0 when the field is empty.
char FirstByte(std::string_view utf8);

// The customer barcode reads 20 data positions and is always handed at least 21 bytes: blanks are appended up to
// that length, and a longer text is passed whole.
constexpr std::size_t CUSTOMER_DATA_LENGTH = 21;
std::string PadCustomerData(std::string data);

} // namespace programs
