// Parsing and checking of barcode-encode's arguments. An option the window disables for a symbology is refused
// for it here, so that no option is silently ignored.
#include "cli/Options.h"

#include "cli/Numbers.h"
#include "cli/Sheet.h"
#include "symbols/FileWriter.h"

#include "gs1/gs1.h"
#include "programs/Request.h"

#include "print/print.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

namespace cli {
namespace {

// More threads than any machine this runs on has cores; each holds a few chunks of lines and their results.
constexpr int MAX_JOBS = 256;
using barcode::symbols::MAX_HEIGHT_MM;
using barcode::symbols::MAX_X_MM;
// The highest column number --postal-column and --address-column take: far more columns than any address list has.
constexpr int MAX_COLUMN = 10000;

// Sets symbology and form together from one name, which TypeOf later joins again. A repeated -t
// replaces both, so the last one wins. CheckAddressOutput also calls this with "customer" when no
// -t was given.
void ApplyType(std::string_view name, Options &options)
{
    // Nothing in options is touched until the name is known, so a refused name leaves symbology
    // and form as they were.
    const std::optional<barcode::symbols::Type> type = barcode::symbols::TypeNamed(name);
    if (!type) {
        throw UsageError("unknown type '" + std::string(name) + "': use " + std::string(barcode::symbols::TYPE_LIST));
    }
    options.symbology = static_cast<int>(type->symbology);
    options.form = type->form;
}

// --postal-column and --address-column: a number from 1 when the text is all digits, otherwise a column's name.
ColumnChoice ColumnOf(std::string_view option, std::string_view text)
{
    // std::all_of is true for an empty range, so without this test an empty text would go to
    // Number as a column number and be refused there, with a message that says nothing about
    // names.
    if (text.empty()) {
        throw UsageError(std::string(option) + " needs a column number or a column name");
    }
    // "3" gives number 3 and no name; "zip" gives number 0 and the name "zip". "0" is all digits
    // and is refused by Number, whose range starts at 1, so a number of 0 in the result means that
    // a name was given. CheckColumns relies on this. A column whose heading is all digits can be
    // chosen by its position only.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {Number(option, text, 1, MAX_COLUMN), {}};
    }
    return {0, std::string(text)};
}

// Turns the name given to --encoding into its value or refuses it. When the option is absent this
// is not called and options.encoding stays empty, which is how RequireAddresses tells whether it
// was given.
TextEncoding EncodingOf(std::string_view text)
{
    const std::optional<TextEncoding> encoding = barcode::address::EncodingNamed(text);
    if (!encoding) {
        throw UsageError("unknown encoding '" + std::string(text) + "': use utf-8 or shift_jis (also cp932 or sjis)");
    }
    return *encoding;
}

// Walks the arguments, handing out the value of an option given as "--opt VALUE", "--opt=VALUE" or "-o VALUE".
class ArgumentReader
{
public:
    // Keeps a reference, not a copy: args must outlive the reader, and the strings Take returns
    // are those of args itself.
    explicit ArgumentReader(const std::vector<std::string> &args) : args_(args) {}

    bool Done() const { return next_ >= args_.size(); }
    // Must not be called once Done is true, since the index is not checked. ReadArguments tests
    // Done in its loop and Value tests it before taking.
    const std::string &Take() { return args_[next_++]; }

