// Code page 932 is Shift_JIS with the extensions Windows adds (NEC and IBM characters such as ①, ㈱ and 髙), the
// bytes Excel writes; the C library's "CP932" converter reads them all.
#include "address/CodePage.h"
#include "address/address_list.h"

#include <array>
#include <cerrno>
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

} // namespace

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
