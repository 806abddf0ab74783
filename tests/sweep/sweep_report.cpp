// Read rates are shares of the pictures of one symbology, drawing, degradation and level that a reader read, over
// the data texts and the module sizes. A limit walks from the level where the drawing shows its own widths (no
// degradation; for the bar-reduced drawing, the ink spread that gives the reduction back) and stops before the first
// level at which any picture failed.
#include "sweep_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace sweep {
namespace {

// Title looks these up with the number of a programs::Symbology value, so their order has to match
// that enum. The table loops run from 0 to LINEAR_COUNT, so a symbology without a title here would
// get no rows.
constexpr std::array<const char *, 5> TITLES = {"EAN/JAN", "Code 39", "Code 128", "NW-7", "ITF"};
constexpr int LINEAR_COUNT = static_cast<int>(TITLES.size());

// The tally behind one read rate. A total of 0 means that no picture fell into the cell, which
// Rate reports differently from a rate of 0.
struct Count
{
    int reads = 0;
    int total = 0;
};

// symbology, reader, source, axis, level, module dots
using Key = std::tuple<int, std::size_t, std::string, std::size_t, std::size_t, int>;

// Format must take exactly one double. The default keeps up to four significant digits and drops
// trailing zeros, so 1 gives "1" and 2/3 gives "0.6667"; the summary passes "%.2f" where columns
// should show two decimals.
std::string Number(double value, const char *format = "%.4g")
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A point holds only the index of its picture, and the picture only the index of its case, so the
// symbology is two lookups away. The number returned also indexes TITLES and Plan::atZintsRatio.
int SymbologyOf(const Plan &plan, const Point &point)
{
    return static_cast<int>(SymbolCases()[plan.pictures[point.picture].symbolCase].symbology);
}

// The name must be that of one of Axes(), as a match is the only thing that ends the search.
// Wrapping in std::string_view makes the comparison go by characters rather than by pointer.
std::size_t AxisIndex(const char *name)
{
    std::size_t axis = 0;
    while (std::string_view(Axes()[axis].name) != name) {
        ++axis;
    }
    return axis;
}

// Module sizes to sum over.
using Sizes = std::set<int>;

// Both ends are level values, but low and high go by position in Axis::levels, not by size. On
// downscale, where a smaller fraction is the harder case, the far end is still high, and Margin
// reverses its subtraction for that reason.
struct Range
{
    double low;
    double high;
};

// Groups the points once so that the tables can ask for rates and limits by symbology, reader and
// drawing. Build it after RunPoints: a point whose reads are still empty registers its drawing and
// size but adds no counts, so Has would say yes while Rate has nothing to give.
class Results
{
public:
    explicit Results(const Plan &plan) : plan_(plan)
    {
        for (const Point &point : plan.points) {
            const Picture &picture = plan.pictures[point.picture];
            for (std::size_t reader = 0; reader < point.reads.size(); ++reader) {
                // The key leaves out the data text, so the texts of one symbology share a cell:
                // three texts drawn by one source at one size give a total of 3 per level and
                // reader. Operator[] starts a new cell at 0 of 0.
                Count &count = counts_[{SymbologyOf(plan, point), reader, picture.source, point.axis, point.level,
                                        picture.moduleDots}];
                count.reads += point.reads[reader] ? 1 : 0;
                ++count.total;
            }
            // Emplace keeps the first picture seen for a symbology and source. Limit takes the
            // nominal level from that one alone, which relies on all pictures of a source being
            // nominal at the same level; the reduction is a fixed share of a module for this
            // reason too.
            drawings_.emplace(std::pair(SymbologyOf(plan, point), picture.source), point.picture);
            sizes_[{SymbologyOf(plan, point), picture.source}].insert(picture.moduleDots);
        }
    }

    // Whether the sweep drew source's pictures of symbology, at any of sizes.
    bool Has(int symbology, const std::string &source, const Sizes &sizes = {1, 2, 3, 4}) const
    {
        // One matching size is enough. A drawing made only at 2 and 4 dots therefore counts as
        // present for {2, 3, 4}, and Rate then sums over the sizes that exist.
        const auto drawn = sizes_.find({symbology, source});
        return drawn != sizes_.end() &&
               std::any_of(sizes.begin(), sizes.end(), [&](int dots) { return drawn->second.count(dots) != 0; });
    }

