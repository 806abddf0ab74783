// The text of the application's error report, shared by the window's error box and barcode-encode's standard
// error, so that both show a failure in the same words.
#pragma once

#include "symbols/symbols.h"

namespace programs {

using barcode::symbols::ReportText;

} // namespace programs
