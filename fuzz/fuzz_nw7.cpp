// EncodeNw7 on any start, stop, check flag and data text: a refusal, or start, one character per byte, check,
// stop.
#include "FuzzCheck.h"

namespace {

constexpr std::string_view ALPHABET = "0123456789-$:/.+ABCD";
constexpr std::size_t CHARACTER_LENGTH = 8;

bool InAlphabet(char c)
{
    return ALPHABET.find(c) != std::string_view::npos;
}

// Seven alternating elements, two or three of them wide, then the narrow gap between characters.
bool IsCharacter(std::string_view pattern)
{
    const int wide = fuzz::CountWide(pattern.substr(0, 7));
    return fuzz::Alternates(pattern.substr(0, 7)) && (wide == 2 || wide == 3) && pattern[7] == '0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::Input input(bytes, size);
    const char start = input.TakeCharacter();
    const char stop = input.TakeCharacter();
    const bool check = input.TakeFlag();
    const std::string_view data = input.Data();
    const fuzz::Outcome outcome =
        fuzz::RunTwice(fuzz::Errors::None, [&] { return barcode::EncodeNw7(data, start, stop, check); });
    const std::string &elements = outcome.elements;

    // Valid input always gives start and stop; the empty string is the refusal of a byte outside the alphabet.
    const bool valid = InAlphabet(start) && InAlphabet(stop) && fuzz::OnlyOf(data, ALPHABET);
    FUZZ_CHECK(elements.empty() == !valid, elements);
    if (elements.empty()) {
        return 0;
    }
    FUZZ_CHECK(fuzz::OnlyOf(elements, "0123"), elements);
    FUZZ_CHECK(elements.size() == CHARACTER_LENGTH * (data.size() + 2 + (check ? 1 : 0)), elements);
    for (std::size_t i = 0; i < elements.size(); i += CHARACTER_LENGTH) {
        FUZZ_CHECK(IsCharacter(std::string_view(elements).substr(i, CHARACTER_LENGTH)), elements);
    }
    return 0;
}
