// The options' setters and their resolution for a type, with barcode-encode's rules and words: a setter refuses a
// value out of the range the option takes, and the type refuses an option its encoder does not read.
#include "Options.h"

#include "Boundary.h"

#include <limits>
#include <new>

namespace capi {
namespace {

using barcode::symbols::MAX_HEIGHT_MM;
using barcode::symbols::MAX_MODULE_DOTS;
using barcode::symbols::MAX_X_MM;
using barcode::symbols::MIN_HEIGHT_MM;
using barcode::symbols::MIN_X_MM;
// The largest int, for options in dots that have no upper limit of their own: CheckWhole then
// refuses only values under the lower limit, and this number appears as the upper one in its
// message.
constexpr int MAX_DOTS = std::numeric_limits<int>::max();

// Both limits are allowed values. With 1 and 4, the values 1 and 4 pass, while 0 and 5 throw a bad
// option that names the option, its range and the value given.
void CheckWhole(const char *option, int value, int low, int high)
{
    if (value < low || value > high) {
        throw Failure{BT_BAD_OPTION, barcode::symbols::WholeNumberRefusal(option, low, high, std::to_string(value))};
    }
}

void CheckReal(const char *option, double value, double low, double high)
{
    // Written as a negated "within range" so that NaN is refused: each comparison with NaN is
    // false, which makes the whole condition true. Testing value < low || value > high instead
    // would let NaN through.
    if (!(value >= low && value <= high)) {
        throw Failure{BT_BAD_OPTION,
                      barcode::symbols::NumberRefusal(option, low, high, barcode::symbols::NumberText(value))};
    }
}

// The common frame of the setters: refuses a NULL handle, then runs change on the options inside
// Guard, which turns a throw into a status. A change must do its checks before its first
// assignment, so that a refused value leaves the options as they were.
template <typename Change> bt_status Set(bt_options *options, const char *function, Change change)
{
    return Guard([&] {
        Require(options, function, "options");
        change(*options);
    });
}

// The bearer bars for the print layer. An option never set gives the frame for whatever type,
// without a check; one that was set, even to BT_BEARER_FRAME, is refused for types other than
// ITF-14. That is why bearer is optional instead of starting as the frame.
barcode::print::BearerBars BearerBarsOf(const bt_options &options, const barcode::symbols::Type &type,
                                        const std::string &typeName)
{
    if (!options.bearer) {
        return barcode::print::BearerBars::Frame;
    }
    barcode::symbols::RequireApplies(type.form == barcode::symbols::Form::Itf14, "--bearer", "itf14", typeName);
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

// Looks the name up and turns an unknown one into a bad option that lists the names to use. The
// NULL check comes first because both the lookup and the message read name.
barcode::symbols::Type TypeNamed(const char *name, const char *function)
{
    Require(name, function, "type");
    const std::optional<barcode::symbols::Type> type = barcode::symbols::TypeNamed(name);
    if (!type) {
        throw Failure{BT_BAD_OPTION,
                      "unknown type '" + std::string(name) + "': use " + std::string(barcode::symbols::TYPE_LIST)};
    }
    return *type;
}

// Turns the options as set into what one encoding needs. Options the type does not take are
// refused along the way, so the settings returned have passed these checks; options itself is only
// read and can serve another type next.
Settings SettingsOf(const bt_options &options, const barcode::symbols::Type &type, const std::string &typeName)
{
    barcode::symbols::RequirePresetOptions(type, typeName, options.check, options.start.has_value(),
                                           options.stop.has_value());
    const barcode::symbols::OptionPreset &preset = barcode::symbols::PresetOf(type.symbology);
    // The values follow the order of Settings' members, and both start and stop are strings, so a
    // swap there would still compile. value_or falls back to the preset only for a field never
    // set: one set to an empty text stays empty.
    Settings settings{options.check,
                      options.start.value_or(preset.startText),
                      options.stop.value_or(preset.stopText),
                      options.requisites,
                      barcode::symbols::SizeOf(options.size, type, typeName),
                      BearerBarsOf(options, type, typeName)};
    // The default, requisites true, passes for every type; only requisites turned off is an option
    // that has to fit the type.
    barcode::symbols::RequireApplies(options.requisites || type.form == barcode::symbols::Form::Gs1_128,
                                     "--no-requisites", "gs1-128", typeName);
    return settings;
}

} // namespace capi

extern "C" {

// The pointer is cleared before the allocation, so that the caller finds NULL there when memory
// runs out, and bt_options_free may be called on it either way.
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
    // FieldText runs before the assignment, so a refused text keeps the earlier start. A length of
    // 0 still sets the field, to an empty text, which SettingsOf treats differently from one never
    // set.
    return capi::Set(options, "bt_options_set_start", [&](bt_options &o) {
        o.start = barcode::symbols::FieldText("--start", capi::TextOf(text, length, "bt_options_set_start", "text"));
    });
}

bt_status bt_options_set_stop(bt_options *options, const char *text, size_t length)
{
    return capi::Set(options, "bt_options_set_stop", [&](bt_options &o) {
        o.stop = barcode::symbols::FieldText("--stop", capi::TextOf(text, length, "bt_options_set_stop", "text"));
    });
}

bt_status bt_options_set_requisites(bt_options *options, int requisites)
{
    return capi::Set(options, "bt_options_set_requisites", [&](bt_options &o) { o.requisites = requisites != 0; });
}

bt_status bt_options_set_module_dots(bt_options *options, int dots)
{
    // The module width has three forms: dots, millimetres and point. Each of the three setters
    // stores its own and clears the other two, so at most one is set and the last call decides. A
    // new form must be cleared in all three.
    return capi::Set(options, "bt_options_set_module_dots", [&](bt_options &o) {
        capi::CheckWhole("-m", dots, 1, capi::MAX_MODULE_DOTS);
        o.size.moduleDots = dots;
        o.size.moduleMm.reset();
        o.size.point.reset();
    });
}

bt_status bt_options_set_module_mm(bt_options *options, double millimetres)
{
    return capi::Set(options, "bt_options_set_module_mm", [&](bt_options &o) {
        // Kept in millimetres, since the resolution may be set after this call: 0.33 mm is about
        // 3.9 dots at 300 dpi but 7.8 at 600.
        capi::CheckReal("--x-dim", millimetres, capi::MIN_X_MM, capi::MAX_X_MM);
        o.size.moduleMm = millimetres;
        o.size.moduleDots.reset();
        o.size.point.reset();
    });
}

bt_status bt_options_set_point(bt_options *options, double point)
{
    return capi::Set(options, "bt_options_set_point", [&](bt_options &o) {
        capi::CheckReal("--point", point, barcode::print::MIN_CUSTOMER_POINT, barcode::print::MAX_CUSTOMER_POINT);
        o.size.point = point;
        o.size.moduleDots.reset();
        o.size.moduleMm.reset();
    });
}

bt_status bt_options_set_dpi(bt_options *options, int dpi)
{
    // Changes the resolution alone. Sizes already set in dots keep their number of dots and so
    // change in millimetres: 4 dots are about 0.34 mm at 300 dpi and 0.17 mm at 600.
    return capi::Set(options, "bt_options_set_dpi", [&](bt_options &o) {
        capi::CheckWhole("--dpi", dpi, barcode::print::MIN_DPI, barcode::print::MAX_DPI);
        o.size.dpi = dpi;
    });
}

bt_status bt_options_set_height_dots(bt_options *options, int dots)
{
    // Height in dots and in millimetres exclude each other, so each setter clears the other's
    // value. They share the option name "--height", and each message gives the range of its own
    // unit.
    return capi::Set(options, "bt_options_set_height_dots", [&](bt_options &o) {
        capi::CheckWhole("--height", dots, 1, capi::MAX_DOTS);
        o.size.heightDots = dots;
        o.size.heightMm.reset();
    });
}

bt_status bt_options_set_height_mm(bt_options *options, double millimetres)
{
    return capi::Set(options, "bt_options_set_height_mm", [&](bt_options &o) {
        capi::CheckReal("--height", millimetres, capi::MIN_HEIGHT_MM, capi::MAX_HEIGHT_MM);
        o.size.heightMm = millimetres;
        o.size.heightDots.reset();
    });
}

bt_status bt_options_set_ratio(bt_options *options, double ratio)
{
    return capi::Set(options, "bt_options_set_ratio", [&](bt_options &o) {
        capi::CheckReal("--ratio", ratio, barcode::print::MIN_WIDE_RATIO, barcode::print::MAX_WIDE_RATIO);
        o.size.ratio = ratio;
    });
}

bt_status bt_options_set_bar_reduction_dots(bt_options *options, int dots)
{
    // Here 0 is allowed, unlike for the module and the height. Whether the reduction is less than
    // the module cannot be told yet, as the module may still change.
    return capi::Set(options, "bt_options_set_bar_reduction_dots", [&](bt_options &o) {
        capi::CheckWhole("--bar-reduction", dots, 0, capi::MAX_DOTS);
        o.size.reductionDots = dots;
        o.size.reductionMm.reset();
        // The reduction is also kept as text, replaced together with the number so that the two
        // agree: 2 dots give "2", while the setter in millimetres adds "mm".
        o.size.reductionText = std::to_string(dots);
    });
}

bt_status bt_options_set_bar_reduction_mm(bt_options *options, double millimetres)
{
    return capi::Set(options, "bt_options_set_bar_reduction_mm", [&](bt_options &o) {
        capi::CheckReal("--bar-reduction", millimetres, 0, capi::MAX_X_MM);
        o.size.reductionMm = millimetres;
        o.size.reductionDots.reset();
        o.size.reductionText = barcode::symbols::NumberText(millimetres) + "mm";
    });
}

bt_status bt_options_set_text(bt_options *options, int text)
{
    return capi::Set(options, "bt_options_set_text", [&](bt_options &o) { o.size.text = text != 0; });
}

bt_status bt_options_set_quiet_zones(bt_options *options, int quietZones)
{
    return capi::Set(options, "bt_options_set_quiet_zones",
                     [&](bt_options &o) { o.size.quietZones = quietZones != 0; });
}

bt_status bt_options_set_bearer(bt_options *options, bt_bearer bearer)
{
    return capi::Set(options, "bt_options_set_bearer", [&](bt_options &o) {
        // Taken as an int first, as C can pass any number here. Only the three named values are
        // stored, which is what lets the switch in BearerBarsOf do without a case for others.
        const int value = capi::EnumValue(bearer);
        if (value != BT_BEARER_FRAME && value != BT_BEARER_BARS && value != BT_BEARER_NONE) {
            throw capi::Failure{BT_BAD_OPTION,
                                "--bearer takes frame, bars or none, not '" + std::to_string(value) + "'"};
        }
        o.bearer = bearer;
    });
}

} // extern "C"
