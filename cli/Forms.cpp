// Each form's input goes straight to its encoder: a form's data is ASCII by its own rules, so the window's
// conversion to Shift_JIS has nothing to change in it.
#include "cli/Forms.h"

#include "barcode/barcode.h"
#include "gs1/gs1.h"
#include "programs/Request.h"

namespace cli {
namespace {

barcode::gs1::Form FormOf(const Options &options, std::string_view data)
{
    switch (options.form) {
    case Form::Gs1_128:
        return barcode::gs1::Gs1_128(data, barcode::gs1::Gs1_128Options{options.requisites});
    case Form::Itf14:
        return barcode::gs1::Itf14(data);
    case Form::PaymentSlip:
        return barcode::gs1::PaymentSlip(data);
    case Form::None:
        break;
    }
    return barcode::gs1::EanWithAddOn(data);
}

std::string ElementsOf(const barcode::gs1::Form &form)
{
    switch (form.encoder) {
    case barcode::gs1::Encoder::Jan:
        return barcode::EncodeJan(form.data);
    case barcode::gs1::Encoder::Code128:
        return barcode::EncodeCode128(form.data, form.start);
    case barcode::gs1::Encoder::Itf:
        return barcode::EncodeItf(form.data, false);
    }
    return {};
}

} // namespace

bool TakesForm(const Options &options, std::string_view data)
{
    return options.form != Form::None ||
           (options.symbology == static_cast<int>(programs::Symbology::Jan) && data.find('+') != std::string::npos);
}

FormSymbol EncodeForm(const Options &options, std::string_view data)
{
    const barcode::gs1::Form form = FormOf(options, data);
    FormSymbol symbol{ElementsOf(form), form.text, {}, {}};
    if (!form.addOn.empty()) {
        symbol.addOnElements = barcode::EncodeEanAddOn(form.addOn);
        symbol.addOnText = form.addOn;
    }
    return symbol;
}

std::string ElementLine(const FormSymbol &symbol)
{
    return symbol.addOnElements.empty() ? symbol.elements : symbol.elements + " " + symbol.addOnElements;
}

} // namespace cli
