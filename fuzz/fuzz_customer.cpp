// EncodeCustomer on any text, shorter than the 20 bytes it reads too: start, up to 20 positions, check, stop.
#include "FuzzCheck.h"

namespace {

constexpr std::size_t CHARACTER_LENGTH = 6;
constexpr std::size_t DATA_POSITIONS = 20;
constexpr std::size_t BYTES_READ = 20;
constexpr std::string_view START = "007030";
constexpr std::string_view STOP = "307000";

// Three bars, each followed by a one-position gap.
bool IsCharacter(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if ((i % 2 == 0) == (pattern[i] == '0')) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::string_view data = fuzz::Input(bytes, size).Data();
    const fuzz::Outcome outcome = fuzz::RunTwice(fuzz::Errors::None, [&] { return barcode::EncodeCustomer(data); });
    const std::string &elements = outcome.elements;

    FUZZ_CHECK(fuzz::OnlyOf(elements, "02367"), elements);
    FUZZ_CHECK(elements.size() % CHARACTER_LENGTH == 0, elements);
    const std::size_t positions = elements.size() / CHARACTER_LENGTH - 3;
    FUZZ_CHECK(elements.size() >= 3 * CHARACTER_LENGTH && positions <= DATA_POSITIONS, elements);
    FUZZ_CHECK(fuzz::StartsWith(elements, START) && fuzz::EndsWith(elements, STOP), elements);
    for (std::size_t i = START.size(); i + STOP.size() < elements.size(); i += CHARACTER_LENGTH) {
        FUZZ_CHECK(IsCharacter(std::string_view(elements).substr(i, CHARACTER_LENGTH)), elements);
    }
    // Missing bytes read as the blanks the window would have appended.
    if (data.size() < BYTES_READ) {
        std::string padded(data);
        padded.resize(BYTES_READ, ' ');
        FUZZ_CHECK(barcode::EncodeCustomer(padded) == elements, elements);
    }
    return 0;
}
