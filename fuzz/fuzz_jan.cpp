// EncodeJan on any text: the 68 modules of EAN-8 or the 96 of EAN-13, or the conversion error.
#include "FuzzCheck.h"

namespace {

bool AllDigits(std::string_view s)
{
    return fuzz::OnlyOf(s, "0123456789");
}

// Guards at their fixed places: start, centre after the left half, end.
bool HasGuards(std::string_view elements, std::size_t centre)
{
    return fuzz::StartsWith(elements, "101") && elements.substr(centre, 5) == "01010" &&
           fuzz::EndsWith(elements, "1010");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::string_view data = fuzz::Input(bytes, size).Data();
    const fuzz::Outcome outcome = fuzz::RunTwice(fuzz::Errors::Conversion, [&] { return barcode::EncodeJan(data); });

    const bool shortForm = data.size() <= 8;
    const std::size_t bodyLength = shortForm ? 7 : 12;
    const bool complete = data.size() >= bodyLength && AllDigits(data.substr(0, bodyLength));
    if (outcome.errorText) {
        // Either a body character that is no digit, or the whole text when it is too short for its form.
        FUZZ_CHECK(!complete, outcome.errorMessage);
        const std::string &text = *outcome.errorText;
        const bool namesCharacter =
            text.size() == 1 && !AllDigits(text) && data.substr(0, bodyLength).find(text[0]) != std::string_view::npos;
        FUZZ_CHECK(namesCharacter || (data.size() < bodyLength && text == data), outcome.errorMessage);
        return 0;
    }
    const std::string &elements = outcome.elements;
    FUZZ_CHECK(complete, elements);
    FUZZ_CHECK(fuzz::OnlyOf(elements, "01"), elements);
    FUZZ_CHECK(elements.size() == (shortForm ? 68u : 96u), elements);
    FUZZ_CHECK(HasGuards(elements, shortForm ? 31 : 45), elements);
    return 0;
}
