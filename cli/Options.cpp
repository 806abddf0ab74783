// Parsing and checking of barcode-encode's arguments. An option the window disables for a symbology is refused
// for it here, so that no option is silently ignored.
#include "cli/Options.h"

#include "render/Request.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace cli {
namespace {

// The -t names, in the order of the window's CB01.
constexpr std::array<std::string_view, render::SYMBOLOGY_COUNT> TYPE_NAMES = {"ean", "code39", "code128",
                                                                              "nw7", "itf",    "customer"};

constexpr int MAX_MAGNIFICATION = 4;
// More threads than any machine this runs on has cores; each holds a few chunks of lines and their results.
constexpr int MAX_JOBS = 256;

int SymbologyOf(std::string_view name)
{
    for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i) {
        if (TYPE_NAMES[i] == name) {
            return static_cast<int>(i);
        }
    }
    throw UsageError("unknown type '" + std::string(name) + "': use ean, code39, code128, nw7, itf or customer");
}

// A decimal integer in [low, high], the whole text and nothing else.
int Number(std::string_view option, std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + std::string(text) + "'");
    }
    return value;
}

// Characters of a UTF-8 text, counted by the bytes that do not continue a character.
std::size_t CharacterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// The one-character fields hold at most one character; an empty text is an emptied field (character code 0).
std::string FieldText(std::string_view option, std::string_view text)
{
    if (CharacterCount(text) > 1) {
        throw UsageError(std::string(option) + " takes one character, not '" + std::string(text) + "'");
    }
    return std::string(text);
}

// Walks the arguments, handing out the value of an option given as "--opt VALUE", "--opt=VALUE" or "-o VALUE".
class ArgumentReader
{
public:
    explicit ArgumentReader(const std::vector<std::string> &args) : args_(args) {}

    bool Done() const { return next_ >= args_.size(); }
    const std::string &Take() { return args_[next_++]; }

    std::string Value(std::string_view option, const std::optional<std::string> &attached)
    {
        if (attached) {
            return *attached;
        }
        if (Done()) {
            throw UsageError(std::string(option) + " needs a value");
        }
        return Take();
    }

private:
    const std::vector<std::string> &args_;
    std::size_t next_ = 0;
};

struct Given
{
    bool check = false;
    std::optional<std::string> start;
    std::optional<std::string> stop;
    std::vector<std::string> data;
};

// Applies one option; false when arg is not one.
bool ApplyOption(const std::string &arg, ArgumentReader &reader, Options &options, Given &given)
{
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const std::optional<std::string> attached =
        equals == std::string::npos ? std::nullopt : std::optional<std::string>(arg.substr(equals + 1));
    const bool flag = !attached.has_value();
    if ((name == "--help" || name == "-h") && flag) {
        options.help = true;
    } else if (name == "--version" && flag) {
        options.version = true;
    } else if (name == "-t") {
        options.typeName = reader.Value(name, attached);
        options.symbology = SymbologyOf(options.typeName);
    } else if (name == "--check" && flag) {
        given.check = true;
    } else if (name == "--start") {
        given.start = FieldText(name, reader.Value(name, attached));
    } else if (name == "--stop") {
        given.stop = FieldText(name, reader.Value(name, attached));
    } else if (name == "-m") {
        options.magnification = Number(name, reader.Value(name, attached), 1, MAX_MAGNIFICATION);
    } else if (name == "-o") {
        options.output = reader.Value(name, attached);
    } else if (name == "--height") {
        options.height = Number(name, reader.Value(name, attached), 1, std::numeric_limits<int>::max());
    } else if (name == "--picture" && flag) {
        options.picture = true;
    } else if (name == "--batch" && flag) {
        options.batch = true;
    } else if (name == "-j") {
        options.jobs = Number(name, reader.Value(name, attached), 1, MAX_JOBS);
    } else {
        return false;
    }
    return true;
}

void RequireApplies(bool applies, std::string_view option, std::string_view types, const Options &options)
{
    if (!applies) {
        throw UsageError(std::string(option) + " applies to " + std::string(types) + " only, not to " +
                         options.typeName);
    }
}

// The window's presets fill in what was not given; what the window disables for the symbology may not be given.
void ApplyPreset(const Given &given, Options &options)
{
    const render::OptionPreset &preset = *render::PresetOf(options.symbology);
    if (given.check) {
        RequireApplies(preset.checkDigit, "--check", "code39, nw7 and itf", options);
    }
    if (given.start) {
        RequireApplies(preset.startEnabled, "--start", "code128 and nw7", options);
    }
    if (given.stop) {
        RequireApplies(preset.stopEnabled, "--stop", "nw7", options);
    }
    options.check = given.check;
    options.start = given.start.value_or(preset.startText);
    options.stop = given.stop.value_or(preset.stopText);
}

void CheckOutput(Options &options)
{
    if (!options.output) {
        if (options.picture || options.height) {
            throw UsageError(std::string(options.picture ? "--picture" : "--height") + " needs -o FILE");
        }
        return;
    }
    if (options.picture && options.height) {
        throw UsageError("--picture draws the window's picture, whose bars are 99 pixels high; drop --height");
    }
    const std::optional<render::ImageFormat> format = render::FormatOfFileName(*options.output);
    if (!format) {
        throw UsageError("-o " + *options.output + ": the name must end in .png, .svg or .pbm");
    }
    options.format = *format;
    if (options.batch && options.output->find("{n}") == std::string::npos) {
        throw UsageError("with --batch, -o needs {n} in the file name, for the line number");
    }
}

} // namespace

