// Digit reading, the conversion error and the modulo-10 check digit shared by the encoders and the renderer.
#include "barcode/barcode.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace barcode {
namespace {

// What Shift_JIS systems show for a byte that is not a character on its own (the katakana middle dot).
constexpr std::string_view STAND_IN = "・";

// A NUL would end what() early, so it shows as the stand-in too.
void AppendReadable(std::string &out, std::string_view utf8)
{
    for (const char c : utf8) {
        if (c == '\0') {
            out += STAND_IN;
        } else {
            out += c;
        }
    }
}

// Decodes through the C library's code page 932 converter, one stand-in per byte it cannot take.
std::string DecodeCp932(iconv_t cd, std::string_view bytes)
{
    std::string out;
    char buffer[256];
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        const bool failed = iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1) && errno != E2BIG;
        AppendReadable(out, std::string_view(buffer, dst - buffer));
        if (failed) {
            out += STAND_IN;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Without a converter only ASCII can be shown as it is.
std::string DecodeAsciiOnly(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        if (c != '\0' && static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            out += STAND_IN;
        }
    }
    return out;
}

std::string ConversionMessage(const std::string &text)
{
    return "'" + ShiftJisToUtf8(text) + "' は整数ではありません";
}

} // namespace

EConvertError::EConvertError(std::string text) : std::runtime_error(ConversionMessage(text)), text_(std::move(text)) {}

EConvertError::EConvertError(std::string text, const std::string &message)
    : std::runtime_error(message), text_(std::move(text))
{
}

std::string ShiftJisToUtf8(std::string_view bytes)
{
    const iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return DecodeAsciiOnly(bytes);
    }
    std::string out = DecodeCp932(cd, bytes);
    iconv_close(cd);
    return out;
}

int ReadDigit(char c)
{
    if (c < '0' || c > '9') {
        throw EConvertError(std::string(1, c));
    }
    return c - '0';
}

int ReadZeroDigit(char c)
{
    if (c < '0' || c > '9') {
        throw EConvertError(std::string{'0', c});
    }
    return c - '0';
}

// The weights 3 and 1 alternate from the last character, so the text is read from the right two characters at a
// time, each pair weighed 3 and 1, and every character is checked for a digit in the same pass without a branch of
// its own. Only a text with a non-digit is walked again, from the right, to raise the error for the rightmost one.
int Mod10CheckValue(std::string_view s)
{
    const auto digitOf = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; };
    bool allDigits = true;
    std::uint64_t sum = 0;
    std::size_t i = s.size();
    for (; i >= 2; i -= 2) {
        const unsigned heavy = digitOf(s[i - 1]);
        const unsigned light = digitOf(s[i - 2]);
        allDigits &= (heavy <= 9) & (light <= 9);
        sum += 3 * heavy + light;
    }
    if (i == 1) {
        const unsigned heavy = digitOf(s[0]);
        allDigits &= heavy <= 9;
        sum += 3 * heavy;
    }
    if (!allDigits) {
        for (auto it = s.rbegin(); it != s.rend(); ++it) {
            ReadDigit(*it);
        }
    }
    return static_cast<int>((10 - sum % 10) % 10);
}

std::string Mod10CheckDigit(std::string_view s)
{
    const int check = Mod10CheckValue(s);
    std::string result(s);
    result += static_cast<char>('0' + check);
    return result;
}

} // namespace barcode
