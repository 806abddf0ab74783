// Conversion of the window's Unicode texts to Shift_JIS bytes through the C library's code page 932 converter, by
// the address layer's conversion loop, the one an address list in Shift_JIS is read with.
#include "programs/ShiftJis.h"

#include "address/CodePage.h"

#include <cstdio>
#include <iconv.h>

namespace programs {
namespace {

// Length of the UTF-8 sequence that starts with lead, or 1 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    if (lead >= 0xC2) {
        return 2;
    }
    return 1;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The character at the start of rest as the user would recognise it: the whole UTF-8 sequence when it is one,
// otherwise the single byte in hexadecimal.
std::string NameCharacter(std::string_view rest)
{
    const std::size_t length = SequenceLength(static_cast<unsigned char>(rest.front()));
    bool whole = length > 1 && length <= rest.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
        whole = IsContinuation(static_cast<unsigned char>(rest[i]));
    }
    if (whole || static_cast<unsigned char>(rest.front()) < 0x80) {
        return std::string(rest.substr(0, whole ? length : 1));
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(rest.front()));
    return hex;
}

// Closes the converter on every exit, the exceptional one included.
class Converter
{
public:
    Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Converter()
    {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Without a converter only ASCII has a known Shift_JIS form (itself).
std::string AsciiOnly(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) >= 0x80) {
            throw EShiftJisError(NameCharacter(utf8.substr(i)));
        }
    }
    return std::string(utf8);
}

} // namespace

EShiftJisError::EShiftJisError(std::string character)
    : std::runtime_error("'" + character + "' は Shift_JIS で表せない文字です"), character_(std::move(character))
{
}

// ASCII is its own code page 932 form, byte for byte, so the common all-ASCII text needs no converter: a batch of
// a million lines is not a million converter openings.
std::string Utf8ToShiftJis(std::string_view utf8)
{
    if (barcode::address::IsAscii(utf8)) {
        return std::string(utf8);
    }
    const Converter converter;
    if (!converter.valid()) {
        return AsciiOnly(utf8);
    }
    std::string out;
    const std::size_t stopped = barcode::address::ConvertWith(converter.get(), utf8, out);
    if (stopped < utf8.size()) {
        throw EShiftJisError(NameCharacter(utf8.substr(stopped)));
    }
    return out;
}

} // namespace programs