    // Adds up pictures before dividing instead of averaging the rates per size, so each picture
    // weighs the same: 3 of 3 at one size and 1 of 2 at another give 4/5, not 3/4. Sizes without a
    // cell are passed over, and the result is empty only when none of them has one.
    std::optional<double> Rate(int symbology, std::size_t reader, const std::string &source, std::size_t axis,
                               std::size_t level, const Sizes &sizes) const
    {
        Count sum;
        for (const int dots : sizes) {
            const auto found = counts_.find({symbology, reader, source, axis, level, dots});
            if (found != counts_.end()) {
                sum.reads += found->second.reads;
                sum.total += found->second.total;
            }
        }
        return sum.total == 0 ? std::nullopt : std::optional<double>(static_cast<double>(sum.reads) / sum.total);
    }

    // The levels on either side of the nominal one up to which every picture reads; nothing when even the nominal
    // level fails.
    std::optional<Range> Limit(int symbology, std::size_t reader, const std::string &source, std::size_t axis,
                               const Sizes &sizes) const
    {
        const std::vector<double> &levels = Axes()[axis].levels;
        // The call to at throws if this source was not drawn for the symbology, so callers must
        // know that it was before they ask for a limit.
        const std::size_t nominal = NominalLevel(Axes()[axis], plan_.pictures[drawings_.at({symbology, source})]);
        const auto all = [&](std::size_t level) {
            // Comparing with exactly 1 works because equal counts divide to exactly 1.0, while a
            // single failure, such as 11 of 12, stays below. A level without pictures counts as
            // failed and stops the walk.
            return Rate(symbology, reader, source, axis, level, sizes).value_or(0) == 1;
        };
        // The bounds test has to come first: NominalLevel returns the number of levels for a
        // combination, which is no valid index.
        if (nominal >= levels.size() || !all(nominal)) {
            return std::nullopt;
        }
        // Each end moves outward while the next level still reads in full, so a success beyond a
        // failure is ignored. With the nominal level at index 3 and full reads at 2, 3, 4 and 6,
        // the range covers indices 2 to 4. Testing low > 0 first also keeps the unsigned index
        // from wrapping below zero.
        std::size_t low = nominal;
        std::size_t high = nominal;
        while (low > 0 && all(low - 1)) {
            --low;
        }
        while (high + 1 < levels.size() && all(high + 1)) {
            ++high;
        }
        return Range{levels[low], levels[high]};
    }

private:
    // Only a reference is kept, so the plan must outlive this object, and its pictures must stay
    // in place because drawings_ holds indices into them.
    const Plan &plan_;
    std::map<Key, Count> counts_;
    // The first picture index for each symbology and source, kept only to find the nominal level.
    std::map<std::pair<int, std::string>, std::size_t> drawings_;
    // The module sizes at which each symbology and source was drawn; this is what Has answers
    // from.
    std::map<std::pair<int, std::string>, Sizes> sizes_;
};

// The main table leaves out 1 pixel per module, where any downscaling loses modules; its own table shows it.
const Sizes ALL_SIZES = {1, 2, 3, 4};
const Sizes MAIN_SIZES = {2, 3, 4};
// The order is shared with the fixed headings and the UNITS array in RatioCost, which are matched
// by position. The separator row in LimitTable also counts on three axes times three sources, nine
// columns.
constexpr std::array<const char *, 3> LIMIT_AXES = {"blur", "ink-spread", "downscale"};
// The order follows the headings that LimitTable writes under each axis: ours, ours 3:1, Zint.
constexpr std::array<const char *, 3> LIMIT_SOURCES = {"ours", "ours-3:1", "zint"};

// The sign is written separately and the number formatted from its absolute value, so that a
// negative gets a true minus sign rather than a hyphen: 0.5 gives "+0.50", -0.25 gives "−0.25",
// and zero has no sign.
std::string Signed(double value)
{
    return (value > 0 ? "+" : value < 0 ? "−" : "") + Number(std::abs(value), "%.2f");
}

bool IsSpread(const char *axis)
{
    return std::string_view(axis) == "ink-spread";
}

// How far a limit goes: the far end of a one-sided degradation, both ends of ink spread.
std::string LimitText(const std::optional<Range> &range, const char *axis)
{
    // "none" means that the drawing was swept but failed even at its nominal level, or that the
    // axis has no such level. LimitTable prints a dash for a drawing that was not swept.
    if (!range) {
        return "none";
    }
    return IsSpread(axis) ? Signed(range->low) + " … " + Signed(range->high) : Number(range->high, "%.2f");
}

const char *Title(int symbology)
{
    return TITLES[static_cast<std::size_t>(symbology)];
}

// One row per symbology and reader over sizes, or with bySize one row for each of sizes.
void LimitTable(const Results &results, const Sizes &sizes, bool bySize, std::ostream &out)
{
    std::vector<Sizes> rows;
    for (const int dots : sizes) {
        rows.push_back({dots});
    }
    // By size, {1, 2, 3, 4} becomes four sets of one size each, which is why the size column below
    // can print the first element of its row. Otherwise a single row sums over the whole set.
    if (!bySize) {
        rows = {sizes};
    }
    out << "| symbology | reader |" << (bySize ? " px/module |" : "");
    for (const char *axis : LIMIT_AXES) {
        out << ' ' << axis << ": ours | ours 3:1 | Zint |";
    }
    out << "\n|---|---|" << (bySize ? "---|" : "") << "---|---|---|---|---|---|---|---|---|\n";
    for (int symbology = 0; symbology < LINEAR_COUNT; ++symbology) {
        for (std::size_t reader = 0; reader < READERS.size(); ++reader) {
            for (const Sizes &row : rows) {
                // Rows without a drawing of ours are left out, so a smoke run, with one ITF symbol
                // at 2 pixels per module, yields only ITF rows.
                if (!results.Has(symbology, "ours", row)) {
                    continue;
                }
                out << "| " << Title(symbology) << " | " << ReaderName(READERS[reader]) << " |"
                    << (bySize ? " " + std::to_string(*row.begin()) + " |" : "");
                for (const char *axis : LIMIT_AXES) {
                    for (const char *source : LIMIT_SOURCES) {
                        // Has is asked before Limit, since Limit would throw for a symbology that
                        // lacks this source, such as one that takes no 3:1 ratio.
                        out << ' '
                            << (results.Has(symbology, source, row)
                                    ? LimitText(results.Limit(symbology, reader, source, AxisIndex(axis), row), axis)
                                    : "—")
                            << " |";
                    }
                }
                out << '\n';
            }
        }
    }
}

// Our drawing at Zint's own ratio against Zint's, at every level of every axis, over all module sizes.
bool RatioGoal(const Plan &plan, const Results &results, std::ostream &out)
{
    out << "| symbology | ours at Zint's ratio | reader | points | ours higher | equal | Zint higher |\n"
           "|---|---|---|---|---|---|---|\n";
    // Starts as met and can only be lost. A symbology that was not drawn is skipped and leaves the
    // verdict as it is.
    bool met = true;
    for (int symbology = 0; symbology < LINEAR_COUNT; ++symbology) {
        const std::string &ours = plan.atZintsRatio[static_cast<std::size_t>(symbology)];
        if (!results.Has(symbology, ours)) {
            continue;
        }
        for (std::size_t reader = 0; reader < READERS.size(); ++reader) {
            std::array<int, 3> tally = {0, 0, 0};
            for (std::size_t axis = 0; axis < Axes().size(); ++axis) {
                for (std::size_t level = 0; level < Axes()[axis].levels.size(); ++level) {
                    const std::optional<double> mine = results.Rate(symbology, reader, ours, axis, level, ALL_SIZES);
                    const std::optional<double> zints = results.Rate(symbology, reader, "zint", axis, level, ALL_SIZES);
                    // A level counts only when both drawings have pictures there, so the points
                    // column gives the comparisons made rather than the levels that exist.
                    if (mine && zints) {
                        // Slot 0 is ours higher, 1 equal, 2 Zint higher. Equality is exact: the
                        // same share divides to the same double, even as 1/2 against 2/4, so no
                        // tolerance is needed.
                        ++tally[*mine > *zints ? 0 : *mine == *zints ? 1 : 2];
                    }
                }
            }
            // A single level at which Zint reads better is enough to lose the goal for the whole
            // table; a better rate of ours elsewhere does not make up for it.
            met = met && tally[2] == 0;
            out << "| " << Title(symbology) << " | " << ours << " | " << ReaderName(READERS[reader]) << " | "
                << tally[0] + tally[1] + tally[2] << " | " << tally[0] << " | " << tally[1] << " | " << tally[2]
                << " |\n";
        }
    }
    return met;
}

std::string Change(const std::optional<Range> &from, const std::optional<Range> &to, const char *axis)
{
    return LimitText(from, axis) + " → " + LimitText(to, axis);
}

// What 3:1 reads beyond 2:1 in one limit, in its own unit: more blur, a wider span of ink spread, a smaller scan.
double Margin(const std::optional<Range> &plain, const std::optional<Range> &wide, const char *axis)
{
    // Without both limits there is no distance to measure. The 0 keeps this axis out of the cost
    // column, while the limit column beside it still shows "none".
    if (!plain || !wide) {
        return 0;
    }
    // Spread can gain at either end, so the spans are compared: −0.25 to +0.50 against −0.50 to
    // +0.75 is 1.25 less 0.75, a margin of 0.50.
    if (IsSpread(axis)) {
        return (wide->high - wide->low) - (plain->high - plain->low);
    }
    // A positive margin means that 3:1 reaches further. Downscale is better when smaller, so going
    // from 0.60 to 0.50 gives 0.10; blur is better when larger, so going from 0.40 to 0.60 gives
    // 0.20.
    return std::string_view(axis) == "downscale" ? plain->high - wide->high : wide->high - plain->high;
}

// The three symbologies that take a ratio, at 2:1 and at 3:1, over 2 to 4 pixels per module, and what 2:1 gives up.
void RatioCost(const Results &results, std::ostream &out)
{
    out << "| symbology | reader | blur 2:1 → 3:1 | ink spread 2:1 → 3:1 | downscale 2:1 → 3:1 | what 2:1 costs |\n"
           "|---|---|---|---|---|---|\n";
    // Matched by position with LIMIT_AXES.
    constexpr std::array<const char *, 3> UNITS = {" modules of blur", " modules of ink spread", " of scanned size"};
    for (int symbology = 0; symbology < LINEAR_COUNT; ++symbology) {
        if (!results.Has(symbology, "ours-3:1")) {
            continue;
        }
        for (std::size_t reader = 0; reader < READERS.size(); ++reader) {
            out << "| " << Title(symbology) << " | " << ReaderName(READERS[reader]) << " |";
            std::string cost;
            for (std::size_t i = 0; i < LIMIT_AXES.size(); ++i) {
                const std::size_t axis = AxisIndex(LIMIT_AXES[i]);
                const std::optional<Range> plain = results.Limit(symbology, reader, "ours", axis, MAIN_SIZES);
                const std::optional<Range> wide = results.Limit(symbology, reader, "ours-3:1", axis, MAIN_SIZES);
                out << ' ' << Change(plain, wide, LIMIT_AXES[i]) << " |";
                const double margin = Margin(plain, wide, LIMIT_AXES[i]);
                // Level differences are computed in floating point and may leave a tiny remainder
                // where the limits are equal, hence the threshold. It applies to the absolute
                // value, so an axis on which 3:1 does worse is listed too, with a minus sign.
                if (std::abs(margin) > 1e-9) {
                    cost += (cost.empty() ? "" : ", ") + Signed(margin) + UNITS[i];
                }
            }
            out << ' ' << (cost.empty() ? "nothing" : cost) << " |\n";
        }
    }
}

// The widest positive ink spread read, ours against ours with bars reduced, at each module size the reduction is
// drawn at: the reduction should move it out by at least itself.
bool ReductionGoal(const Results &results, std::ostream &out)
{
    out << "| symbology | reader | px/module | reduction | ink spread read: ours | bars reduced | moved out by | "
           "at least the reduction |\n|---|---|---|---|---|---|---|---|\n";
    const std::size_t spread = AxisIndex("ink-spread");
    bool met = true;
    for (int symbology = 0; symbology < LINEAR_COUNT; ++symbology) {
        for (std::size_t reader = 0; reader < READERS.size(); ++reader) {
            for (const int dots : ALL_SIZES) {
                // The reduction in dots, for display only: 1 dot at 2 pixels per module, 2 dots at
                // 4. The goal itself is judged in modules, the unit of the spread levels.
                const double reduction = REDUCTION_MODULES * dots;
                if (!results.Has(symbology, "ours-reduced", {dots})) {
                    continue;
                }
                const std::optional<Range> ours = results.Limit(symbology, reader, "ours", spread, {dots});
                const std::optional<Range> reduced = results.Limit(symbology, reader, "ours-reduced", spread, {dots});
                // Both drawings need a limit, so a missing one counts as not moved. The tolerance
                // matters at the exact boundary: 0.7 - 0.2 comes out just under 0.5 in doubles and
                // would otherwise fail.
                const bool moved = ours && reduced && reduced->high - ours->high >= REDUCTION_MODULES - 1e-9;
                met = met && moved;
                out << "| " << Title(symbology) << " | " << ReaderName(READERS[reader]) << " | " << dots << " | "
                    << Number(reduction) << (reduction == 1 ? " dot" : " dots") << " ("
                    << Number(REDUCTION_MODULES, "%.2f") << " modules) | " << LimitText(ours, "ink-spread") << " | "
                    << LimitText(reduced, "ink-spread") << " | "
                    << (ours && reduced ? Signed(reduced->high - ours->high) : "—") << " | " << (moved ? "yes" : "no")
                    << " |\n";
            }
        }
    }
    return met;
}

// Undegraded pictures a reader did not read: at 1 pixel per module these are findings, not faults.
void Unread(const Plan &plan, std::ostream &out)
{
    // A picture can turn up undegraded on several axes, once for each axis that has such a level.
    // The set folds these repeats into one line and sorts the list by reader, then text.
    std::set<std::string> lines;
    for (const Point &point : plan.points) {
        const Picture &picture = plan.pictures[point.picture];
        const Axis &axis = Axes()[point.axis];
        // The level is turned into its degradation and compared with a default one, so the test
        // does not depend on where an axis keeps its undegraded level. Bar-reduced drawings are
        // passed over because their bars are thin until ink spread is added.
        if (picture.adjustment.barReductionDots > 0 || !(axis.at(axis.levels[point.level]) == Degradation{})) {
            continue;
        }
        for (std::size_t reader = 0; reader < point.reads.size(); ++reader) {
            if (!point.reads[reader]) {
                lines.insert(std::string("- ") + ReaderName(READERS[reader]) + ": " +
                             SymbolCases()[picture.symbolCase].expected + " (" + picture.source + ", " +
                             std::to_string(picture.moduleDots) + " px/module)");
            }
        }
    }
    for (const std::string &line : lines) {
        out << line << '\n';
    }
    if (lines.empty()) {
        out << "None.\n";
    }
}

std::string Verdict(bool met)
{
    return met ? "**Met.**" : "**Not met.**";
}

} // namespace

