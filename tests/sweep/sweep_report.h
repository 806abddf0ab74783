// The sweep's outputs: every point as a CSV row, the read rates the plots draw, and the summary in Markdown.
#pragma once

#include "sweep_plan.h"

#include <ostream>

namespace sweep {

// symbology,data,source,wide_ratio,bar_reduction_dots,px_per_module,degradation,level,reader,read_ok
void WritePoints(const Plan &plan, std::ostream &out);

// One line per symbology, reader, degradation, source and level, tab-separated: the share of pictures read, over
// the data texts and module sizes, in the order gnuplot draws the lines.
void WriteRates(const Plan &plan, std::ostream &out);

// The limits at which each symbology still reads every picture, ours beside Zint's, and the goals of the sweep.
void WriteSummary(const Plan &plan, std::ostream &out);

} // namespace sweep
