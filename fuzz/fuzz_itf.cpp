// EncodeItf on any check flag and text: start, the digits in interleaved pairs, stop, or the conversion error.
#include "FuzzCheck.h"

namespace {

constexpr std::string_view DIGITS = "0123456789";
constexpr std::string_view START = "1010";
constexpr std::string_view STOP = "301";
constexpr std::size_t PAIR_LENGTH = 10;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Five bars and five spaces interleaved, two wide among the bars and two among the spaces.
bool IsPair(std::string_view pair)
{
    std::string bars;
    std::string spaces;
    for (std::size_t i = 0; i < pair.size(); ++i) {
        (i % 2 == 0 ? bars : spaces) += pair[i];
    }
    return fuzz::Alternates(pair) && fuzz::CountWide(bars) == 2 && fuzz::CountWide(spaces) == 2;
}

// The converted text names one non-digit of the data: alone when the check step read it, after "0" when the
// pair step did.
bool NamesNonDigit(std::string_view data, const std::string &text)
{
    const bool oneCharacter = text.size() == 1;
    const bool zeroForm = text.size() == 2 && text[0] == '0';
    if (!oneCharacter && !zeroForm) {
        return false;
    }
    const char c = text.back();
    return !IsDigit(c) && data.find(c) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::Input input(bytes, size);
    const bool check = input.TakeFlag();
    const std::string_view data = input.Data();
    const fuzz::Outcome outcome =
        fuzz::RunTwice(fuzz::Errors::Conversion, [&] { return barcode::EncodeItf(data, check); });

    const bool allDigits = fuzz::OnlyOf(data, DIGITS);
    if (outcome.errorText) {
        FUZZ_CHECK(!allDigits, outcome.errorMessage);
        FUZZ_CHECK(NamesNonDigit(data, *outcome.errorText), outcome.errorMessage);
        return 0;
    }
    const std::string &elements = outcome.elements;
    // With the check flag every data byte is read, so only digits get this far.
    FUZZ_CHECK(!check || allDigits, elements);
    const std::size_t pairs = (data.size() + (check ? 1 : 0)) / 2;
    FUZZ_CHECK(fuzz::OnlyOf(elements, "0123"), elements);
    FUZZ_CHECK(elements.size() == PAIR_LENGTH * pairs + START.size() + STOP.size(), elements);
    FUZZ_CHECK(fuzz::StartsWith(elements, START) && fuzz::EndsWith(elements, STOP), elements);
    for (std::size_t k = 0; k < pairs; ++k) {
        FUZZ_CHECK(IsPair(std::string_view(elements).substr(START.size() + k * PAIR_LENGTH, PAIR_LENGTH)), elements);
    }
    return 0;
}
