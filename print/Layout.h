// Exported symbols, ready to print: each symbology's quiet zones, bar heights by its standard, the line of text a
// person reads, all in whole printer dots at a resolution. One layout is the description behind every file, so all
// formats show the same symbol at the same size.
#pragma once

#include "print/Geometry.h"
#include "print/print.h"

#include <string_view>

namespace barcode::print {

// Quiet zones in modules, left and right of a linear symbol.
struct QuietZone
{
    int left;
    int right;
};

// The quiet zones of a linear symbology, from the element string's width in modules for EAN/JAN (EAN-13 or EAN-8).
QuietZone QuietZoneOf(Symbology symbology, long long elementModules);

// The reading a symbology's element string is drawn by.
constexpr ElementReading ReadingOf(Symbology symbology)
{
    return symbology == Symbology::Customer ? ElementReading::FourState : ElementReading::Linear;
}

} // namespace barcode::print
