// Zint, an independent barcode encoder, as a second opinion on our symbols: its module grid read back as bars and
// spaces (linear symbologies) or as four-state bar positions (the customer barcode). Test-only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace peer {

// What Zint made of some data.
struct ZintSymbol
{
    // Zint's return code: 0 for a symbol, 1 to 4 for a symbol with a warning, 5 and more for a refusal.
    int status = 0;
    // Zint's message for a warning or a refusal.
    std::string message;
    // The module grid, one string of '1' (dark) and '0' (light) per row, top row first.
    std::vector<std::string> rows;

    bool Made() const { return status < 5 && !rows.empty(); }
};

// Zint's symbol for data in symbology (a BARCODE_ constant of zint.h), with option_2 (such as a check
// character) and input_mode (such as GS1_MODE) as given.
ZintSymbol ZintEncode(int symbology, std::string_view data, int option2 = 0, int inputMode = 0);

// Bars and spaces, first bar first, as their widths in modules; light modules before the first bar and after the
// last one are quiet zone and left out.
std::vector<int> Runs(std::string_view modules);

// The modules of a linear element string: digit v is v / 2 + 1 modules, dark when v is odd.
std::string LinearModules(std::string_view elements);

// Each run as 'B' or 'S' (bar or space) followed by 'n' or 'w' (narrow or wide): runs of the narrowest width
// are narrow, all wider ones wide. Empty when the runs have more than two widths, which no two-width symbology
// can have.
std::string NarrowWide(const std::vector<int> &runs);

// The bar positions of a four-state symbol (three rows, top to bottom) as element-string digits: 4 for the top
// row, 2 for the middle row, 1 for the bottom row.
std::string FourStateMasks(const std::vector<std::string> &rows);

} // namespace peer
