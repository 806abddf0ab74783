// The dispatch from a symbology to its encoder, and the human-readable text of what it encoded. The check
// characters come from the encoder unit's own rules, so the text always shows what the bars hold, including a check
// digit the encoder computed in place of a typed one.
#include "symbols/symbols.h"

#include "barcode/barcode.h"

#include <algorithm>
#include <cstddef>

namespace barcode::symbols {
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

std::string PadCustomerData(std::string data)
{
    if (data.size() < CUSTOMER_DATA_LENGTH) {
        data.append(CUSTOMER_DATA_LENGTH - data.size(), ' ');
    }
    return data;
}

std::string Elements(Symbology symbology, const Request &request)
{
    switch (symbology) {
    case Symbology::Jan:
        return barcode::EncodeJan(request.data);
    case Symbology::Code39:
        return barcode::EncodeCode39(request.data, request.check);
    case Symbology::Code128:
        return barcode::EncodeCode128(request.data, request.start);
    case Symbology::Nw7:
        return barcode::EncodeNw7(request.data, request.start, request.stop, request.check);
    case Symbology::Itf:
        return barcode::EncodeItf(request.data, request.check);
    case Symbology::Customer:
        return barcode::EncodeCustomer(PadCustomerData(request.data));
    }
    return {};
}

std::string HumanText(Symbology symbology, const Request &request)
{
    switch (symbology) {
    case Symbology::Jan:
        return JanText(request.data);
    case Symbology::Code39:
        return Code39Text(request.data, request.check);
    case Symbology::Code128:
        return Code128Text(request.data, request.start);
    case Symbology::Nw7:
        return Nw7Text(request.data, request.start, request.stop, request.check);
    case Symbology::Itf:
        return ItfText(request.data, request.check);
    case Symbology::Customer:
        break;
    }
    return {};
}

} // namespace barcode::symbols
