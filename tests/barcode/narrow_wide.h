// Narrow/wide symbologies (Code 39, NW-7) written as the standards print them and checked element by element.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Widths as the standard prints them, bar first, "n" narrow and "w" wide, as elements followed by the gap.
inline std::string Elements(std::string_view widths)
{
    std::string out;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const bool wide = widths[i] == 'w';
        if (i % 2 == 0) {
            out += wide ? '3' : '1';
        } else {
            out += wide ? '2' : '0';
        }
    }
    return out + '0';
}

struct WideCount
{
    int bars = 0;
    int spaces = 0;
};

// The wide bars and spaces among the first elements of pattern, which must alternate bar and space from a bar;
// an element of another kind fails the test.
inline WideCount CountWide(std::string_view pattern, std::size_t elements)
{
    WideCount count;
    for (std::size_t i = 0; i < elements && i < pattern.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            EXPECT_TRUE(pattern[i] == '1' || pattern[i] == '3') << "bar expected, got " << pattern[i];
            count.bars += pattern[i] == '3';
        } else {
            EXPECT_TRUE(pattern[i] == '0' || pattern[i] == '2') << "space expected, got " << pattern[i];
            count.spaces += pattern[i] == '2';
        }
    }
    return count;
}
