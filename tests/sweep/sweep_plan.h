// What the sweep draws, how it degrades each picture, and what the readers made of every point.
#pragma once

#include "degrade.h"
#include "sweep_readers.h"
#include "sweep_symbols.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace sweep {

// One degradation swept over its levels, in the order they are plotted. A combination varies one parameter, named
// first, with the others held (plot_rates.gp labels each axis).
struct Axis
{
    const char *name;
    std::vector<double> levels;
    Degradation (*at)(double level);
    // Whether the axis varies ink spread, the only ones the bar reduction is swept on.
    bool spreadsInk;
};

const std::vector<Axis> &Axes();

// The bar reduction swept: half a module, drawn where that is a whole number of dots.
constexpr double REDUCTION_MODULES = 0.5;

// One drawn picture: whose drawing ("ours", "ours-3:1", "ours-reduced", "zint"), with which adjustment, at how many
// pixels per module.
struct Picture
{
    std::size_t symbolCase;
    std::string source;
    Adjustment adjustment;
    int moduleDots;
    cv::Mat image;
};

// One picture at one level of one axis, and whether each reader (in READERS order) read it.
struct Point
{
    std::size_t picture;
    std::size_t axis;
    std::size_t level;
    std::vector<bool> reads;
};

struct Plan
{
    std::vector<Picture> pictures;
    std::vector<Point> points;
    // Per symbology (programs::Symbology), the source drawn at Zint's own wide-to-narrow ratio: "ours" at 2:1.
    std::vector<std::string> atZintsRatio;
};

// The full sweep, or the smoke case: one ITF symbol at 2 pixels per module and the first two levels of each axis.
Plan MakePlan(bool smoke);

// Degrades and reads every point, spread over threads; the results do not depend on their number.
void RunPoints(Plan &plan, unsigned threads);

// The degradation after which a picture shows the widths it stands for: none, or for the bar-reduced drawing the ink
// spread that gives the reduction back. Limits are measured from there.
Degradation Nominal(const Picture &picture);

// The level of axis at which a picture is nominal, or the number of levels when there is none (a combination).
std::size_t NominalLevel(const Axis &axis, const Picture &picture);

// Pixels per module from which every reader must read every undegraded picture of ours and Zint's. At 1 pixel per
// module, the finest a raster can draw, a reader's failure is a finding of the sweep rather than a fault.
constexpr int MUST_READ_MODULE_DOTS = 2;

// Whether a point is an undegraded picture that every reader must read. The bar-reduced drawing is left out: it is
// drawn for a press that spreads ink, and without that spread its bars are thin by design.
bool MustRead(const Plan &plan, const Point &point);

} // namespace sweep
