// The symbols the sweep degrades: the same data drawn by our print layout and by Zint's raster output, at the same
// module size and bar height, each framed alike: its symbology's quiet zones and a white margin wide enough that a
// rotation of a few degrees keeps every bar in the picture.
#pragma once

#include "programs/Request.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace sweep {

// One data text of one symbology: the request as typed into our tool, the same data as Zint takes it, and what a
// reader must give back (written out here, check digits and start/stop characters included, not computed).
struct SymbolCase
{
    programs::Symbology symbology;
    // barcode-encode's -t name, for the outputs.
    const char *name;
    programs::Request request;
    int zintSymbology;
    std::string zintData;
    std::string expected;
};

// Three data texts per linear symbology: short, typical and long (EAN: EAN-8 and two EAN-13). The short ones are
// as short as zxing-cpp reads: six ITF digits, two NW-7 characters.
const std::vector<SymbolCase> &SymbolCases();

// The printing adjustments of our drawing, as barcode-encode's --ratio and --bar-reduction set them.
struct Adjustment
{
    double wideRatio = 2.0;
    int barReductionDots = 0;
};

// Grey pictures, black 0 on white 255. Ours: the bar height is our default at the element strings' 2:1 ratio, so
// that an adjustment changes widths only. Zint's: the same module and bar height, human-readable text off as ours.
cv::Mat DrawOurs(const SymbolCase &symbol, int moduleDots, const Adjustment &adjustment);
cv::Mat DrawZints(const SymbolCase &symbol, int moduleDots);

// Zint's wide-to-narrow ratio in a picture of its: the widest run of the middle row over the narrowest.
double WideRatio(const cv::Mat &picture);

// The bars crossed by the middle row, to tell that two pictures hold the same symbol.
int BarCount(const cv::Mat &picture);

} // namespace sweep
