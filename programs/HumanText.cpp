// Human-readable texts. The check characters come from the encoder unit's own rules, so the text always shows what
// the bars hold, including a check digit the encoder computed in place of a typed one.
#include "programs/HumanText.h"

#include "barcode/barcode.h"
#include "programs/ShiftJis.h"

#include <algorithm>
#include <cstddef>

namespace programs {
namespace {

// EAN-8 takes a body of 7 digits from texts of up to 8 bytes, EAN-13 a body of 12 from longer ones.
constexpr std::size_t EAN8_LIMIT = 8;
constexpr std::size_t EAN8_BODY = 7;
constexpr std::size_t EAN13_BODY = 12;

std::string JanText(const std::string &data)
{
    const std::size_t body = data.size() <= EAN8_LIMIT ? EAN8_BODY : EAN13_BODY;
    return barcode::Mod10CheckDigit(std::string_view(data).substr(0, body));
}

std::string Code39Text(const std::string &data, bool check)
{
    return '*' + data + (check ? std::string(1, barcode::Code39CheckCharacter(data)) : std::string()) + '*';
}

bool IsPrintable(char c)
{
    return c >= ' ' && c <= '~';
}

std::string Code128Text(const std::string &data, char start)
{
    std::string text = barcode::Code128Characters(data, start);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return !IsPrintable(c); }), text.end());
    return text;
}

std::string Nw7Text(const std::string &data, char start, char stop, bool check)
{
    std::string text(1, start);
    text += data;
    if (check) {
        text += barcode::Nw7CheckCharacter(data);
    }
    text += stop;
    return text;
}

// An unpaired last digit is not encoded, so it is not printed either.
std::string ItfText(const std::string &data, bool check)
{
    std::string digits = check ? barcode::Mod10CheckDigit(data) : data;
    digits.resize(digits.size() / 2 * 2);
    return digits;
}

} // namespace

std::string HumanText(int index, const Request &request)
{
    switch (static_cast<Symbology>(index)) {
    case Symbology::Jan:
        return JanText(Utf8ToShiftJis(request.dataText));
    case Symbology::Code39:
        return Code39Text(Utf8ToShiftJis(request.dataText), request.checkFlag);
    case Symbology::Code128:
        return Code128Text(Utf8ToShiftJis(request.dataText), FirstByte(request.startText));
    case Symbology::Nw7:
        return Nw7Text(Utf8ToShiftJis(request.dataText), FirstByte(request.startText), FirstByte(request.stopText),
                       request.checkFlag);
    case Symbology::Itf:
        return ItfText(Utf8ToShiftJis(request.dataText), request.checkFlag);
    case Symbology::Customer:
        break;
    }
    return {};
}

} // namespace programs
