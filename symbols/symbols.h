// What every front end makes of a request, so that the window, barcode-encode and the C interface give the same
// symbol from the same input: the call to the one encoder a symbology selects, the line of text under its symbol,
// the GS1 forms' encoder calls, and the sizes the forms are printed at where none is asked for.
//
// A layer above the encoder, print, GS1 and address libraries. The encoders' texts are in their code page
// (Shift_JIS): EncoderData and EncoderRequest make them of what was typed (UTF-8), by the address library's
// characters and its one conversion.
#pragma once

#include <barcodetest/print.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Everything this header declares is the library's interface and nothing else is: the library is compiled with
// hidden visibility, and a shared build exports what is declared between this push and its pop.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace barcode::symbols {

using barcode::print::Symbology;

// What a symbology's encoder takes: the data, the check flag, and the start and stop characters (character code 0
// for an emptied field). A symbology reads only the options its encoder has.
struct Request
{
    std::string data;
    bool check = false;
    char start = 0;
    char stop = 0;
};

// The request of typed texts (UTF-8) in the encoders' code page, Shift_JIS: the data, then the start and stop
// characters that symbology's encoder reads (character code 0 for an empty field), converted in that order so that
// a character Shift_JIS cannot hold is reported from the first field that has it. Raises std::runtime_error naming
// that character ("'€' は Shift_JIS で表せない文字です"), the words of the window's error box.
Request EncoderRequest(Symbology symbology, std::string_view data, bool check, std::string_view start,
                       std::string_view stop);

// The customer barcode reads 20 data positions and is always handed at least 21 bytes: blanks are appended up to
// that length, and a longer text is passed whole.
constexpr std::size_t CUSTOMER_DATA_LENGTH = 21;
std::string PadCustomerData(std::string data);

// The element string of the one encoder symbology selects; empty when the encoder refuses the input. Raises what
// the encoders raise (barcode::EConvertError).
std::string Elements(Symbology symbology, const Request &request);

// What the symbol of an accepted request carries, in printable ASCII:
//  - EAN/JAN: all 13 or 8 digits, with the check digit the encoder computed;
//  - Code 39: the data between asterisks, with the check character when it is added;
//  - Code 128: the data characters, without function characters, code-set changes and control characters;
//  - NW-7: the data between its start and stop characters, with the check character when it is added;
//  - ITF: the digits that were paired, the check digit included;
//  - the customer barcode: nothing, it carries no text.
// Call it only for a request that Elements encoded: it takes the encoder's rules for granted.
std::string HumanText(Symbology symbology, const Request &request);

// The GS1 forms beside the symbologies: each writes its encoder's input from the data.
enum class Form { None, Gs1_128, Itf14, PaymentSlip };

// A type as front ends name it: a symbology alone, or a form and the symbology of its encoder.
struct Type
{
    Symbology symbology;
    Form form;
};

// The types by name: "ean", "code39", "code128", "nw7", "itf", "customer", "gs1-128", "itf14" and "payment"; nothing
// for any other name.
std::optional<Type> TypeNamed(std::string_view name);

// The data as a type's encoder is given it, still UTF-8: for the types whose data is digits with a few signs and
// letters (ean, itf, customer, itf14 and payment) full-width digits and signs, ＋ among them, folded to ASCII as a
// Japanese keyboard types them and as the address library folds an address; any other type's data, and bytes that
// are not UTF-8, as they are, for the encoder to refuse.
std::string EncoderData(const Type &type, std::string_view data);

// The names, as a sentence lists them.
constexpr std::string_view TYPE_LIST = "ean, code39, code128, nw7, itf, customer, gs1-128, itf14 or payment";

// The options a symbology's encoder takes, and their presets: the check flag's, and the texts of the start and stop
// fields. An option not enabled is one the encoder does not read.
struct OptionPreset
{
    bool checkDigit;
    const char *startText;
    bool startEnabled;
    const char *stopText;
    bool stopEnabled;
};

const OptionPreset &PresetOf(Symbology symbology);

// The symbology whose encoder a form's input is for: Code 128 for GS1-128 and the payment slip, ITF for ITF-14, EAN
// for Form::None (EAN with an add-on).
Symbology SymbologyOf(Form form);

// What a form makes of one data text: the element string, the text under the symbol and, for EAN, the add-on's.
struct FormSymbol
{
    std::string elements;
    std::string text;
    std::string addOnElements;
    std::string addOnText;
};

// Whether a form makes the symbol of data: a form, or EAN with a "+" in data.
bool TakesForm(Form form, Symbology symbology, std::string_view data);

// The symbol of data by its form; Form::None is EAN with an add-on. requisites: GS1-128 data must hold the
// identifiers each needs beside it. Raises barcode::gs1::Gs1Error for data the form refuses, and what the encoders
// raise (barcode::EConvertError).
FormSymbol EncodeForm(Form form, std::string_view data, bool requisites);

// The element string of a form as a line: an add-on's after the main symbol's, a blank between.
std::string ElementLine(const FormSymbol &symbol);

