// The GS1 forms on the command line: -t gs1-128, itf14 and payment, and -t ean with an add-on after a "+". Each
// writes its encoder's input from the data, and the text printed under the symbol.
#pragma once

#include "cli/Options.h"

#include "symbols/symbols.h"

#include <string_view>

namespace cli {

using barcode::symbols::ElementLine;
using barcode::symbols::FormSymbol;

// Whether a form makes the symbol of data: a form's type, or -t ean with a "+" in data.
bool TakesForm(const Options &options, std::string_view data);

// The symbol of data by its form. Raises barcode::gs1::Gs1Error for data the form refuses, and what the encoders
// raise (barcode::EConvertError).
FormSymbol EncodeForm(const Options &options, std::string_view data);

} // namespace cli