Options ParseOptions(const std::vector<std::string> &args)
{
    Options options;
    Given given;
    ArgumentReader reader(args);
    bool optionsEnded = false;
    while (!reader.Done()) {
        const std::string &arg = reader.Take();
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            given.data.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (!ApplyOption(arg, reader, options, given)) {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    if (options.help || options.version) {
        return options;
    }
    if (options.symbology < 0) {
        throw UsageError("-t TYPE is required");
    }
    ApplyPreset(given, options);
    if (!options.batch && options.jobs != 1) {
        throw UsageError("-j spreads a batch over threads; it needs --batch");
    }
    if (options.batch && !given.data.empty()) {
        throw UsageError("--batch reads DATA from standard input; remove '" + given.data.front() + "'");
    }
    if (!options.batch && given.data.size() != 1) {
        throw UsageError(given.data.empty() ? "DATA is missing" : "one DATA only; quote a text with blanks");
    }
    options.data = options.batch ? std::string() : given.data.front();
    CheckOutput(options);
    return options;
}

std::string UsageText()
{
    return "Usage: barcode-encode -t TYPE [--check] [--start C] [--stop C] [-m N]\n"
           "                      [-o FILE [--height N | --picture]] DATA\n"
           "       barcode-encode -t TYPE [options] --batch [-j N] [-o PATTERN] < LINES\n"
           "TYPE is ean, code39, code128, nw7, itf or customer. Try 'barcode-encode --help'.\n";
}

std::string HelpText()
{
    return R"(Usage: barcode-encode -t TYPE [options] DATA
  or:  barcode-encode -t TYPE [options] --batch < LINES

Encodes DATA as the Barcode Test window does and prints its element string on one
line: one digit per bar or space (a bar when odd, v / 2 + 1 modules wide), or for
the customer barcode one digit per bar position (4 top, 2 middle, 1 bottom third).
With -o it writes the symbol as an image instead.

Types, in the window's order:
  ean        JAN/EAN: EAN-8 for up to 8 digits, EAN-13 for more; the check digit is
             always computed (a typed one is replaced)
  code39     Code 39, between the start and stop characters "*"
  code128    Code 128; special characters in angle brackets, such as <FNC1> or
             <CODEC>, and code set C's digit pairs too: <12><34>; "<<" stands
             for "<" and ">>" for ">"
  nw7        NW-7 (Codabar), between a start and a stop character
  itf        ITF (Interleaved 2 of 5), digits only
  customer   Japanese postal customer barcode: the postal code and the address
             number; padded with blanks to 21 bytes, as the window does

Options:
  -t TYPE      the symbology (required)
  --check      add the check character (code39, nw7 and itf only); without it there
               is none. (The window ticks its check box for these types.)
  --start C    nw7: the start character, default A
               code128: the starting code set A, B or C, default A
  --stop C     nw7: the stop character, default A
  -m N         magnification 1 to 4, pixels per module (default 2, as the window)
  -o FILE      write an image instead of the element string; the format follows the
               extension: .png (pixels drawn as the window draws them), .svg (one
               black rectangle per bar on white, module widths times N) or .pbm.
               The image is sized to the symbol, with a quiet zone of 10 modules
               each side (customer barcode: 2 positions); linear bars are 99 pixels
               high, customer bars 6 x N
  --height N   with -o: linear bars N pixels high instead of 99
  --picture    with -o: the window's 547 x 99 picture instead, pixel for pixel what
               its Disp button shows for the same settings
  --batch      one DATA per line from standard input, one element string per line to
               standard output; a line that fails leaves an empty output line and its
               error, with the line number, on standard error, and the batch goes on.
               With -o, {n} in the file name becomes the line number (1, 2, ...)
               and one image is written per line. A line longer than 1048576 bytes,
               one with a NUL or one that is not UTF-8 fails alone. Progress shows
               on standard error when it is a terminal and the batch takes long
  -j N         with --batch: spread the lines over N threads (1 to 256, default 1);
               output and errors stay in line order
  -h, --help   this text
  --version    the program's name and version
  --           ends the options, for a DATA that starts with "-"

DATA, C and the lines of --batch are UTF-8 and are converted to Shift_JIS exactly as
the window converts what is typed. A CR before a line's end is dropped; an empty
line is an empty DATA; a UTF-8 byte order mark before the first line is dropped.
The -o name is used as given; {n} is its only substitution.

Errors go to standard error: a digit error, a too-short EAN text or a character
Shift_JIS cannot hold with the message the window's error box shows; an input the
encoder refuses as "refused".
Exit status: 0 done; 1 not encoded or not written (with --batch: some lines failed);
2 bad usage.

Examples:
  barcode-encode -t ean 490123456789
  barcode-encode -t ean -m 3 -o ean13.png 4901234
  barcode-encode -t code39 --check -o code39.svg CODE39
  barcode-encode -t code128 --start B -o code128.png 'Barcode <FNC1>128'
  barcode-encode -t code128 --start C '<12><34><56>'
  barcode-encode -t nw7 --start A --stop B --check 123456
  barcode-encode -t itf --check -o itf.pbm 1234567
  barcode-encode -t customer -o customer.png 1050011
  barcode-encode -t ean --picture -o picture.png 490123456789
  barcode-encode -t ean --batch < numbers.txt > elements.txt
  barcode-encode -t ean --batch -o 'ean-{n}.png' < numbers.txt
)";
}

} // namespace cli