// Writes one row per point and reader, with columns in the order of the header line. Fields are
// not quoted, so data texts, source names and axis names must contain no comma, which holds for
// the texts in SymbolCases().
void WritePoints(const Plan &plan, std::ostream &out)
{
    out << "symbology,data,source,wide_ratio,bar_reduction_dots,px_per_module,degradation,level,reader,read_ok\n";
    for (const Point &point : plan.points) {
        const Picture &picture = plan.pictures[point.picture];
        const SymbolCase &symbol = SymbolCases()[picture.symbolCase];
        const Axis &axis = Axes()[point.axis];
        for (std::size_t reader = 0; reader < point.reads.size(); ++reader) {
            out << symbol.name << ',' << symbol.expected << ',' << picture.source << ','
                << Number(picture.adjustment.wideRatio) << ',' << picture.adjustment.barReductionDots << ','
                << picture.moduleDots << ',' << axis.name << ',' << Number(axis.levels[point.level]) << ','
                << ReaderName(READERS[reader]) << ',' << (point.reads[reader] ? 1 : 0) << '\n';
        }
    }
}

void WriteRates(const Plan &plan, std::ostream &out)
{
    // The map's order is the output order, so the key runs from symbology down to level, unlike
    // Key, where source comes before axis. That keeps the levels of one plotted line together, and
    // using the level's index rather than its value keeps them in the axis's own order. Module
    // size is absent, so all sizes are summed.
    std::map<std::tuple<int, std::size_t, std::size_t, std::string, std::size_t>, Count> rates;
    for (const Point &point : plan.points) {
        for (std::size_t reader = 0; reader < point.reads.size(); ++reader) {
            Count &count =
                rates[{SymbologyOf(plan, point), reader, point.axis, plan.pictures[point.picture].source, point.level}];
            count.reads += point.reads[reader] ? 1 : 0;
            ++count.total;
        }
    }
    // The leading # makes gnuplot treat the header as a comment.
    out << "# symbology\treader\tdegradation\tsource\tlevel\tread_rate\tpictures\n";
    for (const auto &[key, count] : rates) {
        const auto &[symbology, reader, axis, source, level] = key;
        // The search cannot miss, because each symbology in the map was taken from one of these
        // cases. The first match will do: cases of one symbology share the same name.
        const SymbolCase &any = *std::find_if(SymbolCases().begin(), SymbolCases().end(), [&](const SymbolCase &c) {
            return static_cast<int>(c.symbology) == symbology;
        });
        // The division is by at least 1, since a cell comes into being only when a picture is
        // counted in it.
        out << any.name << '\t' << ReaderName(READERS[reader]) << '\t' << Axes()[axis].name << '\t' << source << '\t'
            << Number(Axes()[axis].levels[level]) << '\t' << Number(static_cast<double>(count.reads) / count.total)
            << '\t' << count.total << '\n';
    }
}

