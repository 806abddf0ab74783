// bt_encode and the symbol handle: the data encoded as barcode-encode encodes it, through the symbols layer, and the
// symbol laid out once; every file and the bitmap are drawn from that one layout.
#include "Boundary.h"
#include "Options.h"

#include "gs1/gs1.h"
#include "print/print.h"
#include "symbols/symbols.h"

#include <exception>

struct bt_symbol
{
    std::string elements;
    std::string text;
    std::string note;
    barcode::print::Symbol laidOut;
};

namespace capi {
namespace {

// An encoder's refusal in the words of barcode-encode's error report.
[[noreturn]] void Refuse(const std::exception &error)
{
    throw Failure{BT_BAD_DATA, barcode::symbols::ReportText(error.what())};
}

bt_symbol EncodeForm(const barcode::symbols::Type &type, std::string_view data, const Settings &settings)
{
    barcode::symbols::FormSymbol form;
    try {
        form = barcode::symbols::EncodeForm(type.form, data, settings.requisites);
    } catch (const barcode::gs1::Gs1Error &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        Refuse(error);
    }
    const barcode::print::Options &size = settings.size.options;
    bt_symbol symbol{
        barcode::symbols::ElementLine(form), size.text ? form.text : std::string(), settings.size.note, {}};
    symbol.laidOut = barcode::symbols::LayOutForm(type.form, form, size, settings.bearerBars);
    return symbol;
}

bt_symbol EncodeSymbology(const barcode::symbols::Type &type, const std::string &typeName, std::string_view data,
                          const Settings &settings)
{
    barcode::symbols::Request request;
    const barcode::print::Options &size = settings.size.options;
    bt_symbol symbol{{}, {}, settings.size.note, {}};
    try {
        request = barcode::symbols::EncoderRequest(type.symbology, data, settings.check, settings.start, settings.stop);
        symbol.elements = barcode::symbols::Elements(type.symbology, request);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &error) {
        Refuse(error);
    }
    if (symbol.elements.empty()) {
        throw Failure{BT_BAD_DATA, "refused: " + typeName + " cannot encode this input"};
    }
    if (size.text) {
        symbol.text = barcode::symbols::HumanText(type.symbology, request);
    }
    symbol.laidOut = barcode::print::LayOut(type.symbology, symbol.elements, symbol.text, size);
    return symbol;
}

bt_status WriteFile(const bt_symbol *symbol, barcode::print::Format format, unsigned char **bytes, size_t *length,
                    const char *function)
{
    return Guard([&] {
        Require(symbol, function, "symbol");
        Require(bytes, function, "bytes");
        Require(length, function, "length");
        HandOut(barcode::print::File(symbol->laidOut, format), bytes, length);
    });
}

const char *TextOut(const std::string &text, size_t *length)
{
    if (length != nullptr) {
        *length = text.size();
    }
    return text.c_str();
}

} // namespace
} // namespace capi

extern "C" {

bt_status bt_encode(const char *type, const char *data, size_t length, const bt_options *options, bt_symbol **symbol)
{
    return capi::Guard([&] {
        capi::Require(symbol, "bt_encode", "symbol");
        *symbol = nullptr;
        const barcode::symbols::Type named = capi::TypeNamed(type);
        const std::string text = barcode::symbols::EncoderData(named, capi::TextOf(data, length, "bt_encode", "data"));
        const std::string typeName = type;
        const capi::Settings settings = capi::SettingsOf(options != nullptr ? *options : bt_options(), named, typeName);
        *symbol = new bt_symbol(barcode::symbols::TakesForm(named.form, named.symbology, text)
                                    ? capi::EncodeForm(named, text, settings)
                                    : capi::EncodeSymbology(named, typeName, text, settings));
    });
}

void bt_symbol_free(bt_symbol *symbol)
{
    delete symbol;
}

const char *bt_symbol_elements(const bt_symbol *symbol, size_t *length)
{
    return symbol == nullptr ? nullptr : capi::TextOut(symbol->elements, length);
}

const char *bt_symbol_text(const bt_symbol *symbol, size_t *length)
{
    return symbol == nullptr ? nullptr : capi::TextOut(symbol->text, length);
}

const char *bt_symbol_note(const bt_symbol *symbol, size_t *length)
{
    return symbol == nullptr ? nullptr : capi::TextOut(symbol->note, length);
}

bt_status bt_symbol_size(const bt_symbol *symbol, int *widthDots, int *heightDots, int *dpi, double *widthMm,
                         double *heightMm)
{
    return capi::Guard([&] {
        capi::Require(symbol, "bt_symbol_size", "symbol");
        const barcode::print::Symbol &laidOut = symbol->laidOut;
        if (widthDots != nullptr) {
            *widthDots = laidOut.width;
        }
        if (heightDots != nullptr) {
            *heightDots = laidOut.height;
        }
        if (dpi != nullptr) {
            *dpi = laidOut.dpi;
        }
        if (widthMm != nullptr) {
            *widthMm = laidOut.WidthMillimetres();
        }
        if (heightMm != nullptr) {
            *heightMm = laidOut.HeightMillimetres();
        }
    });
}

bt_status bt_symbol_png(const bt_symbol *symbol, unsigned char **bytes, size_t *length)
{
    return capi::WriteFile(symbol, barcode::print::Format::Png, bytes, length, "bt_symbol_png");
}

bt_status bt_symbol_pbm(const bt_symbol *symbol, unsigned char **bytes, size_t *length)
{
    return capi::WriteFile(symbol, barcode::print::Format::Pbm, bytes, length, "bt_symbol_pbm");
}

bt_status bt_symbol_svg(const bt_symbol *symbol, unsigned char **bytes, size_t *length)
{
    return capi::WriteFile(symbol, barcode::print::Format::Svg, bytes, length, "bt_symbol_svg");
}

bt_status bt_symbol_pdf(const bt_symbol *symbol, unsigned char **bytes, size_t *length)
{
    return capi::WriteFile(symbol, barcode::print::Format::Pdf, bytes, length, "bt_symbol_pdf");
}

bt_status bt_symbol_eps(const bt_symbol *symbol, unsigned char **bytes, size_t *length)
{
    return capi::WriteFile(symbol, barcode::print::Format::Eps, bytes, length, "bt_symbol_eps");
}

bt_status bt_symbol_bitmap(const bt_symbol *symbol, unsigned char **bits, int *width, int *height, size_t *stride)
{
    return capi::Guard([&] {
        capi::Require(symbol, "bt_symbol_bitmap", "symbol");
        capi::Require(bits, "bt_symbol_bitmap", "bits");
        capi::Require(width, "bt_symbol_bitmap", "width");
        capi::Require(height, "bt_symbol_bitmap", "height");
        capi::Require(stride, "bt_symbol_bitmap", "stride");
        const barcode::print::Bitmap bitmap = barcode::print::Raster(symbol->laidOut);
        const std::string_view rows(reinterpret_cast<const char *>(bitmap.Row(0)),
                                    bitmap.BytesPerRow() * static_cast<std::size_t>(bitmap.Height()));
        std::size_t length = 0;
        capi::HandOut(rows, bits, &length);
        *width = bitmap.Width();
        *height = bitmap.Height();
        *stride = bitmap.BytesPerRow();
    });
}

} // extern "C"