// The text of an error report, the same in every front end: "." is appended when the message's last character sorts
// after ".".
std::string ReportText(const std::string &message);

// Why a laid-out address label cannot be printed as its row says, or empty: a character its face has no glyph for
// ("the labels' face has no 😀 (U+1F600)"), which would print as an empty box, or text that fits only below
// print::MIN_LABEL_TEXT_POINT, which nobody can read. Such a label is left out, never printed.
std::string UnprintableLabel(const print::LabelLayout &layout);

// A number as a person writes it: "0.33", "10", "86.4".
std::string NumberText(double value);

// The words an option's value out of its range is refused with: "--dpi takes a whole number from 72 to 4800, not
// '5000'", "--x-dim takes a number from 0.001 to 100, not '200'"; text is the value as given.
std::string WholeNumberRefusal(std::string_view option, int low, int high, std::string_view text);
std::string NumberRefusal(std::string_view option, double low, double high, std::string_view text);

// An option the type does not take, or options that contradict each other, in barcode-encode's words: "--ratio
// applies to code39, nw7 and itf only, not to ean".
class OptionError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Refuses an option the type named typeName does not take: "OPTION applies to TYPES only, not to TYPENAME". Raises
// OptionError.
void RequireApplies(bool applies, std::string_view option, std::string_view types, std::string_view typeName);

// The text of a one-character field, --start or --stop: at most one character of UTF-8, an empty text the emptied
// field. Raises OptionError for a longer one: "--start takes one character, not 'AB'".
std::string FieldText(std::string_view option, std::string_view text);

// Refuses --check, --start and --stop where the type's encoder does not read them, and all three for a form, which
// writes its own check digit and code sets. Raises OptionError.
void RequirePresetOptions(const Type &type, std::string_view typeName, bool check, bool start, bool stop);

// The ranges the size options take: a module of 1 to 4 dots (the window's magnifications), and in millimetres a
// module up to 100 and bars up to 1000 high; anything wider is a typing error rather than a barcode.
constexpr int MAX_MODULE_DOTS = 4;
constexpr double MIN_X_MM = 0.001;
constexpr double MAX_X_MM = 100.0;
constexpr double MIN_HEIGHT_MM = 0.1;
constexpr double MAX_HEIGHT_MM = 1000.0;

// The size of an exported symbol as it was asked for, each field unset where it was not: the module in dots (-m), in
// millimetres (--x-dim) or as the customer barcode's point size (--point), at dpi; the bar height in dots or in
// millimetres; the wide elements' ratio; the bars made thinner by dots or by millimetres, with the bar reduction as
// it was written ("1", "0.05mm") for its refusal; the text under the bars and the quiet zones.
struct SizeRequest
{
    std::optional<int> moduleDots;
    std::optional<double> moduleMm;
    std::optional<double> point;
    std::optional<int> dpi;
    std::optional<int> heightDots;
    std::optional<double> heightMm;
    std::optional<double> ratio;
    std::optional<int> reductionDots;
    std::optional<double> reductionMm;
    std::string reductionText;
    bool text = true;
    bool quietZones = true;
};

// What a size request makes for a type: the print options in whole dots, and a note when the module asked for in
// millimetres is not a whole number of dots ("X is 0.338667 mm (8 dots at 600 dpi), the nearest whole number of dots
// to 0.33 mm"), empty otherwise.
struct Size
{
    barcode::print::Options options;
    std::string note;
};

// The size of request for type, named typeName in messages: millimetres and point sizes become the nearest whole
// number of dots at the resolution, and a form's own sizes fill in what was not asked for. Raises OptionError for an
// option the type does not take, two options that both set the module, or a bar reduction that leaves nothing of a
// bar.
Size SizeOf(const SizeRequest &request, const Type &type, std::string_view typeName);

// ITF-14 by GS1: the narrowest module it allows, bars 31.75 mm high and wide elements 2.5 times the narrow.
constexpr double ITF14_MIN_X_MM = 0.495;
constexpr double ITF14_MIN_HEIGHT_MM = 31.75;
constexpr double ITF14_WIDE_RATIO = 2.5;

// The whole number of dots that is at least millimetres at dpi.
int DotsAtLeast(double millimetres, int dpi);

// The forms' printed sizes where none is given, at size.dpi: for the payment slip the widest module that keeps the
// symbol and its 2.54 mm quiet zones within 60 mm, and bars 10 mm high, by GS1 Japan's guideline; for ITF-14 the
// narrowest module GS1 allows, bars 31.75 mm high and wide elements 2.5 times the narrow. moduleGiven and heightGiven
// keep what the caller asked for.
void ApplyFormSize(Form form, bool moduleGiven, bool heightGiven, barcode::print::Options &size);

// The laid-out symbol of a form: the main symbol alone, or EAN with its add-on. ITF-14 is drawn with bearerBars, the
// other forms without.
barcode::print::Symbol LayOutForm(Form form, const FormSymbol &symbol, barcode::print::Options size,
                                  barcode::print::BearerBars bearerBars);

} // namespace barcode::symbols

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
