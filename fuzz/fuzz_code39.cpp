// EncodeCode39 on any text and check flag: a refusal, or start, one character per byte, check, stop.
#include "FuzzCheck.h"

namespace {

constexpr std::string_view ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr std::string_view STAR = "1210303010";
constexpr std::size_t CHARACTER_LENGTH = 10;

// Nine alternating elements, three of them wide, then the narrow gap between characters.
bool IsCharacter(std::string_view pattern)
{
    return fuzz::Alternates(pattern.substr(0, 9)) && fuzz::CountWide(pattern.substr(0, 9)) == 3 && pattern[9] == '0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::Input input(bytes, size);
    const bool check = input.TakeFlag();
    const std::string_view data = input.Data();
    const fuzz::Outcome outcome =
        fuzz::RunTwice(fuzz::Errors::None, [&] { return barcode::EncodeCode39(data, check); });
    const std::string &elements = outcome.elements;

    // Valid data always gives start and stop; the empty string is the refusal of a byte outside the alphabet.
    const bool valid = fuzz::OnlyOf(data, ALPHABET);
    FUZZ_CHECK(elements.empty() == !valid, elements);
    if (elements.empty()) {
        return 0;
    }
    FUZZ_CHECK(fuzz::OnlyOf(elements, "0123"), elements);
    FUZZ_CHECK(elements.size() == CHARACTER_LENGTH * (data.size() + 2 + (check ? 1 : 0)), elements);
    FUZZ_CHECK(fuzz::StartsWith(elements, STAR) && fuzz::EndsWith(elements, STAR), elements);
    for (std::size_t i = 0; i < elements.size(); i += CHARACTER_LENGTH) {
        FUZZ_CHECK(IsCharacter(std::string_view(elements).substr(i, CHARACTER_LENGTH)), elements);
    }
    return 0;
}
