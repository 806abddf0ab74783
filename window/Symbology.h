// The choice of symbology and the one call to its encoder, shared by the window's display request and
// barcode-encode: the same index, the same option presets, the same Shift_JIS conversion of what was typed and the
// same padding of the customer barcode's data, so the window and the tool always make the same element string.
#pragma once

#include "window/Drawing.h"

#include <string>
#include <string_view>

namespace window {

// The item index of CB01; barcode-encode's -t names come in the same order.
enum class Symbology { Jan = 0, Code39, Code128, Nw7, Itf, Customer };
constexpr int SYMBOLOGY_COUNT = 6;

// The reading the picture draws an index's element string by: four-state for the customer barcode, linear for any
// other index, no selection included.
Reading ReadingOf(int index);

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

// Where a display request reads its inputs. Each is read only when the chosen encoder takes it, in the order the
// encoder takes them, so that an unconvertible character is reported from the first field that is used. Texts are
// UTF-8, as typed.
class RequestSource
{
public:
    virtual std::string DataText() const = 0;
    virtual bool CheckFlag() const = 0;
    virtual std::string StartText() const = 0;
    virtual std::string StopText() const = 0;

protected:
    ~RequestSource() = default;
};

// The first byte of a one-character field's text in Shift_JIS, or character code 0 when the field is empty.
char FirstCharacter(std::string_view utf8);

// Calls the one encoder that index selects. Any other index selects nothing and gives an empty element string.
// Throws what the encoders and the Shift_JIS conversion throw.
std::string EncodeSelected(int index, const RequestSource &source);

} // namespace window
