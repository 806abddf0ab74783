// bt_encode and the symbol handle: the data encoded as barcode-encode encodes it, through the symbols layer, and the
// symbol laid out once; every file and the bitmap are drawn from that one layout. bt_encode_file does the same in
// one call, with no handle, and writes the file into the caller's buffer.
#include "Boundary.h"
#include "Options.h"

#include "gs1/gs1.h"
#include "print/print.h"
#include "symbols/symbols.h"

#include <cstring>
#include <exception>

// What the handle owns: the strings bt_symbol_elements, bt_symbol_text and bt_symbol_note point
// into, and the layout the files are drawn from. No function here changes it after bt_encode,
// which keeps those pointers valid until bt_symbol_free. The encoding functions fill it by
// position, so the order of the members matters.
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
    // Throwing a Failure fixes the status as bad data. Left as it was, the exception would be
    // sorted by its standard type in Guard, where a plain std::invalid_argument counts as a bad
    // option.
    throw Failure{BT_BAD_DATA, barcode::symbols::ReportText(error.what())};
}

// Encodes data as one of the forms and lays it out. Only the encoding stands inside the try: what
// the layout throws, such as a face that cannot be read, must reach Guard unchanged to keep its
// own status.
bt_symbol EncodeForm(const barcode::symbols::Type &type, std::string_view data, const Settings &settings)
{
    barcode::symbols::FormSymbol form;
    try {
        form = barcode::symbols::EncodeForm(type.form, data, settings.requisites);
    } catch (const barcode::gs1::Gs1Error &) {
        // Passed on with its own message, without the rewording in Refuse; Guard already makes bad
        // data of it.
        throw;
    } catch (const std::bad_alloc &) {
        // Must stand before the std::exception handler, which would also catch it and report a
        // lack of memory as bad data.
        throw;
    } catch (const std::exception &error) {
        Refuse(error);
    }
    const barcode::print::Options &size = settings.size.options;
    // With the text off, form.text is left out of the handle, so bt_symbol_text gives an empty
    // string.
    bt_symbol symbol{
        barcode::symbols::ElementLine(form), size.text ? form.text : std::string(), settings.size.note, {}};
    symbol.laidOut = barcode::symbols::LayOutForm(type.form, form, size, settings.bearerBars);
    return symbol;
}

// The counterpart of EncodeForm for a plain symbology: builds the request, encodes it to an
// element string and lays that out. As there, the layout stays outside the try so that its
// failures keep their own status.
bt_symbol EncodeSymbology(const barcode::symbols::Type &type, const std::string &typeName, std::string_view data,
                          const Settings &settings)
{
    // Declared outside the try because the text under the bars is made from the same request after
    // the encoding.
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
    // An encoder can also refuse by returning no elements instead of throwing; that becomes bad
    // data too, with the type's name in the message.
    if (symbol.elements.empty()) {
        throw Failure{BT_BAD_DATA, "refused: " + typeName + " cannot encode this input"};
    }
    if (size.text) {
        symbol.text = barcode::symbols::HumanText(type.symbology, request);
    }
    // An empty text is passed when the text is off, the same one the handle keeps.
    symbol.laidOut = barcode::print::LayOut(type.symbology, symbol.elements, symbol.text, size);
    return symbol;
}

// The shared body of the five file functions: they differ in the format and in the function name
// used in messages. The symbol is only read, so one handle can be written in several formats in
// turn.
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

// The options the caller gave, or barcode-encode's defaults for NULL.
const bt_options &OptionsOr(const bt_options *options)
{
    // One set of defaults serves all calls that pass NULL. It is const, and C++ makes its first
    // initialization safe between threads, so no lock is needed.
    static const bt_options defaults;
    return options != nullptr ? *options : defaults;
}

// data encoded as type and laid out, for bt_encode and bt_encode_file; function names the caller in messages.
bt_symbol Encode(const char *type, const char *data, size_t length, const bt_options *options, const char *function)
{
    // Comes first because it refuses a NULL type; typeName below is built from the same pointer
    // and relies on that.
    const barcode::symbols::Type named = TypeNamed(type, function);
    const std::string text = barcode::symbols::EncoderData(named, TextOf(data, length, function, "data"));
    const std::string typeName = type;
    const Settings settings = SettingsOf(OptionsOr(options), named, typeName);
    // The data has a say as well as the type, so one type name can lead to either path. The
    // converted text is tested, not the bytes the caller gave.
    return barcode::symbols::TakesForm(named.form, named.symbology, text)
               ? EncodeForm(named, text, settings)
               : EncodeSymbology(named, typeName, text, settings);
}

