// The forms of the command line's options, made by the symbols layer.
#include "cli/Forms.h"

namespace cli {

bool TakesForm(const Options &options, std::string_view data)
{
    return barcode::symbols::TakesForm(options.form, static_cast<barcode::symbols::Symbology>(options.symbology), data);
}

FormSymbol EncodeForm(const Options &options, std::string_view data)
{
    return barcode::symbols::EncodeForm(options.form, data, options.requisites);
}

} // namespace cli
