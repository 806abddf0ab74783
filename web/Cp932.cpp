// The C library's converter between UTF-8 and code page 932, for the web build: emscripten's C library has no CP932,
// so the two conversions the libraries open, iconv_open("CP932", "UTF-8") and iconv_open("UTF-8", "CP932"), run on
// tables written from the build machine's converter (web/deps/cp932-tables.c), unpacked at their first use. They stop
// where that converter stops: EILSEQ at bytes or a character it has no form for, EINVAL at a character cut short by
// the end of the input, E2BIG when the output is full.
#include <cp932-tables.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

enum class Direction { ToCp932, ToUtf8 };

Direction toCp932 = Direction::ToCp932;
Direction toUtf8 = Direction::ToUtf8;

constexpr std::size_t FAILED = static_cast<std::size_t>(-1);
constexpr unsigned char ALONE = 1;
constexpr unsigned char FIRST_OF_PAIR = 2;

bool Named(const char *name, std::string_view wanted)
{
    const std::string_view given(name);
    return std::equal(given.begin(), given.end(), wanted.begin(), wanted.end(),
                      [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; });
}

// The tables unpacked: the code point each slot of the grid reads as, where each first byte of a pair has its row of
// slots, and the bytes each code point up to U+FFFF is written as (a byte, or a pair as first << 8 | second), all
// CP932_NONE for none.
struct Tables
{
    std::vector<std::uint16_t> read;
    std::size_t pairRow[256] = {};
    std::vector<std::uint16_t> write;
};

// Each code point is written as the last bytes of the grid that read as it, unless the exceptions say otherwise.
const Tables &Unpacked()
{
    static const Tables tables = [] {
        Tables t;
        t.read.resize(std::size(CP932_READ_STEPS));
        t.write.assign(0x10000, CP932_NONE);
        std::uint16_t cp = 0;
        for (std::size_t i = 0; i < t.read.size(); ++i) {
            cp = static_cast<std::uint16_t>(cp + CP932_READ_STEPS[i]);
            t.read[i] = cp;
        }
        for (unsigned byte = 0; byte < 256; ++byte) {
            if (t.read[byte] != CP932_NONE) {
                t.write[t.read[byte]] = static_cast<std::uint16_t>(byte);
            }
        }
        std::size_t slot = 256;
        for (unsigned first = 0; first < 256; ++first) {
            if (CP932_KINDS[first] != FIRST_OF_PAIR) {
                continue;
            }
            t.pairRow[first] = slot;
            for (unsigned second = CP932_FIRST_TRAIL; second <= CP932_LAST_TRAIL; ++second, ++slot) {
                if (t.read[slot] != CP932_NONE) {
                    t.write[t.read[slot]] = static_cast<std::uint16_t>(first << 8 | second);
                }
            }
        }
        for (const auto &[exception, code] : CP932_WRITE_EXCEPTIONS) {
            t.write[exception] = code;
        }
        return t;
    }();
    return tables;
}

// The code point the pair first, second reads as, or -1.
long ReadPair(unsigned char first, unsigned char second)
{
    if (second < CP932_FIRST_TRAIL || second > CP932_LAST_TRAIL) {
        return -1;
    }
    const Tables &tables = Unpacked();
    const std::uint16_t cp = tables.read[tables.pairRow[first] + (second - CP932_FIRST_TRAIL)];
    return cp == CP932_NONE ? -1 : cp;
}

// One character of UTF-8 at in: its code point and length, or 0 and errno's value.
int ReadUtf8(const unsigned char *in, std::size_t left, char32_t &cp, int &length)
{
    const unsigned char first = in[0];
    char32_t least = 0;
    if (first < 0x80) {
        cp = first;
        length = 1;
        return 0;
    }
    if (first >= 0xc2 && first <= 0xdf) {
        cp = first & 0x1f;
        length = 2;
        least = 0x80;
    } else if (first >= 0xe0 && first <= 0xef) {
        cp = first & 0x0f;
        length = 3;
        least = 0x800;
    } else if (first >= 0xf0 && first <= 0xf4) {
        cp = first & 0x07;
        length = 4;
        least = 0x10000;
    } else {
        return EILSEQ;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= left) {
            return EINVAL;
        }
        if ((in[i] & 0xc0) != 0x80) {
            return EILSEQ;
        }
        cp = cp << 6 | (in[i] & 0x3f);
    }
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp < 0xe000)) {
        return EILSEQ;
    }
    return 0;
}

// Code point cp as UTF-8 into out; its length.
int WriteUtf8(char32_t cp, unsigned char *out)
{
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xc0 | cp >> 6);
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3f));
        return 2;
    }
    out[0] = static_cast<unsigned char>(0xe0 | cp >> 12);
    out[1] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3f));
    out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3f));
    return 3;
}

// One character from in to out: the bytes read and written, or errno's value.
int Step(Direction direction, const unsigned char *in, std::size_t left, unsigned char *out, int &read, int &written)
{
    if (direction == Direction::ToCp932) {
        char32_t cp = 0;
        if (const int error = ReadUtf8(in, left, cp, read); error != 0) {
            return error;
        }
        if (CP932_FIRST_DROPPED != 0 && cp >= CP932_FIRST_DROPPED && cp <= CP932_LAST_DROPPED) {
            written = 0;
            return 0;
        }
        const long code = cp > 0xffff ? -1 : Unpacked().write[cp];
        if (code < 0 || code == CP932_NONE) {
            return EILSEQ;
        }
        written = code > 0xff ? 2 : 1;
        out[0] = static_cast<unsigned char>(code > 0xff ? code >> 8 : code);
        out[1] = static_cast<unsigned char>(code);
        return 0;
    }
    long cp = -1;
    if (CP932_KINDS[in[0]] == ALONE) {
        read = 1;
        cp = Unpacked().read[in[0]];
    } else if (CP932_KINDS[in[0]] == FIRST_OF_PAIR) {
        if (left < 2) {
            return EINVAL;
        }
        read = 2;
        cp = ReadPair(in[0], in[1]);
    }
    if (cp < 0) {
        return EILSEQ;
    }
    written = WriteUtf8(static_cast<char32_t>(cp), out);
    return 0;
}

} // namespace

extern "C" {

iconv_t iconv_open(const char *to, const char *from)
{
    if (Named(to, "CP932") && Named(from, "UTF-8")) {
        return &toCp932;
    }
    if (Named(to, "UTF-8") && Named(from, "CP932")) {
        return &toUtf8;
    }
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t cd, char **in, std::size_t *inLeft, char **out, std::size_t *outLeft)
{
    if (in == nullptr || *in == nullptr) {
        return 0;
    }
    const Direction direction = *static_cast<Direction *>(cd);
    while (*inLeft > 0) {
        unsigned char bytes[4];
        int read = 0;
        int written = 0;
        if (const int error =
                Step(direction, reinterpret_cast<const unsigned char *>(*in), *inLeft, bytes, read, written);
            error != 0) {
            errno = error;
            return FAILED;
        }
        if (static_cast<std::size_t>(written) > *outLeft) {
            errno = E2BIG;
            return FAILED;
        }
        std::copy(bytes, bytes + written, *out);
        *out += written;
        *outLeft -= static_cast<std::size_t>(written);
        *in += read;
        *inLeft -= static_cast<std::size_t>(read);
    }
    return 0;
}

int iconv_close(iconv_t)
{
    return 0;
}
}
