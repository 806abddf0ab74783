// The sweep's plan: every symbol case at 1 to 4 pixels per module, drawn by Zint, by us at 2:1, at 3:1 and at Zint's
// own ratio where the symbology takes a ratio, and by us with bars reduced; every picture at every level of every
// axis. Noise seeds depend on the case, module size, axis and level, not on the drawing, so that two drawings of
// the same bars meet the same noise.
#include "sweep_plan.h"

#include "print/print.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <thread>

namespace sweep {
namespace {

constexpr int MIN_MODULE_DOTS = 1;
constexpr int MAX_MODULE_DOTS = 4;
constexpr int SMOKE_MODULE_DOTS = 2;
constexpr std::size_t SMOKE_CASE = 13; // ITF 12345678901234
constexpr std::size_t SMOKE_LEVELS = 2;
constexpr double PLAIN_RATIO = 2.0;
constexpr double WIDE_RATIO = 3.0;

// first, first + step, ... up to last; counted, so that no rounding adds or drops a level.
std::vector<double> Steps(double first, double last, double step)
{
    const int count = static_cast<int>(std::lround((last - first) / step)) + 1;
    std::vector<double> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(first + i * step);
    }
    return levels;
}

// Ink spread in twelfths of a module, from half a module thinner to a module and a half wider, where even the
// bar-reduced drawing has lost its narrow spaces: a twelfth divides the reduction at every module size drawn, and
// k / 12.0 hits 0 and 0.5 exactly.
std::vector<double> SpreadSteps()
{
    std::vector<double> levels;
    for (int twelfths = -6; twelfths <= 18; ++twelfths) {
        levels.push_back(twelfths / 12.0);
    }
    return levels;
}

std::vector<Axis> MakeAxes()
{
    return {
        {"blur", Steps(0, 1.5, 0.1), [](double l) { return Degradation{.blur = l}; }, false},
        {"noise", Steps(0, 128, 16), [](double l) { return Degradation{.noise = l}; }, false},
        {"ink-spread", SpreadSteps(), [](double l) { return Degradation{.inkSpread = l}; }, true},
        {"downscale", Steps(1, 0.5, -0.05), [](double l) { return Degradation{.scale = l}; }, false},
        {"rotation", Steps(-5, 5, 1), [](double l) { return Degradation{.rotationDegrees = l}; }, false},
        {"contrast", Steps(1, 0.3, -0.1), [](double l) { return Degradation{.contrast = l}; }, false},
        {"blur+noise+contrast", Steps(0, 1.5, 0.1),
         [](double l) { return Degradation{.contrast = 0.5, .blur = l, .noise = 12}; }, false},
        {"ink-spread+blur+noise", SpreadSteps(),
         [](double l) { return Degradation{.inkSpread = l, .blur = 0.4, .noise = 8}; }, true},
        {"downscale+blur+rotation", Steps(1, 0.5, -0.05),
         [](double l) { return Degradation{.rotationDegrees = 3, .blur = 0.3, .scale = l}; }, false},
    };
}

std::string RatioSource(double ratio)
{
    if (ratio == PLAIN_RATIO) {
        return "ours";
    }
    char name[32];
    std::snprintf(name, sizeof name, "ours-%g:1", ratio);
    return name;
}

Picture Ours(std::size_t index, int moduleDots, std::string source, const Adjustment &adjustment)
{
    return {index, std::move(source), adjustment, moduleDots, DrawOurs(SymbolCases()[index], moduleDots, adjustment)};
}

// Zint's picture, ours at 2:1, 3:1 and Zint's ratio where the symbology takes a ratio, and ours with bars reduced
// where half a module is whole dots. Zint and we must draw the same bars, or the comparison would be of encodations.
void DrawCase(Plan &plan, std::size_t index, int moduleDots)
{
    const SymbolCase &symbol = SymbolCases()[index];
    Picture zints{index, "zint", {}, moduleDots, DrawZints(symbol, moduleDots)};
    Picture ours = Ours(index, moduleDots, "ours", {});
    if (BarCount(ours.image) != BarCount(zints.image)) {
        throw std::runtime_error("Zint draws " + symbol.zintData + " with " + std::to_string(BarCount(zints.image)) +
                                 " bars, we with " + std::to_string(BarCount(ours.image)));
    }
    plan.pictures.push_back(std::move(ours));
    if (barcode::print::TakesRatio(symbol.symbology)) {
        const double zintsRatio = WideRatio(zints.image);
        zints.adjustment.wideRatio = zintsRatio;
        plan.atZintsRatio[static_cast<std::size_t>(symbol.symbology)] = RatioSource(zintsRatio);
        for (const double ratio : std::set<double>{WIDE_RATIO, zintsRatio}) {
            if (ratio != PLAIN_RATIO) {
                plan.pictures.push_back(Ours(index, moduleDots, RatioSource(ratio), {ratio, 0}));
            }
        }
    }
    const double reductionDots = REDUCTION_MODULES * moduleDots;
    if (reductionDots == std::floor(reductionDots)) {
        plan.pictures.push_back(
            Ours(index, moduleDots, "ours-reduced", {PLAIN_RATIO, static_cast<int>(reductionDots)}));
    }
    plan.pictures.push_back(std::move(zints));
}

// Every level of the axes a picture is swept on; in the smoke case only its nominal level and the next, or the
// first two of a combination.
void AddPoints(Plan &plan, std::size_t picture, bool smoke)
{
    const bool reduced = plan.pictures[picture].adjustment.barReductionDots > 0;
    for (std::size_t axis = 0; axis < Axes().size(); ++axis) {
        const std::vector<double> &levels = Axes()[axis].levels;
        if (reduced && !Axes()[axis].spreadsInk) {
            continue;
        }
        const std::size_t nominal = NominalLevel(Axes()[axis], plan.pictures[picture]);
        const std::size_t first = smoke && nominal < levels.size() ? nominal : 0;
        const std::size_t end = smoke ? std::min(first + SMOKE_LEVELS, levels.size()) : levels.size();
        for (std::size_t level = first; level < end; ++level) {
            plan.points.push_back({picture, axis, level, {}});
        }
    }
}

std::uint64_t Seed(const Plan &plan, const Point &point)
{
    const Picture &picture = plan.pictures[point.picture];
    return ((picture.symbolCase * 8 + static_cast<std::uint64_t>(picture.moduleDots)) * 16 + point.axis) * 64 +
           point.level;
}

void RunPoint(const Plan &plan, Point &point)
{
    const Picture &picture = plan.pictures[point.picture];
    const Axis &axis = Axes()[point.axis];
    const cv::Mat degraded =
        Degrade(picture.image, picture.moduleDots, axis.at(axis.levels[point.level]), Seed(plan, point));
    const std::string &expected = SymbolCases()[picture.symbolCase].expected;
    for (const Reader reader : READERS) {
        point.reads.push_back(Reads(reader, degraded, expected));
    }
}

} // namespace

