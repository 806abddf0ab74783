// EncodeCode128 on any start letter and data text: a refusal, or start, one character per token, check, stop.
#include "FuzzCheck.h"

#include <array>

namespace {

constexpr std::size_t CHARACTER_LENGTH = 6;
constexpr std::string_view STOP = "3450103";
// Start, check and stop around the data characters.
constexpr std::size_t FRAME_LENGTH = 2 * CHARACTER_LENGTH + STOP.size();

// Start A, B and C.
constexpr std::array<std::string_view, 3> START_PATTERNS = {"301612", "301216", "301252"};

// Three bars and three spaces over 11 modules, with an even number of bar modules.
bool IsCharacter(std::string_view pattern)
{
    int modules = 0;
    int barModules = 0;
    for (const char c : pattern) {
        modules += fuzz::Modules(c);
        barModules += fuzz::IsBar(c) ? fuzz::Modules(c) : 0;
    }
    return fuzz::Alternates(pattern) && modules == 11 && barModules % 2 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    fuzz::Input input(bytes, size);
    const char start = input.TakeCharacter();
    const std::string_view data = input.Data();
    const fuzz::Outcome outcome =
        fuzz::RunTwice(fuzz::Errors::None, [&] { return barcode::EncodeCode128(data, start); });
    const std::string &elements = outcome.elements;

    const bool startLetter = start == 'A' || start == 'B' || start == 'C';
    FUZZ_CHECK(startLetter || elements.empty(), elements);
    // With nothing to read, nothing can be refused.
    FUZZ_CHECK(!startLetter || !data.empty() || elements.size() == FRAME_LENGTH, elements);
    if (elements.empty()) {
        return 0;
    }
    FUZZ_CHECK(fuzz::OnlyOf(elements, "01234567"), elements);
    FUZZ_CHECK(elements.size() >= FRAME_LENGTH && (elements.size() - FRAME_LENGTH) % CHARACTER_LENGTH == 0, elements);
    // Every token takes at least one byte of the data text.
    FUZZ_CHECK((elements.size() - FRAME_LENGTH) / CHARACTER_LENGTH <= data.size(), elements);
    FUZZ_CHECK(fuzz::StartsWith(elements, START_PATTERNS[start - 'A']), elements);
    FUZZ_CHECK(fuzz::EndsWith(elements, STOP), elements);
    for (std::size_t i = 0; i + STOP.size() < elements.size(); i += CHARACTER_LENGTH) {
        FUZZ_CHECK(IsCharacter(std::string_view(elements).substr(i, CHARACTER_LENGTH)), elements);
    }
    return 0;
}
