// Helpers for the encoders' constant tables, internal to unit barcode: a byte's position in an alphabet by one
// table look-up, and pattern copies of a width fixed at compile time, so that writing an element string costs a
// few stores per character rather than a search of the alphabet and a general copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace barcode {

// Every byte's position in alphabet, or -1 for a byte that is not in it.
constexpr std::array<signed char, 256> PositionTable(std::string_view alphabet)
{
    std::array<signed char, 256> positions{};
    positions.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        positions[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
    return positions;
}

// True when every pattern of the table has exactly length characters, which the fixed-width copy relies on.
template <std::size_t N> constexpr bool AllOfLength(const std::array<std::string_view, N> &patterns, std::size_t length)
{
    for (const std::string_view pattern : patterns) {
        if (pattern.size() != length) {
            return false;
        }
    }
    return true;
}

// Copies the Length characters of pattern to out and returns the place after them.
template <std::size_t Length> char *PutPattern(char *out, std::string_view pattern)
{
    std::memcpy(out, pattern.data(), Length);
    return out + Length;
}

} // namespace barcode
