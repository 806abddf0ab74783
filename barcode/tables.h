// Helpers for the encoders' constant tables, internal to unit barcode: a byte's position in an alphabet by one
// table look-up, and pattern copies of a width fixed at compile time, so that writing an element string costs a
// few stores per character rather than a search of the alphabet and a general copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace barcode {

// An alphabet's values by byte: a byte's position in the alphabet, or -1 for a byte that is not in it, found by
// one table look-up.
class AlphabetValues
{
public:
    constexpr explicit AlphabetValues(std::string_view alphabet) : positions_{}
    {
        positions_.fill(-1);
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            positions_[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        }
    }

    int operator()(char c) const { return positions_[static_cast<unsigned char>(c)]; }

    // True when every byte of text is in the alphabet.
    bool AllIn(std::string_view text) const
    {
        for (const char c : text) {
            if ((*this)(c) < 0) {
                return false;
            }
        }
        return true;
    }

    // The sum of the values of text, all in the alphabet, reduced modulo modulus as it grows so that no length of
    // text can overflow it.
    std::size_t SumModulo(std::string_view text, std::size_t modulus) const
    {
        std::size_t sum = 0;
        for (const char c : text) {
            sum = (sum + static_cast<std::size_t>((*this)(c))) % modulus;
        }
        return sum;
    }

private:
    std::array<signed char, 256> positions_;
};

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