// The print layer's format of a bt_format; a bad option for a number the header does not name.
barcode::print::Format FormatOf(const bt_format &format)
{
    const int value = EnumValue(format);
    // The switch is on the int, and a number without a case, such as 5, falls out of it to the
    // throw below.
    switch (value) {
    case BT_FORMAT_PNG:
        return barcode::print::Format::Png;
    case BT_FORMAT_PBM:
        return barcode::print::Format::Pbm;
    case BT_FORMAT_SVG:
        return barcode::print::Format::Svg;
    case BT_FORMAT_PDF:
        return barcode::print::Format::Pdf;
    case BT_FORMAT_EPS:
        return barcode::print::Format::Eps;
    }
    throw Failure{BT_BAD_OPTION, "bt_encode_file: format " + std::to_string(value) +
                                     " is none of BT_FORMAT_PNG, _PBM, _SVG, _PDF and _EPS"};
}

// Lends the string's own buffer without a copy, so text must belong to the handle and not be a
// temporary. The length counts bytes, including a NUL inside the text, where strlen would stop
// early.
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

// Clears *symbol before anything can fail after the pointer check, so a refused type, option or
// data leaves NULL there and bt_symbol_free can be called on it regardless.
bt_status bt_encode(const char *type, const char *data, size_t length, const bt_options *options, bt_symbol **symbol)
{
    return capi::Guard([&] {
        capi::Require(symbol, "bt_encode", "symbol");
        *symbol = nullptr;
        *symbol = new bt_symbol(capi::Encode(type, data, length, options, "bt_encode"));
    });
}

// Encodes anew on each call and keeps nothing between them. For a file of 500 bytes, a call with
// capacity 400 returns BT_OK, writes nothing and sets the length to 500; a second call with 500
// bytes gets the file. The caller must therefore compare the length with its capacity, not just
// check the status.
bt_status bt_encode_file(const char *type, const char *data, size_t length, const bt_options *options, bt_format format,
                         unsigned char *buffer, size_t capacity, size_t *fileLength)
{
    return capi::Guard([&] {
        capi::Require(fileLength, "bt_encode_file", "file_length");
        *fileLength = 0;
        if (capacity != 0) {
            capi::Require(buffer, "bt_encode_file", "buffer");
        }
        // Checked before the encoding, so that a wrong format is refused without that work, and
        // ahead of any fault in the type or data.
        const barcode::print::Format written = capi::FormatOf(format);
        const std::string file =
            barcode::print::File(capi::Encode(type, data, length, options, "bt_encode_file").laidOut, written);
        // A file of exactly capacity bytes still fits; no NUL is added after it.
        if (file.size() <= capacity) {
            std::memcpy(buffer, file.data(), file.size());
        }
        *fileLength = file.size();
    });
}

void bt_symbol_free(bt_symbol *symbol)
{
    delete symbol;
}

// With a NULL symbol this returns NULL and leaves *length untouched; the text and note functions
// do the same.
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

// Only the symbol is required. Each size is read from the finished layout, so nothing is computed
// from the options again.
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

// Draws the layout into a bitmap of its own on each call and hands out a copy of its rows. The
// caller's width, height and stride are written after the copy succeeds, so a failure leaves all
// three as they were.
bt_status bt_symbol_bitmap(const bt_symbol *symbol, unsigned char **bits, int *width, int *height, size_t *stride)
{
    return capi::Guard([&] {
        capi::Require(symbol, "bt_symbol_bitmap", "symbol");
        capi::Require(bits, "bt_symbol_bitmap", "bits");
        capi::Require(width, "bt_symbol_bitmap", "width");
        capi::Require(height, "bt_symbol_bitmap", "height");
        capi::Require(stride, "bt_symbol_bitmap", "stride");
        const barcode::print::Bitmap bitmap = barcode::print::Raster(symbol->laidOut);
        // Views the rows as one run of bytes from the first row on, which relies on the bitmap
        // keeping them one after another: 100 rows of 40 bytes are 4000 bytes. The view points
        // into bitmap, which must live until HandOut has copied it.
        const std::string_view rows(reinterpret_cast<const char *>(bitmap.Row(0)),
                                    bitmap.BytesPerRow() * static_cast<std::size_t>(bitmap.Height()));
        // HandOut needs somewhere to put the length, but the caller is not given it: it is *stride
        // times *height.
        std::size_t length = 0;
        capi::HandOut(rows, bits, &length);
        *width = bitmap.Width();
        *height = bitmap.Height();
        *stride = bitmap.BytesPerRow();
    });
}

} // extern "C"
