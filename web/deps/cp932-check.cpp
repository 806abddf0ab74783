// Proves the web build's code page 932 converter (web/Cp932.cpp, compiled here with its functions renamed web_iconv*)
// the same as this machine's C library's: every single byte and byte pair read, and every code point written, gives
// the same result, error and output in both.
//   cp932-check
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iconv.h>
#include <string>

extern "C" {
iconv_t web_iconv_open(const char *to, const char *from);
std::size_t web_iconv(iconv_t cd, char **in, std::size_t *inLeft, char **out, std::size_t *outLeft);
}

namespace {

// What converting in gives: the result, errno after a failure, the bytes written and the input left.
struct Outcome
{
    std::size_t result;
    int error;
    std::string out;
    std::size_t left;

    bool operator==(const Outcome &other) const
    {
        return result == other.result && error == other.error && out == other.out && left == other.left;
    }
};

template <typename Convert> Outcome Run(Convert convert, iconv_t cd, std::string in)
{
    char buffer[16];
    char *from = in.data();
    char *to = buffer;
    std::size_t left = in.size();
    std::size_t room = sizeof buffer;
    errno = 0;
    const std::size_t result = convert(cd, &from, &left, &to, &room);
    return {result, result == static_cast<std::size_t>(-1) ? errno : 0, std::string(buffer, to), left};
}

std::string Utf8(char32_t cp)
{
    if (cp < 0x80) {
        return std::string(1, static_cast<char>(cp));
    }
    if (cp < 0x800) {
        return {static_cast<char>(0xc0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3f))};
    }
    if (cp < 0x10000) {
        return {static_cast<char>(0xe0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3f)),
                static_cast<char>(0x80 | (cp & 0x3f))};
    }
    return {static_cast<char>(0xf0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3f)),
            static_cast<char>(0x80 | (cp >> 6 & 0x3f)), static_cast<char>(0x80 | (cp & 0x3f))};
}

std::string Hex(const std::string &bytes)
{
    std::string text;
    for (const unsigned char byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X", byte);
        text += two;
    }
    return text;
}

} // namespace

int main()
{
    const iconv_t libraryReads = iconv_open("UTF-8", "CP932");
    const iconv_t libraryWrites = iconv_open("CP932", "UTF-8");
    const iconv_t webReads = web_iconv_open("UTF-8", "CP932");
    const iconv_t webWrites = web_iconv_open("CP932", "UTF-8");
    const iconv_t none = reinterpret_cast<iconv_t>(-1);
    if (libraryReads == none || libraryWrites == none || webReads == none || webWrites == none) {
        std::fprintf(stderr, "cp932-check: no CP932 converter to compare with\n");
        return 1;
    }
    int differences = 0;
    const auto compare = [&](iconv_t library, iconv_t web, const std::string &in) {
        if (!(Run(iconv, library, in) == Run(web_iconv, web, in)) && ++differences <= 10) {
            std::fprintf(stderr, "cp932-check: %s converts otherwise than the C library's converter\n",
                         Hex(in).c_str());
        }
    };
    for (int first = 0; first < 256; ++first) {
        compare(libraryReads, webReads, std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second) {
            compare(libraryReads, webReads, {static_cast<char>(first), static_cast<char>(second)});
        }
    }
    for (char32_t cp = 0; cp < 0x110000; ++cp) {
        if (cp < 0xd800 || cp >= 0xe000) {
            compare(libraryWrites, webWrites, Utf8(cp));
        }
    }
    if (differences > 0) {
        std::fprintf(stderr, "cp932-check: %d conversions differ\n", differences);
        return 1;
    }
    return 0;
}
