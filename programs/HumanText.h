// The line of text printed under an exported symbol, as a person reads it.
#pragma once

#include "programs/Request.h"

#include <string>

namespace programs {

// What the symbol of an accepted request carries, in printable ASCII:
//  - EAN/JAN: all 13 or 8 digits, with the check digit the encoder computed;
//  - Code 39: the data between asterisks, with the check character when it is added;
//  - Code 128: the data characters, without function characters, code-set changes and control characters;
//  - NW-7: the data between its start and stop characters, with the check character when it is added;
//  - ITF: the digits that were paired, the check digit included;
//  - the customer barcode: nothing, it carries no text.
// Call it only for a request that EncodeRequest encoded: it takes the encoder's rules for granted.
std::string HumanText(int index, const Request &request);

} // namespace programs
