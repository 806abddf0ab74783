// The options' setters and their resolution for a type, with barcode-encode's rules and words: a setter refuses a
// value out of the range the option takes, and the type refuses an option its encoder does not read.
#include "Options.h"

#include "Boundary.h"

#include <cmath>
#include <limits>
#include <new>

namespace capi {
namespace {

constexpr int MAX_MODULE_DOTS = 4;
constexpr double MIN_X_MM = 0.001;
constexpr double MAX_X_MM = 100.0;
constexpr double MIN_HEIGHT_MM = 0.1;
constexpr double MAX_HEIGHT_MM = 1000.0;
constexpr int MAX_DOTS = std::numeric_limits<int>::max();

void CheckWhole(const char *option, int value, int low, int high)
{
    if (value < low || value > high) {
        throw Failure{BT_BAD_OPTION, barcode::symbols::WholeNumberRefusal(option, low, high, std::to_string(value))};
    }
}

void CheckReal(const char *option, double value, double low, double high)
{
    if (!(value >= low && value <= high)) {
        throw Failure{BT_BAD_OPTION,
                      barcode::symbols::NumberRefusal(option, low, high, barcode::symbols::NumberText(value))};
    }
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

std::string FieldText(const char *option, std::string_view text)
{
    if (CharacterCount(text) > 1) {
        throw Failure{BT_BAD_OPTION, std::string(option) + " takes one character, not '" + std::string(text) + "'"};
    }
    return std::string(text);
}

template <typename Change> bt_status Set(bt_options *options, const char *function, Change change)
{
    return Guard([&] {
        Require(options, function, "options");
        change(*options);
    });
}

void RequireApplies(bool applies, const char *option, const char *types, const std::string &typeName)
{
    if (!applies) {
        throw Failure{BT_BAD_OPTION, std::string(option) + " applies to " + types + " only, not to " + typeName};
    }
}

// A form writes its encoder's check character and start itself; a symbology takes what its encoder reads.
void CheckPreset(const bt_options &options, const barcode::symbols::Type &type, const std::string &typeName)
{
    if (type.form != barcode::symbols::Form::None) {
        const char *given = options.check ? "--check" : options.start ? "--start" : options.stop ? "--stop" : nullptr;
        if (given != nullptr) {
            throw Failure{BT_BAD_OPTION, std::string(given) + " does not apply to " + typeName +
                                             ", which writes its own check digit and code sets"};
        }
    }
    const barcode::symbols::OptionPreset &preset = barcode::symbols::PresetOf(type.symbology);
    RequireApplies(!options.check || preset.checkDigit, "--check", "code39, nw7 and itf", typeName);
    RequireApplies(!options.start || preset.startEnabled, "--start", "code128 and nw7", typeName);
    RequireApplies(!options.stop || preset.stopEnabled, "--stop", "nw7", typeName);
}

int BarReductionDots(const bt_options &options, const barcode::print::Options &size)
{
    const int dots = options.reductionMm
                         ? static_cast<int>(std::lround(*options.reductionMm * size.dpi / barcode::print::MM_PER_INCH))
                         : *options.reductionDots;
    if (dots >= size.moduleDots) {
        const std::string given = options.reductionMm ? barcode::symbols::NumberText(*options.reductionMm) + "mm"
                                                      : std::to_string(*options.reductionDots);
        throw Failure{BT_BAD_OPTION, "--bar-reduction " + given + " is " + std::to_string(dots) +
                                         " dots, which leaves nothing of a " + std::to_string(size.moduleDots) +
                                         "-dot bar; it must be less than the module"};
    }
    return dots;
}

// The module from dots, or from millimetres or a point size as the nearest whole number of dots, as -m, --x-dim and
// --point give it; the forms' sizes where none is given.
barcode::print::Options SizeOf(const bt_options &options, const barcode::symbols::Type &type,
                               const std::string &typeName)
{
    using barcode::print::Symbology;
    RequireApplies(!options.point || type.symbology == Symbology::Customer, "--point", "customer", typeName);
    barcode::print::Options size;
    size.dpi = options.dpi.value_or(barcode::print::DEFAULT_DPI);
    size.moduleDots = options.moduleDots.value_or(size.moduleDots);
    if (options.moduleMm || options.point) {
        const double asked =
            options.moduleMm ? *options.moduleMm : barcode::print::CustomerBarMillimetres(*options.point);
        size.moduleDots = barcode::print::DotsFor(asked, size.dpi);
    }
    if (options.heightDots) {
        size.barHeightDots = *options.heightDots;
    } else if (options.heightMm) {
        size.barHeightDots = barcode::print::DotsFor(*options.heightMm, size.dpi);
    }
    barcode::symbols::ApplyFormSize(type.form, options.moduleDots || options.moduleMm,
                                    options.heightDots || options.heightMm, size);
    if (options.ratio) {
        RequireApplies(barcode::print::TakesRatio(type.symbology), "--ratio", "code39, nw7 and itf", typeName);
        size.wideRatio = *options.ratio;
    }
    if (options.reductionDots || options.reductionMm) {
        RequireApplies(type.symbology != Symbology::Customer, "--bar-reduction", "the linear types", typeName);
        size.barReductionDots = BarReductionDots(options, size);
    }
    size.text = options.text;
    size.quietZones = options.quietZones;
    return size;
}

barcode::print::BearerBars BearerBarsOf(const bt_options &options, const barcode::symbols::Type &type,
                                        const std::string &typeName)
{
    if (!options.bearer) {
        return barcode::print::BearerBars::Frame;
    }
    RequireApplies(type.form == barcode::symbols::Form::Itf14, "--bearer", "itf14", typeName);
    switch (*options.bearer) {
    case BT_BEARER_BARS:
        return barcode::print::BearerBars::TopAndBottom;
    case BT_BEARER_NONE:
        return barcode::print::BearerBars::None;
    case BT_BEARER_FRAME:
        break;
    }
    return barcode::print::BearerBars::Frame;
}

} // namespace

barcode::symbols::Type TypeNamed(const char *name)
{
    Require(name, "bt_encode", "type");
    const std::optional<barcode::symbols::Type> type = barcode::symbols::TypeNamed(name);
    if (!type) {
        throw Failure{BT_BAD_OPTION,
                      "unknown type '" + std::string(name) + "': use " + std::string(barcode::symbols::TYPE_LIST)};
    }
    return *type;
}

Settings SettingsOf(const bt_options &options, const barcode::symbols::Type &type, const std::string &typeName)
{
    CheckPreset(options, type, typeName);
    const barcode::symbols::OptionPreset &preset = barcode::symbols::PresetOf(type.symbology);
    Settings settings{
        options.check,      options.start.value_or(preset.startText), options.stop.value_or(preset.stopText),
        options.requisites, SizeOf(options, type, typeName),          BearerBarsOf(options, type, typeName)};
    RequireApplies(options.requisites || type.form == barcode::symbols::Form::Gs1_128, "--no-requisites", "gs1-128",
                   typeName);
    return settings;
}

} // namespace capi

extern "C" {

bt_status bt_options_new(bt_options **options)
{
    return capi::Guard([&] {
        capi::Require(options, "bt_options_new", "options");
        *options = nullptr;
        *options = new bt_options();
    });
}

void bt_options_free(bt_options *options)
{
    delete options;
}

bt_status bt_options_set_check(bt_options *options, int check)
{
    return capi::Set(options, "bt_options_set_check", [&](bt_options &o) { o.check = check != 0; });
}

bt_status bt_options_set_start(bt_options *options, const char *text, size_t length)
{
    return capi::Set(options, "bt_options_set_start", [&](bt_options &o) {
        o.start = capi::FieldText("--start", capi::TextOf(text, length, "bt_options_set_start", "text"));
    });
}

bt_status bt_options_set_stop(bt_options *options, const char *text, size_t length)
{
    return capi::Set(options, "bt_options_set_stop", [&](bt_options &o) {
        o.stop = capi::FieldText("--stop", capi::TextOf(text, length, "bt_options_set_stop", "text"));
    });
}

bt_status bt_options_set_requisites(bt_options *options, int requisites)
{
    return capi::Set(options, "bt_options_set_requisites", [&](bt_options &o) { o.requisites = requisites != 0; });
}

bt_status bt_options_set_module_dots(bt_options *options, int dots)
{
    return capi::Set(options, "bt_options_set_module_dots", [&](bt_options &o) {
        capi::CheckWhole("-m", dots, 1, capi::MAX_MODULE_DOTS);
        o.moduleDots = dots;
        o.moduleMm.reset();
        o.point.reset();
    });
}

bt_status bt_options_set_module_mm(bt_options *options, double millimetres)
{
    return capi::Set(options, "bt_options_set_module_mm", [&](bt_options &o) {
        capi::CheckReal("--x-dim", millimetres, capi::MIN_X_MM, capi::MAX_X_MM);
        o.moduleMm = millimetres;
        o.moduleDots.reset();
        o.point.reset();
    });
}

bt_status bt_options_set_point(bt_options *options, double point)
{
    return capi::Set(options, "bt_options_set_point", [&](bt_options &o) {
        capi::CheckReal("--point", point, barcode::print::MIN_CUSTOMER_POINT, barcode::print::MAX_CUSTOMER_POINT);
        o.point = point;
        o.moduleDots.reset();
        o.moduleMm.reset();
    });
}

bt_status bt_options_set_dpi(bt_options *options, int dpi)
{
    return capi::Set(options, "bt_options_set_dpi", [&](bt_options &o) {
        capi::CheckWhole("--dpi", dpi, barcode::print::MIN_DPI, barcode::print::MAX_DPI);
        o.dpi = dpi;
    });
}

bt_status bt_options_set_height_dots(bt_options *options, int dots)
{
    return capi::Set(options, "bt_options_set_height_dots", [&](bt_options &o) {
        capi::CheckWhole("--height", dots, 1, capi::MAX_DOTS);
        o.heightDots = dots;
        o.heightMm.reset();
    });
}

bt_status bt_options_set_height_mm(bt_options *options, double millimetres)
{
    return capi::Set(options, "bt_options_set_height_mm", [&](bt_options &o) {
        capi::CheckReal("--height", millimetres, capi::MIN_HEIGHT_MM, capi::MAX_HEIGHT_MM);
        o.heightMm = millimetres;
        o.heightDots.reset();
    });
}

bt_status bt_options_set_ratio(bt_options *options, double ratio)
{
    return capi::Set(options, "bt_options_set_ratio", [&](bt_options &o) {
        capi::CheckReal("--ratio", ratio, barcode::print::MIN_WIDE_RATIO, barcode::print::MAX_WIDE_RATIO);
        o.ratio = ratio;
    });
}

bt_status bt_options_set_bar_reduction_dots(bt_options *options, int dots)
{
    return capi::Set(options, "bt_options_set_bar_reduction_dots", [&](bt_options &o) {
        capi::CheckWhole("--bar-reduction", dots, 0, capi::MAX_DOTS);
        o.reductionDots = dots;
        o.reductionMm.reset();
    });
}

bt_status bt_options_set_bar_reduction_mm(bt_options *options, double millimetres)
{
    return capi::Set(options, "bt_options_set_bar_reduction_mm", [&](bt_options &o) {
        capi::CheckReal("--bar-reduction", millimetres, 0, capi::MAX_X_MM);
        o.reductionMm = millimetres;
        o.reductionDots.reset();
    });
}

bt_status bt_options_set_text(bt_options *options, int text)
{
    return capi::Set(options, "bt_options_set_text", [&](bt_options &o) { o.text = text != 0; });
}

bt_status bt_options_set_quiet_zones(bt_options *options, int quietZones)
{
    return capi::Set(options, "bt_options_set_quiet_zones", [&](bt_options &o) { o.quietZones = quietZones != 0; });
}

bt_status bt_options_set_bearer(bt_options *options, bt_bearer bearer)
{
    return capi::Set(options, "bt_options_set_bearer", [&](bt_options &o) {
        if (bearer != BT_BEARER_FRAME && bearer != BT_BEARER_BARS && bearer != BT_BEARER_NONE) {
            throw capi::Failure{BT_BAD_OPTION, "--bearer takes frame, bars or none, not '" +
                                                   std::to_string(static_cast<int>(bearer)) + "'"};
        }
        o.bearer = bearer;
    });
}

} // extern "C"