const std::vector<Axis> &Axes()
{
    static const std::vector<Axis> axes = MakeAxes();
    return axes;
}

Plan MakePlan(bool smoke)
{
    Plan plan;
    plan.atZintsRatio.assign(programs::SYMBOLOGY_COUNT, "ours");
    for (std::size_t index = 0; index < SymbolCases().size(); ++index) {
        for (int moduleDots = MIN_MODULE_DOTS; moduleDots <= MAX_MODULE_DOTS; ++moduleDots) {
            if (!smoke || (index == SMOKE_CASE && moduleDots == SMOKE_MODULE_DOTS)) {
                DrawCase(plan, index, moduleDots);
            }
        }
    }
    for (std::size_t picture = 0; picture < plan.pictures.size(); ++picture) {
        AddPoints(plan, picture, smoke);
    }
    return plan;
}

void RunPoints(Plan &plan, unsigned threads)
{
    // The threads share the points; OpenCV's own threads would only compete with them.
    cv::setNumThreads(0);
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(threads, 1U); ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < plan.points.size(); i = next++) {
                RunPoint(plan, plan.points[i]);
            }
        });
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
}

Degradation Nominal(const Picture &picture)
{
    return {.inkSpread = static_cast<double>(picture.adjustment.barReductionDots) / picture.moduleDots};
}

std::size_t NominalLevel(const Axis &axis, const Picture &picture)
{
    const Degradation nominal = Nominal(picture);
    std::size_t level = 0;
    while (level < axis.levels.size() && !(axis.at(axis.levels[level]) == nominal)) {
        ++level;
    }
    return level;
}

bool MustRead(const Plan &plan, const Point &point)
{
    const Picture &picture = plan.pictures[point.picture];
    const Axis &axis = Axes()[point.axis];
    return picture.adjustment.barReductionDots == 0 && picture.moduleDots >= MUST_READ_MODULE_DOTS &&
           axis.at(axis.levels[point.level]) == Degradation{};
}

} // namespace sweep
