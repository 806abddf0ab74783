// The GS1 forms that labels and payment slips print, made ready for the encoders: GS1-128 with application
// identifiers, the convenience-store payment slip, ITF-14 and EAN with an add-on. Each takes a data text as people
// write it and gives the encoder's input and the text printed under the symbol, or refuses it with a message that
// names the application identifier, the place and the rule that was broken: "(17) 261340: month 13".
//
// A layer above the encoder library and beside the print library; the standard library only.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Everything this header declares is the library's interface and nothing else is: the library is compiled with
// hidden visibility, and a shared build exports what is declared between this push and its pop.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace barcode::gs1 {

// The encoder a form's input is for.
enum class Encoder { Jan, Code128, Itf };

// A form made ready for its encoder.
struct Form
{
    Encoder encoder = Encoder::Code128;
    // The encoder's data text: for Code 128 in its escape language ("<FNC1><01><04>..."), for ITF and EAN digits.
    std::string data;
    // Code 128's starting code set, 'A', 'B' or 'C'; 0 for the other encoders.
    char start = 0;
    // The text printed under the symbol, such as "(01)04912345678904(17)261231(10)ABC123".
    std::string text;
    // EAN only: the add-on's 2 or 5 digits, or empty for none.
    std::string addOn;
};

// A data text that a form refuses. what() is the message, in UTF-8.
class Gs1Error : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// How Gs1_128 holds data to the dictionary beyond each identifier's own data.
struct Gs1_128Options
{
    // Every identifier has the identifiers it needs in the same data: a batch (10) the GTIN (01) of its item, a
    // serial number (21) the GTIN or another key. false for a label whose partner identifiers stand in another
    // symbol beside this one, the GTIN in an EAN-13.
    bool requisites = true;
};

// GS1-128 from element strings written "(01)04912345678904(17)261231(10)ABC123", or with square brackets
// "[01]...". Each application identifier must be known to the GS1 Barcode Syntax Dictionary, and its data must keep
// its length, character set, check digit, date and other rules, and the identifiers it needs must stand beside it
// unless options say otherwise. The Code 128 input starts with FNC1 and has FNC1
// after every variable-length field that is not last, in the start set and code-set changes that give the fewest
// symbol characters.
Form Gs1_128(std::string_view text, const Gs1_128Options &options = {});

// The convenience-store payment slip: AI (91) with its 44 digits as printed under the symbol, or the first 43,
// whose check digit is computed.
Form PaymentSlip(std::string_view digits);

// The slip's symbol as the stores' scanners take it, from GS1 Japan's guideline for payment collection by GS1-128
// ("GS1-128による標準料金代理収納ガイドライン", 流通システム開発センター, chapter 2 "バーコードの表示").
// Modules of the slip's Code 128 symbol: start C, FNC1, the 22 digit pairs of "91" and its 42 digits and the check
// character, 11 modules each, then the 13-module stop.
inline constexpr int PAYMENT_SLIP_MODULES = (1 + 1 + 22 + 1) * 11 + 13;

// The whole symbol, its two quiet zones included, stays within the 60 mm that a store's hand scanner reads in one
// pass.
inline constexpr double PAYMENT_SLIP_MAX_WIDTH_MM = 60.0;
// Each quiet zone is a fixed 2.54 mm, whatever the module.
inline constexpr double PAYMENT_SLIP_QUIET_ZONE_MM = 2.54;
// The bars stand at least 10 mm tall.
inline constexpr double PAYMENT_SLIP_MIN_HEIGHT_MM = 10.0;

// The module the slips are printed at: three dots of a 400 dpi printer, 0.19 mm (two dots at 300 dpi and four at
// 600 dpi give 0.169 mm, three at 480 dpi 0.158 mm).
inline constexpr double PAYMENT_SLIP_MODULE_MM = 0.19;
// The symbol's bars at that module, quiet zones left out: 54.72 mm.
inline constexpr double PAYMENT_SLIP_SYMBOL_WIDTH_MM = PAYMENT_SLIP_MODULES * PAYMENT_SLIP_MODULE_MM;
// The widest module that keeps the whole symbol within its 60 mm: about 0.1907 mm.
inline constexpr double PAYMENT_SLIP_MAX_MODULE_MM =
    (PAYMENT_SLIP_MAX_WIDTH_MM - 2 * PAYMENT_SLIP_QUIET_ZONE_MM) / PAYMENT_SLIP_MODULES;

// ITF-14: 13 digits and the GS1 check digit computed, or 14 digits whose check digit is verified.
Form Itf14(std::string_view digits);

// EAN-13 or EAN-8 with an add-on of 2 or 5 digits after a "+": "490123456789+12", "4901234+52495"; or without one.
Form EanWithAddOn(std::string_view text);

} // namespace barcode::gs1

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif
