// Data texts in the window's code page. Qt hands the window Unicode, but the encoders count and compare bytes of
// Shift_JIS (code page 932), so every field is turned into those bytes before its length or first character is read:
// by the address layer's conversion, the one every front end uses.
#pragma once

#include "address/CodePage.h"

namespace programs {

// A character that has no Shift_JIS form. what() is UTF-8 and names the character.
using EShiftJisError = barcode::address::ShiftJisError;

// The code page 932 bytes of a UTF-8 text. Raises EShiftJisError at the first character code page 932 cannot
// represent.
using barcode::address::Utf8ToShiftJis;

} // namespace programs
