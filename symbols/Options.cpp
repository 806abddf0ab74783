// The options of a request checked and resolved for a type once for every front end: the one-character fields, the
// options the type's encoder reads, and those that size an exported symbol, in whole dots; refused in
// barcode-encode's words where the type does not take them.
#include "symbols/symbols.h"

#include <cmath>

namespace barcode::symbols {
namespace {

// A module in millimetres that is a whole number of dots within this is taken as asked, with no note.
constexpr double SAME_MILLIMETRES = 1e-9;

// -m, --x-dim and --point each set the module; one of them is given at most.
void RequireOneModule(const SizeRequest &request)
{
    if (request.moduleMm && request.point) {
        throw OptionError("--x-dim and --point both set the bar width; give one of them");
    }
    if ((request.moduleMm || request.point) && request.moduleDots) {
        throw OptionError(std::string("-m and ") + (request.moduleMm ? "--x-dim" : "--point") +
                          " both set the module width; give one of them");
    }
}

// The module asked for in millimetres: --x-dim as given, or the bar width of the --point size.
std::optional<double> ModuleMillimetres(const SizeRequest &request)
{
    if (request.moduleMm) {
        return request.moduleMm;
    }
    if (request.point) {
        return barcode::print::CustomerBarMillimetres(*request.point);
    }
    return std::nullopt;
}

// What the module became when millimetres are not a whole number of dots, or empty.
std::string ModuleNote(double asked, const barcode::print::Options &size)
{
    const double got = barcode::print::MillimetresOf(size.moduleDots, size.dpi);
    if (std::abs(got - asked) <= SAME_MILLIMETRES) {
        return {};
    }
    return "X is " + NumberText(got) + " mm (" + std::to_string(size.moduleDots) + " dots at " +
           std::to_string(size.dpi) + " dpi), the nearest whole number of dots to " + NumberText(asked) + " mm";
}

std::optional<int> HeightDots(const SizeRequest &request, int dpi)
{
    if (request.heightMm) {
        return barcode::print::DotsFor(*request.heightMm, dpi);
    }
    return request.heightDots;
}

// Every bar keeps at least a dot: the reduction, in dots at the resolution, is less than the module.
int BarReductionDots(const SizeRequest &request, const barcode::print::Options &size)
{
    const int dots = request.reductionMm
                         ? static_cast<int>(std::lround(*request.reductionMm * size.dpi / barcode::print::MM_PER_INCH))
                         : *request.reductionDots;
    if (dots >= size.moduleDots) {
        throw OptionError("--bar-reduction " + request.reductionText + " is " + std::to_string(dots) +
                          " dots, which leaves nothing of a " + std::to_string(size.moduleDots) +
                          "-dot bar; it must be less than the module");
    }
    return dots;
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

} // namespace

std::string FieldText(std::string_view option, std::string_view text)
{
    if (CharacterCount(text) > 1) {
        throw OptionError(std::string(option) + " takes one character, not '" + std::string(text) + "'");
    }
    return std::string(text);
}

void RequireApplies(bool applies, std::string_view option, std::string_view types, std::string_view typeName)
{
    if (!applies) {
        throw OptionError(std::string(option) + " applies to " + std::string(types) + " only, not to " +
                          std::string(typeName));
    }
}

void RequirePresetOptions(const Type &type, std::string_view typeName, bool check, bool start, bool stop)
{
    if (type.form != Form::None) {
        const char *given = check ? "--check" : start ? "--start" : stop ? "--stop" : nullptr;
        if (given != nullptr) {
            throw OptionError(std::string(given) + " does not apply to " + std::string(typeName) +
                              ", which writes its own check digit and code sets");
        }
    }
    const OptionPreset &preset = PresetOf(type.symbology);
    RequireApplies(!check || preset.checkDigit, "--check", "code39, nw7 and itf", typeName);
    RequireApplies(!start || preset.startEnabled, "--start", "code128 and nw7", typeName);
    RequireApplies(!stop || preset.stopEnabled, "--stop", "nw7", typeName);
}

Size SizeOf(const SizeRequest &request, const Type &type, std::string_view typeName)
{
    RequireOneModule(request);
    RequireApplies(!request.point || type.symbology == Symbology::Customer, "--point", "customer", typeName);
    Size size;
    barcode::print::Options &options = size.options;
    options.dpi = request.dpi.value_or(barcode::print::DEFAULT_DPI);
    options.moduleDots = request.moduleDots.value_or(options.moduleDots);
    if (const std::optional<double> asked = ModuleMillimetres(request)) {
        options.moduleDots = barcode::print::DotsFor(*asked, options.dpi);
        size.note = ModuleNote(*asked, options);
    }
    options.barHeightDots = HeightDots(request, options.dpi);
    ApplyFormSize(type.form, request.moduleDots || request.moduleMm, request.heightDots || request.heightMm, options);
    if (request.ratio) {
        RequireApplies(barcode::print::TakesRatio(type.symbology), "--ratio", "code39, nw7 and itf", typeName);
        options.wideRatio = *request.ratio;
    }
    if (request.reductionDots || request.reductionMm) {
        RequireApplies(type.symbology != Symbology::Customer, "--bar-reduction", "the linear types", typeName);
        options.barReductionDots = BarReductionDots(request, options);
    }
    options.text = request.text;
    options.quietZones = request.quietZones;
    return size;
}

} // namespace barcode::symbols
