// barcode-encode --addresses: an address list saved as CSV, each row's postal code and address turned into the
// customer barcode's data by the address library; written as data lines, as one image file a row, or as sheets of
// address labels.
#pragma once

#include "cli/Options.h"

#include <cstdio>

namespace cli {

// Makes the customer barcode of every row of the file options.addresses names. Without -o, writes one line to out a
// row: its data, or an empty line when the row fails. With -o and {n}, writes the row's image file; with --labels,
// lays every row that can be read out as a label and writes the sheets page by page, put in place at -o once all
// rows are read. A failed row is reported on err as "line N: REASON". Returns the exit status: 0 when every row gave
// its barcode, 1 when some row failed, the file has no data row or could not be read, or the output was not written,
// 128 + the signal that stopped it. Raises UsageError when the
// columns cannot be found: a header without a postal code or an address column, or a chosen column it lacks.
int EncodeAddresses(const Options &options, std::FILE *out, std::FILE *err);

} // namespace cli
