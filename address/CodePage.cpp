// Code page 932 is Shift_JIS with the extensions Windows adds (NEC and IBM characters such as ①, ㈱ and 髙), the
// bytes Excel writes; the C library's "CP932" converter reads them all.
#include "address/CodePage.h"
#include "address/address_list.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

namespace barcode::address {
namespace {

constexpr std::array<std::pair<std::string_view, TextEncoding>, 6> ENCODING_NAMES = {{
    {"utf-8", TextEncoding::Utf8},
    {"utf8", TextEncoding::Utf8},
    {"shift_jis", TextEncoding::ShiftJis},
    {"shift-jis", TextEncoding::ShiftJis},
    {"sjis", TextEncoding::ShiftJis},
    {"cp932", TextEncoding::ShiftJis},
}};

const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

std::string Lowercase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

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

// Closes the converter to Shift_JIS on every exit, the exceptional one included.
class ShiftJisEncoder
{
public:
    ShiftJisEncoder() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~ShiftJisEncoder()
    {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    ShiftJisEncoder(const ShiftJisEncoder &) = delete;
    ShiftJisEncoder &operator=(const ShiftJisEncoder &) = delete;

    bool valid() const { return cd_ != NO_CONVERTER; }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Without a converter only ASCII has a known Shift_JIS form (itself).
std::string AsciiOnly(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) >= 0x80) {
            throw ShiftJisError(NameCharacter(utf8.substr(i)));
        }
    }
    return std::string(utf8);
}

} // namespace

ShiftJisError::ShiftJisError(std::string character)
    : std::runtime_error("'" + character + "' は Shift_JIS で表せない文字です"), character_(std::move(character))
{
}

// ASCII is its own code page 932 form, byte for byte, so the common all-ASCII text needs no converter: a batch of
// a million lines is not a million converter openings.
std::string Utf8ToShiftJis(std::string_view utf8)
{
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    const ShiftJisEncoder converter;
    if (!converter.valid()) {
        return AsciiOnly(utf8);
    }
    std::string out;
    const std::size_t stopped = ConvertWith(converter.get(), utf8, out);
    if (stopped < utf8.size()) {
        throw ShiftJisError(NameCharacter(utf8.substr(stopped)));
    }
    return out;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::size_t ConvertWith(iconv_t cd, std::string_view in, std::string &out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[256];
    char *next = const_cast<char *>(in.data());
    std::size_t left = in.size();
    while (left > 0) {
        char *dst = buffer;
        std::size_t room = sizeof buffer;
        const bool failed = iconv(cd, &next, &left, &dst, &room) == static_cast<std::size_t>(-1) && errno != E2BIG;
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (failed) {
            return static_cast<std::size_t>(next - in.data());
        }
    }
    return in.size();
}

std::optional<TextEncoding> EncodingNamed(std::string_view name)
{
    const std::string lower = Lowercase(name);
    for (const auto &[encodingName, encoding] : ENCODING_NAMES) {
        if (encodingName == lower) {
            return encoding;
        }
    }
    return std::nullopt;
}

ShiftJisDecoder::ShiftJisDecoder() : cd_(iconv_open("UTF-8", "CP932")) {}

ShiftJisDecoder::~ShiftJisDecoder()
{
    if (cd_ != NO_CONVERTER) {
        iconv_close(cd_);
    }
}

// ASCII is its own UTF-8 form, so most fields of a list (numbers, postal codes) need no conversion at all.
std::string ShiftJisDecoder::Decode(std::string_view bytes, std::string &utf8)
{
    utf8.clear();
    if (IsAscii(bytes)) {
        utf8 = bytes;
        return {};
    }
    if (cd_ == NO_CONVERTER) {
        return "not ASCII, and this system has no Shift_JIS (CP932) converter";
    }
    const std::size_t stopped = ConvertWith(cd_, bytes, utf8);
    if (stopped < bytes.size()) {
        return "not valid Shift_JIS (byte " + std::to_string(stopped + 1) + ")";
    }
    return {};
}

} // namespace barcode::address
