// PNG files written by the library itself. Symbols are black and white, and a row of 1-bit pixels is a twenty-fourth
// of a row of 24-bit ones to compress and check: a batch of image files spent most of its time in a general PNG
// writer's work on 24-bit rows. The compression is made for symbols' repeating rows; zlib gives the checksums.
#pragma once

#include "print/print.h"

#include <string>

namespace barcode::print {

// Pixels per metre for a resolution in dots per inch, rounded, as a PNG pHYs chunk counts them.
int DotsPerMetre(int dotsPerInch);

// The bitmap as 1-bit greyscale PNG. dotsPerMetre > 0 writes a pHYs chunk with that resolution both ways; 0 writes
// none. Raises std::bad_alloc when the memory cannot be had.
std::string PngData(const Bitmap &bitmap, int dotsPerMetre);

} // namespace barcode::print
