// Each form's input goes straight to its encoder: a form's data is ASCII by its own rules, so the conversion to
// Shift_JIS has nothing to change in it.
#include "symbols/symbols.h"

#include "barcode/barcode.h"
#include "gs1/gs1.h"

#include <algorithm>
#include <cmath>

namespace barcode::symbols {
namespace {

// Form::None leaves the switch for the EAN call at the end, so it means EAN with an add-on here,
// not a missing form. Only GS1-128 reads requisites.
barcode::gs1::Form FormOf(Form form, std::string_view data, bool requisites)
{
    switch (form) {
    case Form::Gs1_128:
        return barcode::gs1::Gs1_128(data, barcode::gs1::Gs1_128Options{requisites});
    case Form::Itf14:
        return barcode::gs1::Itf14(data);
    case Form::PaymentSlip:
        return barcode::gs1::PaymentSlip(data);
    case Form::None:
        break;
    }
    return barcode::gs1::EanWithAddOn(data);
}

// The encoder is chosen by what the form asked for, not by the Form value, and Code 128 also takes
// the form's start. ITF's check flag stays false because a form writes its own check digit.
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

Symbology SymbologyOf(Form form)
{
    switch (form) {
    case Form::Gs1_128:
    case Form::PaymentSlip:
        return Symbology::Code128;
    case Form::Itf14:
        return Symbology::Itf;
    case Form::None:
        break;
    }
    return Symbology::Jan;
}

// Plain EAN data such as "4912345678904" gives false, while "4912345678904+12" gives true although
// its form is None.
bool TakesForm(Form form, Symbology symbology, std::string_view data)
{
    return form != Form::None || (symbology == Symbology::Jan && data.find('+') != std::string_view::npos);
}

FormSymbol EncodeForm(Form form, std::string_view data, bool requisites)
{
    const barcode::gs1::Form made = FormOf(form, data, requisites);
    FormSymbol symbol{ElementsOf(made), made.text, {}, {}};
    // Without an add-on both fields stay empty; ElementLine and LayOutForm test addOnElements to
    // tell the two cases apart.
    if (!made.addOn.empty()) {
        symbol.addOnElements = barcode::EncodeEanAddOn(made.addOn);
        symbol.addOnText = made.addOn;
    }
    return symbol;
}

std::string ElementLine(const FormSymbol &symbol)
{
    return symbol.addOnElements.empty() ? symbol.elements : symbol.elements + " " + symbol.addOnElements;
}

int DotsAtLeast(double millimetres, int dpi)
{
    // The small subtraction absorbs floating-point error before rounding up: 31.75 mm at 600 dpi
    // is 750 dots and must not become 751, while 0.495 mm gives 11.69 and so 12.
    return static_cast<int>(std::ceil(millimetres * dpi / barcode::print::MM_PER_INCH - 1e-9));
}

void ApplyFormSize(Form form, bool moduleGiven, bool heightGiven, barcode::print::Options &size)
{
    if (form == Form::PaymentSlip) {
        if (!moduleGiven) {
            // This limit is a maximum, so the cast rounds down where DotsAtLeast would exceed it;
            // max keeps one dot at coarse resolutions.
            size.moduleDots = std::max(
                1, static_cast<int>(barcode::gs1::PAYMENT_SLIP_MAX_MODULE_MM * size.dpi / barcode::print::MM_PER_INCH));
        }
        if (!heightGiven) {
            size.barHeightDots = DotsAtLeast(barcode::gs1::PAYMENT_SLIP_MIN_HEIGHT_MM, size.dpi);
        }
        size.minQuietZoneDots = DotsAtLeast(barcode::gs1::PAYMENT_SLIP_QUIET_ZONE_MM, size.dpi);
    } else if (form == Form::Itf14) {
        if (!moduleGiven) {
            size.moduleDots = DotsAtLeast(ITF14_MIN_X_MM, size.dpi);
        }
        if (!heightGiven) {
            size.barHeightDots = DotsAtLeast(ITF14_MIN_HEIGHT_MM, size.dpi);
        }
        // Set even when module and height were given; SizeOf applies a requested ratio after this
        // call, so that one wins.
        size.wideRatio = ITF14_WIDE_RATIO;
    }
}

barcode::print::Symbol LayOutForm(Form form, const FormSymbol &symbol, barcode::print::Options size,
                                  barcode::print::BearerBars bearerBars)
{
    // size is a by-value copy, so the caller's options keep their own bearer bars.
    if (form == Form::Itf14) {
        size.bearerBars = bearerBars;
    }
    if (symbol.addOnElements.empty()) {
        return barcode::print::LayOut(SymbologyOf(form), symbol.elements, symbol.text, size);
    }
    return barcode::print::LayOutWithAddOn(symbol.elements, symbol.text, symbol.addOnElements, symbol.addOnText, size);
}

} // namespace barcode::symbols
