// The symbologies' rules written out by hand, for tests that make their own inputs and work out what a symbol must
// hold: the character sets in the order of their check values, the check characters and the names of the control
// characters. Nothing here is taken from the encoders, so a wrong table there cannot agree with itself here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace support {

constexpr std::string_view DIGITS = "0123456789";

// Code 39 data characters in the order of their check values 0 to 42; "*" is start and stop only.
constexpr std::string_view CODE39_DATA = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// NW-7 data characters in the order of their check values 0 to 15; "A" to "D" start and stop a symbol.
constexpr std::string_view NW7_DATA = "0123456789-$:/.+";
constexpr std::string_view NW7_START_STOP = "ABCD";

// Code 128 names of the control characters 0 to 31, which code set A holds.
constexpr std::array<std::string_view, 32> CONTROL_NAMES = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
};

// Modulo-10 check digit of EAN/JAN and ITF: weights 3 and 1 alternating from the rightmost digit.
constexpr char Mod10(std::string_view digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Code 39 modulo-43 check character: the character of the data's summed values.
constexpr char Code39Check(std::string_view data)
{
    std::size_t sum = 0;
    for (const char c : data) {
        sum += CODE39_DATA.find(c);
    }
    return CODE39_DATA[sum % 43];
}

// NW-7 modulo-16 check character: the one that brings the data's summed values to a multiple of 16.
constexpr char Nw7Check(std::string_view data)
{
    std::size_t sum = 0;
    for (const char c : data) {
        sum += NW7_DATA.find(c);
    }
    return NW7_DATA[(16 - sum % 16) % 16];
}

} // namespace support