    // Returns the text after "=" if there was one, otherwise takes the next argument, which
    // ReadArguments then no longer sees as an argument of its own.
    std::string Value(std::string_view option, const std::optional<std::string> &attached)
    {
        // An attached value counts even when it is empty: "--start=" gives an empty text and does
        // not take the next argument.
        if (attached) {
            return *attached;
        }
        if (Done()) {
            throw UsageError(std::string(option) + " needs a value");
        }
        // The next argument is taken whatever it looks like, so in "--start --check" the text
        // "--check" becomes the value of --start and is not read as an option.
        return Take();
    }

private:
    const std::vector<std::string> &args_;
    std::size_t next_ = 0;
};

// What was given on the command line, kept apart from Options because it can be judged only when
// all arguments are read: the options may come in any order, and whether one is allowed depends on
// -t, -o, --batch or --addresses. The optionals and flags record that an option was given, which a
// default value in Options could not show.
struct Given
{
    // Only the fact that -m was given; its number goes straight to options.magnification.
    // SizeRequestOf needs the difference between an -m that names the default and no -m at all.
    bool magnification = false;
    std::optional<double> xDim;
    std::optional<int> dpi;
    std::optional<double> point;
    // Kept as text because its unit is not known yet: --x-dim or --point, which make it
    // millimetres, may follow it on the command line. SizeRequestOf reads it at the end.
    std::optional<std::string> height;
    std::optional<double> ratio;
    // Kept as typed, with its "mm" if it has one; ReadBarReduction splits it into dots or
    // millimetres.
    std::optional<std::string> barReduction;
    bool noText = false;
    // True for any -j, even "-j 1", which --addresses refuses too. The number itself is in
    // options.jobs.
    bool jobs = false;
    std::optional<std::string> bearer;
    bool noRequisites = false;
    bool check = false;
    std::optional<std::string> start;
    std::optional<std::string> stop;
    // The arguments that are not options, in the order given. How many are allowed depends on the
    // mode: none with --batch or --addresses, otherwise exactly one.
    std::vector<std::string> data;
    SheetArguments sheet;
};

// Where the value of a label sheet's option goes, or nullptr when name is not one.
std::optional<std::string> *SheetValue(const std::string &name, SheetArguments &sheet)
{
    // The array is local, but the pointers in it lead into sheet, so the one returned stays valid
    // as long as sheet does. --outline is missing here because it takes no value; ApplyOption
    // handles it as a flag.
    const std::array<std::pair<const char *, std::optional<std::string> *>, 7> values = {{
        {"--paper", &sheet.paper},
        {"--label", &sheet.label},
        {"--grid", &sheet.grid},
        {"--origin", &sheet.origin},
        {"--pitch", &sheet.pitch},
        {"--skip", &sheet.skip},
        {"--face", &sheet.face},
    }};
    for (const auto &[option, value] : values) {
        if (name == option) {
            return value;
        }
    }
    return nullptr;
}

// Applies one option; false when arg is not one.
bool ApplyOption(const std::string &arg, ArgumentReader &reader, Options &options, Given &given)
{
    // Only long options are split at "=", and at the first one: "--dpi=300" gives the name "--dpi"
    // and the value "300", and a later "=" belongs to the value. A short option is compared whole,
    // so "-m=3" matches no name and is refused as unknown. Without a "=", equals is npos and
    // substr returns all of arg.
    const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const std::optional<std::string> attached =
        equals == std::string::npos ? std::nullopt : std::optional<std::string>(arg.substr(equals + 1));
    // An option without a value matches only when nothing was attached. "--check=1" therefore
    // falls through every branch and ends as an unknown option, instead of having its value
    // dropped silently.
    const bool flag = !attached.has_value();
    if ((name == "--help" || name == "-h") && flag) {
        options.help = true;
    } else if (name == "--version" && flag) {
        options.version = true;
    } else if (name == "-t") {
        // The name is kept as typed because later refusals quote it; symbology and form alone
        // would not tell which word the user wrote.
        options.typeName = reader.Value(name, attached);
        ApplyType(options.typeName, options);
    } else if (name == "--check" && flag) {
        given.check = true;
    } else if (name == "--start") {
        given.start = barcode::symbols::FieldText(name, reader.Value(name, attached));
    } else if (name == "--stop") {
        given.stop = barcode::symbols::FieldText(name, reader.Value(name, attached));
    } else if (name == "-m") {
        // The range is checked at once, since it is the same for every type. What depends on the
        // type waits for ApplySize, when -t is known for certain.
        options.magnification = Number(name, reader.Value(name, attached), 1, barcode::symbols::MAX_MODULE_DOTS);
        given.magnification = true;
    } else if (name == "--x-dim") {
        given.xDim = RealNumber(name, reader.Value(name, attached), barcode::symbols::MIN_X_MM, MAX_X_MM);
    } else if (name == "--dpi") {
        given.dpi = Number(name, reader.Value(name, attached), barcode::print::MIN_DPI, barcode::print::MAX_DPI);
    } else if (name == "--point") {
        given.point = RealNumber(name, reader.Value(name, attached), barcode::print::MIN_CUSTOMER_POINT,
                                 barcode::print::MAX_CUSTOMER_POINT);
    } else if (name == "--ratio") {
        given.ratio = RealNumber(name, reader.Value(name, attached), barcode::print::MIN_WIDE_RATIO,
                                 barcode::print::MAX_WIDE_RATIO);
    } else if (name == "--bar-reduction") {
        // Only stored here; a malformed number in it is refused later, when ApplySize builds the
        // size request.
        given.barReduction = reader.Value(name, attached);
    } else if (name == "--no-text" && flag) {
        given.noText = true;
    } else if (name == "--bearer") {
        given.bearer = reader.Value(name, attached);
    } else if (name == "--no-requisites" && flag) {
        given.noRequisites = true;
    } else if (name == "-o") {
        options.output = reader.Value(name, attached);
    } else if (name == "--height") {
        given.height = reader.Value(name, attached);
    } else if (name == "--picture" && flag) {
        options.picture = true;
    } else if (name == "--batch" && flag) {
        options.batch = true;
    } else if (name == "-j") {
        // Read in [1, MAX_JOBS], so 0 and 257 are refused here. Whether -j makes sense without
        // --batch is asked in ReadArguments, because --batch may still follow.
        options.jobs = Number(name, reader.Value(name, attached), 1, MAX_JOBS);
        given.jobs = true;
    } else if (name == "--addresses") {
        options.addresses = reader.Value(name, attached);
    } else if (name == "--encoding") {
        options.encoding = EncodingOf(reader.Value(name, attached));
    } else if (name == "--no-header" && flag) {
        options.header = false;
    } else if (name == "--postal-column") {
        options.postalColumn = ColumnOf(name, reader.Value(name, attached));
    } else if (name == "--address-column") {
        options.addressColumn = ColumnOf(name, reader.Value(name, attached));
    } else if (name == "--labels" && flag) {
        options.labels = true;
    } else if (name == "--outline" && flag) {
        // Goes into the sheet arguments rather than into options, so that FirstSheetOption can be
        // asked about the sheet options as a group, and ApplySheet gets them together.
        given.sheet.outline = true;
    } else if (std::optional<std::string> *sheetValue = SheetValue(name, given.sheet)) {
        *sheetValue = reader.Value(name, attached);
    } else {
        // Reached by a name no branch knows and by a flag that was given a value. ReadArguments
        // reports both as an unknown option, quoting the whole argument.
        return false;
    }
    return true;
}

// The type -t named, as the symbols layer takes it.
barcode::symbols::Type TypeOf(const Options &options)
{
    // Valid only after ApplyType has set symbology. ReadArguments refuses a negative one before
    // anything calls this, and CheckAddressOutput sets the customer type first.
    return {static_cast<barcode::symbols::Symbology>(options.symbology), options.form};
}

// Adds the name given with -t to a check of the symbols layer, so that the callers here pass only
// the condition, the option and the types it belongs to.
void RequireApplies(bool applies, std::string_view option, std::string_view types, const Options &options)
{
    barcode::symbols::RequireApplies(applies, option, types, options.typeName);
}

// The window's presets fill in what was not given; what the window disables for the symbology may not be given. A
// form writes its encoder's check character and start itself.
void ApplyPreset(const Given &given, Options &options)
{
    // Must run before the values are filled in: it is told whether --start and --stop were given,
    // not what they hold. Giving the preset's own character explicitly still counts as giving the
    // option.
    barcode::symbols::RequirePresetOptions(TypeOf(options), options.typeName, given.check, given.start.has_value(),
                                           given.stop.has_value());
    // The preset is looked up by symbology and dereferenced at once, so symbology must already be
    // a real type; a negative one must not get this far.
    const programs::OptionPreset &preset = *programs::PresetOf(options.symbology);
    options.check = given.check;
    // A given text wins even when it is empty; the preset's text stands in only when the option
    // was absent.
    options.start = given.start.value_or(preset.startText);
    options.stop = given.stop.value_or(preset.stopText);
}

// --bar-reduction: D dots, or D millimetres written "Dmm".
void ReadBarReduction(std::string_view text, barcode::symbols::SizeRequest &request)
{
    constexpr std::string_view MM = "mm";
    // The text must be longer than "mm" itself, so "mm" alone goes to the dots branch and is
    // refused there as a number. "0.05mm" has 6 characters, of which the first 4, "0.05", are read
    // as millimetres. "2" is 2 dots, and "0.5" without a unit is refused because dots are whole.
    if (text.size() > MM.size() && text.substr(text.size() - MM.size()) == MM) {
        request.reductionMm = RealNumber("--bar-reduction", text.substr(0, text.size() - MM.size()), 0, MAX_X_MM);
    } else {
        // No upper limit beyond what an int holds is set here, as the module it is to be measured
        // against is not yet known at this point. A negative number is refused.
        request.reductionDots = Number("--bar-reduction", text, 0, std::numeric_limits<int>::max());
    }
    // The text as typed goes along with the number, unit included.
    request.reductionText = std::string(text);
}

// The size as the options ask for it: --height in dots after -m, in millimetres after --x-dim or --point.
barcode::symbols::SizeRequest SizeRequestOf(const Given &given, const Options &options)
{
    barcode::symbols::SizeRequest request;
    // moduleDots is set only for an explicit -m. Without it the request keeps its own default, and
    // options.magnification is not consulted.
    if (given.magnification) {
        request.moduleDots = options.magnification;
    }
    // These are passed on as given or absent. When -m stands beside --x-dim or --point, nothing
    // here chooses between them; the request carries both.
    request.moduleMm = given.xDim;
    request.point = given.point;
    request.dpi = given.dpi;
    // "--height 20 --x-dim 0.33" asks for 20 millimetres, "--height 20 -m 3" or --height alone for
    // 20 dots. "12.5" is thus accepted with --x-dim or --point and refused without them. If -m and
    // --x-dim are both present, the height is read as millimetres.
    if (given.height && (given.xDim || given.point)) {
        request.heightMm = RealNumber("--height", *given.height, barcode::symbols::MIN_HEIGHT_MM, MAX_HEIGHT_MM);
    } else if (given.height) {
        request.heightDots = Number("--height", *given.height, 1, std::numeric_limits<int>::max());
    }
    request.ratio = given.ratio;
    if (given.barReduction) {
        ReadBarReduction(*given.barReduction, request);
    }
    // The option is a negative one and the request a positive one, hence the reversal.
    request.text = !given.noText;
    return request;
}

// The module from -m in dots, or from --x-dim or --point in millimetres as the nearest whole number of dots.
void ApplySize(const Given &given, Options &options)
{
    // Uses the type and its name, so ApplyType must have run and typeName must be set. Values that
    // ApplyOption only stored as text, --height and --bar-reduction, are first read as numbers
    // inside this call.
    barcode::symbols::Size size =
        barcode::symbols::SizeOf(SizeRequestOf(given, options), TypeOf(options), options.typeName);
    options.size = size.options;
    // sizeNote is left unset when there is nothing to say, so its presence alone means that there
    // is a note.
    if (!size.note.empty()) {
        options.sizeNote = std::move(size.note);
    }
}

// --bearer frame, bars or none: ITF-14's bearer bars, a frame unless asked otherwise.
void ApplyBearer(const Given &given, Options &options)
{
    // Without the option, options.bearer keeps the default it was built with, and a type other
    // than itf14 is not bothered with the question.
    if (!given.bearer) {
        return;
    }
    // The type is checked before the value, so a misspelt value with -t ean is answered with the
    // type it needs and not with the list of values.
    RequireApplies(options.form == Form::Itf14, "--bearer", "itf14", options);
    if (*given.bearer == "frame") {
        options.bearer = Bearer::Frame;
    } else if (*given.bearer == "bars") {
        options.bearer = Bearer::TopAndBottom;
    } else if (*given.bearer == "none") {
        options.bearer = Bearer::None;
    } else {
        throw UsageError("--bearer takes frame, bars or none, not '" + *given.bearer + "'");
    }
}

// --no-requisites: a GS1-128 label whose partner identifiers, the GTIN beside a batch, stand in another symbol.
void ApplyRequisites(const Given &given, Options &options)
{
    // Asks about the form only when the option was given; requisites otherwise keeps its default.
    if (given.noRequisites) {
        RequireApplies(options.form == Form::Gs1_128, "--no-requisites", "gs1-128", options);
        options.requisites = false;
    }
}

// The options that shape an exported symbol, the first one given; none with --picture, which draws the window's
// picture as it is.
const char *ExportOptionGiven(const Given &given)
{
    // When several were given, the order of this table decides which one a message names, not the
    // order on the command line. Each entry asks whether the option is present, not what it holds,
    // so "--bearer none" counts as given. -m is not listed: it may be used without -o and together
    // with --picture.
    const std::array<std::pair<bool, const char *>, 8> exportOptions = {{
        {given.height.has_value(), "--height"},
        {given.ratio.has_value(), "--ratio"},
        {given.barReduction.has_value(), "--bar-reduction"},
        {given.xDim.has_value(), "--x-dim"},
        {given.point.has_value(), "--point"},
        {given.dpi.has_value(), "--dpi"},
        {given.noText, "--no-text"},
        {given.bearer.has_value(), "--bearer"},
    }};
    for (const auto &[isGiven, name] : exportOptions) {
        if (isGiven) {
            return name;
        }
    }
    return nullptr;
}

// Checks -o against the options that need it and those that exclude each other, then sets
// options.format. It runs after ApplySize and ApplyBearer, so a malformed value is reported before
// a missing -o.
void CheckOutput(const Given &given, Options &options)
{
    const char *exportOption = ExportOptionGiven(given);
    if (!options.output) {
        // Without -o the element string is printed, on which these options would have no effect;
        // they are refused rather than ignored. If --picture and an export option are both
        // present, --picture is named.
        if (options.picture || exportOption != nullptr) {
            throw UsageError(std::string(options.picture ? "--picture" : exportOption) + " needs -o FILE");
        }
        return;
    }
    // A form such as gs1-128 is an addition to the window's types, so there is no window picture
    // of it to draw.
    if (options.picture && options.form != Form::None) {
        throw UsageError("--picture draws the window's picture, and the window has no " + options.typeName);
    }
    if (options.picture && exportOption != nullptr) {
        throw UsageError(std::string("--picture draws the window's picture, whose bars are 99 pixels high; drop ") +
                         exportOption);
    }
    const std::optional<barcode::print::Format> format = barcode::print::FormatOfFileName(*options.output);
    if (!format) {
        throw UsageError("-o " + *options.output + ": the name must end in .png, .svg, .pdf, .eps or .pbm");
    }
    // The picture is made of pixels, so the vector formats, though known to FormatOfFileName, are
    // refused here. Format is known to hold a value at this point.
    if (options.picture && *format != barcode::print::Format::Png && *format != barcode::print::Format::Pbm) {
        throw UsageError("--picture writes the picture's pixels: the name must end in .png or .pbm");
    }
    options.format = *format;
    // Each line of a batch gets a file of its own; without {n} all of them would have the same
    // name and each would replace the one before.
    if (options.batch && options.output->find("{n}") == std::string::npos) {
        throw UsageError("with --batch, -o needs {n} in the file name, for the line number");
    }
}

// The options that shape an exported symbol but not the customer barcodes of an address list, which take --point and
// --dpi only, or --picture: the first one given.
const char *LinearOptionGiven(const Given &given, const Options &options)
{
    // Works on a copy with --point and --dpi removed, so that ExportOptionGiven passes over the
    // two that an address list may take: "--point 10 --no-text" yields "--no-text", and "--point
    // 10" alone yields nullptr. The returned names are string literals and outlive the copy.
    Given linear = given;
    linear.point.reset();
    linear.dpi.reset();
    return options.picture ? "--picture" : ExportOptionGiven(linear);
}

// With a header row, either column may be missing or given by name, since the header can supply
// it. Only --no-header makes both options necessary.
void CheckColumns(const Options &options)
{
    if (options.header) {
        return;
    }
    if (!options.postalColumn || !options.addressColumn) {
        throw UsageError("--no-header needs --postal-column N and --address-column N");
    }
    // Both optionals are known to be set here. A number of 0 is how ColumnOf marks a name, and
    // without a header row there is nothing to look a name up in.
    if (options.postalColumn->number == 0 || options.addressColumn->number == 0) {
        throw UsageError("with --no-header there are no column names: give --postal-column and --address-column "
                         "as numbers");
    }
}

// Where an address list's barcodes go: the data on standard output, a label sheet, or a file a row drawn as -t
// customer draws it.
void CheckAddressOutput(const Given &given, Options &options)
{
    // Checked before -o, so a sheet option without --labels is explained as such even when the
    // output is missing too.
    const char *sheetOption = FirstSheetOption(given.sheet);
    if (!options.labels && sheetOption != nullptr) {
        throw UsageError(std::string(sheetOption) + " lays out a label sheet; it needs --labels");
    }
    if (!options.output) {
        // --point and --dpi shape a drawing, and without -o only data is printed. --labels is
        // named first if it was given, then --point, then --dpi.
        if (options.labels || given.point || given.dpi) {
            throw UsageError(std::string(options.labels ? "--labels"
                                         : given.point  ? "--point"
                                                        : "--dpi") +
                             " needs -o FILE");
        }
        return;
    }
    // May be empty, for a name with another ending or for "-". Each branch below decides for
    // itself whether that is an error.
    const std::optional<barcode::print::Format> format = barcode::print::FormatOfFileName(*options.output);
    if (options.labels) {
        if (options.output->find("{n}") != std::string::npos) {
            throw UsageError("--labels writes every label into one PDF: -o " + *options.output +
                             " has {n}, which names a file a row; give one name, or - for standard output");
        }
        // An empty format also compares unequal to Pdf, so a name without a known ending is
        // refused here as well. Only the standard output name gets by without .pdf.
        if (format != barcode::print::Format::Pdf && !barcode::symbols::IsStandardOutput(*options.output)) {
            throw UsageError("--labels writes a PDF: -o " + *options.output +
                             " must end in .pdf, or be - for standard output");
        }
        // A label sheet takes its measures, --point and --dpi through ApplySheet. The customer
        // type, preset and size set further down are for the image files only, and symbology stays
        // unset on this path.
        ApplySheet(given.sheet, given.point, given.dpi, options.sheet, options.labelOptions);
        return;
    }
    if (options.output->find("{n}") == std::string::npos) {
        throw UsageError("with --addresses, -o needs {n} in the file name, for the row's line number; or "
                         "--labels to lay the rows out as labels in one PDF");
    }
    if (!format) {
        throw UsageError("-o " + *options.output + ": the name must end in .png, .svg, .pdf, .eps or .pbm");
    }
    options.format = *format;
    // The type may be set only now: CheckAddresses takes a symbology of 0 or more to mean that -t
    // was given, and has already asked. ApplyPreset and ApplySize both read the type and typeName,
    // so they come after. CheckAddresses has refused --check, --start, --stop and -m by then,
    // which leaves the presets and, for the size, only --point and --dpi.
    ApplyType("customer", options);
    options.typeName = "customer";
    ApplyPreset(given, options);
    ApplySize(given, options);
}

// --addresses makes the customer barcode data of each row: on standard output, as one image file a row (-o with
// {n}), or as a sheet of labels (--labels -o FILE.pdf). It takes no symbology and no DATA; only --point and --dpi of
// the options that shape an image.
void CheckAddresses(const Given &given, Options &options)
{
    // Found before the table is built because its entry needs both the answer and the name. The
    // name is nullptr only when the entry's flag is false, so the message below never receives a
    // null name.
    const char *linearOption = LinearOptionGiven(given, options);
    const std::array<std::pair<bool, const char *>, 9> others = {{
        {options.symbology >= 0, "-t"},
        {options.batch, "--batch"},
        {given.jobs, "-j"},
        {given.check, "--check"},
        {given.start.has_value(), "--start"},
        {given.stop.has_value(), "--stop"},
        {given.magnification, "-m"},
        {linearOption != nullptr, linearOption},
    }};
    // The first match in the table's order is reported, one option at a time; a user who gave
    // several sees the next after removing the first.
    for (const auto &[isGiven, name] : others) {
        if (isGiven) {
            throw UsageError(std::string("--addresses makes customer barcodes and takes no ") + name);
        }
    }
    // The caller has made sure that options.addresses is set, so it can be quoted here.
    if (!given.data.empty()) {
        throw UsageError("--addresses reads its rows from " + *options.addresses + "; remove '" + given.data.front() +
                         "'");
    }
    CheckColumns(options);
    CheckAddressOutput(given, options);
}

// The options that only --addresses takes.
void RequireAddresses(const Given &given, const Options &options)
{
    // The options are tried in a fixed order, and a sheet option is named only if none of the
    // others was given. header counts as an option when it is false, because only --no-header
    // makes it so.
    const char *sheetOption = FirstSheetOption(given.sheet);
    const char *givenOption = options.encoding        ? "--encoding"
                              : !options.header       ? "--no-header"
                              : options.postalColumn  ? "--postal-column"
                              : options.addressColumn ? "--address-column"
                              : options.labels        ? "--labels"
                                                      : sheetOption;
    if (givenOption != nullptr) {
        throw UsageError(std::string(givenOption) + " needs --addresses FILE");
    }
}

// Works in two steps: first every argument is read into options and given, in any order, then the
// combination is checked for the mode chosen: help or version, an address list, a batch, or a
// single DATA. The first error found ends it with an exception, so a caller gets either complete
// options or none.
Options ReadArguments(const std::vector<std::string> &args)
{
    Options options;
    Given given;
    ArgumentReader reader(args);
    bool optionsEnded = false;
    while (!reader.Done()) {
        const std::string &arg = reader.Take();
        // "-" alone and an empty argument are shorter than two characters and count as DATA. So
        // does everything after "--", which is how a DATA such as "-5" can be given; before it,
        // "-5" would be refused as an unknown option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            given.data.push_back(arg);
        } else if (arg == "--") {
            // The "--" itself is dropped. A second one is then DATA like any other argument.
            optionsEnded = true;
        } else if (!ApplyOption(arg, reader, options, given)) {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // Help and version need no type and no DATA, so they return before those are asked for. The
    // loop has already read every argument, though: an unknown option or a bad number beside
    // --help is still refused.
    if (options.help || options.version) {
        return options;
    }
    // An address list has its own rules and returns here, past the demand for -t and DATA below.
    if (options.addresses) {
        CheckAddresses(given, options);
        return options;
    }
    // Comes before the demand for -t, so that "--labels" alone is answered with the --addresses it
    // needs and not with a missing type.
    RequireAddresses(given, options);
    // Guards everything below: ApplyPreset looks up a preset by symbology, and TypeOf casts it to
    // a type.
    if (options.symbology < 0) {
        throw UsageError("-t TYPE is required");
    }
    ApplyPreset(given, options);
    // Tests the number and not given.jobs, so "-j 1", which asks for nothing special, is accepted
    // without --batch.
    if (!options.batch && options.jobs != 1) {
        throw UsageError("-j spreads a batch over threads; it needs --batch");
    }
    if (options.batch && !given.data.empty()) {
        throw UsageError("--batch reads DATA from standard input; remove '" + given.data.front() + "'");
    }
    // An empty argument is one DATA, not a missing one. Two or more usually come from a text with
    // blanks that the shell has split, which is what the message hints at.
    if (!options.batch && given.data.size() != 1) {
        throw UsageError(given.data.empty() ? "DATA is missing" : "one DATA only; quote a text with blanks");
    }
    // With --batch the data stays empty, since each line of standard input is a DATA of its own.
    options.data = options.batch ? std::string() : given.data.front();
    ApplySize(given, options);
    ApplyBearer(given, options);
    ApplyRequisites(given, options);
    CheckOutput(given, options);
    return options;
}

} // namespace

// The one way in to the parser. The arguments are expected without the program's name, since every
// element that is not an option counts as DATA.
Options ParseOptions(const std::vector<std::string> &args)
{
    // The symbols layer refuses options with its own OptionError. It is turned into a UsageError
    // with the same text, so that a caller can treat these refusals like the ones raised here.
    try {
        return ReadArguments(args);
    } catch (const barcode::symbols::OptionError &error) {
        throw UsageError(error.what());
    }
}

std::string UsageText()
{
    // The short form, for a quick reminder. The pieces are joined by the compiler into one string,
    // so each must end in its own newline. The list of types is written out here and again in
    // HelpText, and a new type has to be added in both.
    return "Usage: barcode-encode -t TYPE [--check] [--start C] [--stop C] [-m N]\n"
           "                      [-o FILE [--x-dim MM] [--dpi N] [--point P] [--height H]\n"
           "                      [--ratio R] [--bar-reduction D] [--no-text] | -o FILE --picture] DATA\n"
           "       barcode-encode -t TYPE [options] --batch [-j N] [-o PATTERN] < LINES\n"
           "       barcode-encode --addresses FILE.csv [--encoding E] [--no-header]\n"
           "                      [--postal-column C] [--address-column C]\n"
           "                      [--labels -o FILE.pdf [sheet options] | -o PATTERN]\n"
           "TYPE is ean, code39, code128, nw7, itf, customer, gs1-128, itf14 or payment.\n"
           "Try 'barcode-encode --help'.\n";
}

std::string HelpText()
{
    // A raw string: line breaks and blanks appear in the output exactly as they stand, so the text
    // starts right after the parenthesis and is not indented with the code. A closing parenthesis
    // directly followed by a double quote would end it early. Ranges and defaults are written out
    // by hand, such as 256 threads for MAX_JOBS and 1048576 bytes for MAX_LINE_BYTES, which is 1
    // << 20; when a constant changes, the text must be changed with it.
    return R"(Usage: barcode-encode -t TYPE [options] DATA
  or:  barcode-encode -t TYPE [options] --batch < LINES
  or:  barcode-encode --addresses FILE.csv [address options]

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

GS1 forms, checked against GS1's rules before they are encoded:
  gs1-128    GS1-128: application identifiers in parentheses or brackets,
             (01)04912345678904(17)261231(10)ABC123; each AI's length, characters,
             check digit, dates and codes are checked, and the AIs it needs beside
             it ((10) the GTIN (01)) unless --no-requisites; FNC1 and the fewest
             code sets added
  payment    the convenience-store payment slip, AI (91): its 44 digits as printed
             under the symbol, or the first 43, whose check digit is added; with
             -o by GS1 Japan's guideline: within 60 mm, quiet zones 2.54 mm, bars
             10 mm high, the widest module that fits unless -m or --x-dim is given
  itf14      ITF-14: 13 digits and the check digit added, or 14 checked; with -o
             by GS1: X 0.495 mm unless given, bars 31.75 mm, wide elements 2.5
             times the narrow, bearer bars (--bearer)
  ean        with "+" and 2 or 5 digits after the number: EAN-13 or EAN-8 with an
             add-on, 490123456789+12; a typed check digit must then be right
  Full-width digits and signs (０ to ９, ＋) are read as ASCII ones for ean, itf,
  customer, payment and itf14, as a Japanese keyboard types them.

Options:
  -t TYPE      the symbology (required)
  --check      add the check character (code39, nw7 and itf only); without it there
               is none. (The window ticks its check box for these types.)
  --start C    nw7: the start character, default A
               code128: the starting code set A, B or C, default A
  --stop C     nw7: the stop character, default A
  -m N         magnification 1 to 4, pixels (dots) per module (default 2, as the
               window); for the customer barcode the bar width
  -o FILE      write the symbol ready to print instead of the element string; the
               format follows the extension: .png (1 pixel a dot, with the
               resolution recorded), .svg, .pdf or .eps (vectors, sized in
               millimetres, the text drawn as outlines) or .pbm. The symbol has
               its standard's quiet zones (EAN-13 11 modules left and 7 right,
               EAN-8 7 and 7, the others 10; customer barcode 2 mm all round) and,
               for the linear types, its text in OCR-B under the bars. Bar heights follow each standard: EAN-13 22.85 mm
               and EAN-8 18.23 mm at X = 0.33 mm, scaled with X; the others 15% of
               the symbol's length, at least 6.35 mm
  --x-dim MM   with -o: the module width X in millimetres (for the customer
               barcode the bar width), rounded to a whole number of dots at --dpi;
               the X that results is reported when it differs
  --dpi N      with -o: the printer's resolution, 72 to 4800 (default 300)
  --point P    with -o, customer only: the size in point, 8 to 11.5; at 10 point
               the bars are 0.6 mm wide and 1.2 mm apart, long bars 3.6 mm
  --height H   with -o: linear bars H high instead of the standard's height, in
               pixels after -m, in millimetres after --x-dim
  --ratio R    with -o, code39, nw7 and itf only: wide elements R times as wide as
               narrow ones, 2 to 3 (default 2, the element strings' ratio); a wide
               element is the whole number of dots nearest R x X
  --bar-reduction D
               with -o, linear types: every bar D dots thinner and every space D
               dots wider (D mm when written "Dmm"), against ink spread in print;
               less than the module
  --no-text    with -o: no text under the bars
  --bearer B   with -o, itf14 only: frame (default) round the symbol and its quiet
               zones, bars above and below, or none
  --no-requisites
               gs1-128 only: accept data without the AIs each needs beside it,
               for a label that carries them in another symbol (the GTIN in an
               EAN-13 beside a GS1-128 symbol of its batch and dates)
  --picture    with -o (.png or .pbm): the window's 547 x 99 picture instead, pixel
               for pixel what its Disp button shows for the same settings
  --batch      one DATA per line from standard input, one element string per line to
               standard output; a line that fails leaves an empty output line and its
               error, with the line number, on standard error, and the batch goes on.
               With -o, {n} in the file name becomes the line number (1, 2, ...)
               and one image is written per line. A line longer than 1048576 bytes,
               one with a NUL or one that is not UTF-8 fails alone. Progress shows
               on standard error when it is a terminal and the batch takes long
  -j N         with --batch: spread the lines over N threads (1 to 256, default 1);
               output and errors stay in line order

Address lists:
  --addresses FILE
               the customer barcode data of every row of an address list saved as
               CSV (commas, quotes as spreadsheets write them): the postal code's
               7 digits and the address number part, 10000131-3-2-503, one line
               per row; a row that fails leaves an empty line and its error, with
               its line in the file, on standard error, and the others go on. The
               header row names the columns: 郵便番号 (postal code, postcode, zip),
               住所 or 住所1 (address), and 住所2 (address2), which is added after
               住所 with a blank. Rows with nothing in any field are skipped
  --encoding E with --addresses: the file's encoding, utf-8 or shift_jis (also
               cp932 or sjis). A UTF-8 byte order mark always means UTF-8; without
               either, a file that is valid UTF-8 throughout is UTF-8, any other
               Shift_JIS (code page 932, as Excel saves CSV in Japan)
  --postal-column C, --address-column C
               with --addresses: the postal code's or the address's column, by its
               number from 1 or its name in the header; the address is then that
               column's alone
  --no-header  with --addresses: the first row is data; both columns must then be
               given as numbers
  -o PATTERN   with --addresses: one customer barcode image a row, {n} in the name
               standing for the row's line; --point and --dpi as for -o above

Address labels (with --addresses FILE.csv --labels -o FILE.pdf):
  --labels     lay the rows out on sheets of address labels, one PDF: each label
               holds 〒 and the postal code, the address (住所, then 住所2 on a
               line of its own), the company (会社名) and the name (氏名) with 様
               (a company without a name with 御中; none added to a name that
               has one), and under the name the customer barcode with its 2 mm
               quiet zone. A line too long for the label shrinks or wraps; a row
               without a barcode still gets its label, and is reported. A row
               whose text fits only below 6 point, or that has a character the
               face lacks (an emoji), fails and gets no label. The pages are
               written as the rows are read and -o is replaced only once the
               file is whole; -o - writes the PDF to standard output
  --paper P    A4 (default), B5 (JIS, 182 x 257 mm) or Letter
  --label WxH  the label's size in millimetres (default 86.4x42.3)
  --grid CxR   labels across and down a sheet (default 2x6)
  --origin X,Y the first label's top left corner, in millimetres from the
               paper's (default: the labels centred on the paper)
  --pitch DX,DY
               from one label's corner to the next one's (default: the label's
               size, labels edge to edge)
  --skip N     leave the first N labels of the first sheet, already used
  --outline    draw the labels' edges in grey, to check the alignment on plain
               paper before printing on labels
  --face F     gothic (IPA Gothic, default) or mincho (IPA Mincho)
  --point P    the customer barcode's size, 8 to 11.5 point (default 10)
  --dpi N      the printer's resolution, on whose dots the bars are placed
               (default 600)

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
Exit status: 0 done; 1 not encoded or not written (with --batch: some lines failed;
with --addresses: some rows failed, the file has no data row, or it could not be
read or written); 2 bad usage; 128 + the signal's number when Ctrl-C (130), SIGTERM
or SIGHUP stopped it. A stopped batch finishes the line in progress and says how far
it got: every file it was asked for is then whole or absent. Stopped --labels
leaves an older PDF of its -o name as it was.

Examples:
  barcode-encode -t ean 490123456789
  barcode-encode -t ean -m 3 -o ean8.png 4901234
  barcode-encode -t ean --x-dim 0.33 --dpi 600 -o ean13.pdf 490123456789
  barcode-encode -t code39 --check -o code39.svg CODE39
  barcode-encode -t code128 --start B -o code128.png 'Barcode <FNC1>128'
  barcode-encode -t code128 --start C '<12><34><56>'
  barcode-encode -t nw7 --start A --stop B --check 123456
  barcode-encode -t itf --check -o itf.pbm 1234567
  barcode-encode -t customer --point 10 -o customer.svg 1050011
  barcode-encode -t ean --picture -o picture.png 490123456789
  barcode-encode -t gs1-128 -o gs1.png '(01)04912345678904(17)261231(10)ABC123'
  barcode-encode -t payment -o slip.png 9191234501234567890123456789010103310123000
  barcode-encode -t itf14 --bearer bars -o carton.svg 1491234567890
  barcode-encode -t ean -o book.png 978491234567+52495
  barcode-encode -t ean --batch < numbers.txt > elements.txt
  barcode-encode -t ean --batch -o 'ean-{n}.png' < numbers.txt
  barcode-encode --addresses 住所録.csv > data.txt
  barcode-encode --addresses 住所録.csv --labels -o labels.pdf
  barcode-encode --addresses 住所録.csv --labels --grid 3x8 --label 70x33.9 --point 8 -o labels.pdf
  barcode-encode --addresses 住所録.csv --point 10 -o 'customer-{n}.svg'
)";
}

} // namespace cli