void WriteSummary(const Plan &plan, std::ostream &out)
{
    // One grouping serves all the tables below, so the points must have been read before this
    // function is called.
    const Results results(plan);
    out << "# Print-and-scan sweep\n\n"
           "Made by `make scan-sweep` (tests/sweep/): "
        << plan.pictures.size() << " pictures, " << plan.points.size() << " points, each read by zxing-cpp and ZBar. "
        << "A limit is the furthest level up to which every picture of a symbology read: all data texts, all module "
           "sizes shown. Blur is the Gaussian sigma in modules, ink spread the growth of every bar in modules (both "
           "edges together), downscale the scanned size as a fraction of the drawn size. \"ours\" is our drawing "
           "at the element strings' 2:1, \"ours 3:1\" with `--ratio 3`, \"Zint\" Zint's raster.\n\n"
           "## Limits, 2 to 4 px per module\n\n";
    LimitTable(results, MAIN_SIZES, false, out);
    out << "\n## Limits by module size\n\n";
    LimitTable(results, ALL_SIZES, true, out);
    out << "\n## Ours at Zint's ratio against Zint\n\n"
           "Read rates at every level of every degradation, over all module sizes.\n\n";
    // The call writes its table as it works out the verdict, so it has to run between the section
    // heading and the sentence that states the result. ReductionGoal is used the same way.
    const bool ratioMet = RatioGoal(plan, results, out);
    out << "\nOur read rate at least Zint's at every point, for both readers: " << Verdict(ratioMet) << "\n\n"
        << "## What 2:1 costs against 3:1\n\n"
           "Limits over 2 to 4 px per module; the second of each pair is `--ratio 3`.\n\n";
    RatioCost(results, out);
    out << "\n## Bar reduction against ink spread\n\n"
           "The bar-reduced drawing is ours at 2:1 with `--bar-reduction` of half a module, drawn where that is whole "
           "dots. Its limits are measured from the spread that gives the reduction back. At 4 px per module the "
           "reduction is two dots, one from either edge; at 2 px it is one dot, which comes off one edge, so the "
           "spread that gives the widths back also moves every bar by half a dot, and every edge then falls in the "
           "middle of a pixel of a scan in step with the print, as for our 2:1 drawing at a spread of +0.50 (see the "
           "limits by module size).\n\n";
    const bool reductionMet = ReductionGoal(results, out);
    out << "\nThe positive ink spread read moves out by at least the reduction everywhere: " << Verdict(reductionMet)
        << "\n\n## Undegraded pictures not read\n\n"
           "Every picture from 2 px per module up reads undegraded by both readers, or the sweep fails. At 1 px per "
           "module:\n\n";
    // Works from the plan rather than from results, because the grouped counts no longer know
    // which data text failed.
    Unread(plan, out);
}

} // namespace sweep
