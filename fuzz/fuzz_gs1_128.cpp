// Gs1_128 on any text, the identifiers each needs beside it required when the first byte's lowest bit is set: a
// Gs1Error with a message, or a Code 128 input that EncodeCode128 takes and whose symbol
// carries the element strings' characters. Any other exception ends the run as a finding.
#include "FuzzCheck.h"

#include "gs1/gs1.h"

namespace {

// The accepted text less its brackets, "(01)049...(10)A" as "01049...10A", "[10]A(B)" as "10A(B)": the characters
// the symbol must carry between its function characters. Brackets of the kind the text starts with are never data.
std::string Carried(std::string_view text)
{
    const std::string_view brackets = text.front() == '(' ? "()" : "[]";
    std::string out;
    for (const char c : text) {
        if (brackets.find(c) == std::string_view::npos) {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    barcode::gs1::Gs1_128Options options;
    options.requisites = (bytes[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char *>(bytes + 1), size - 1);
    barcode::gs1::Form form;
    try {
        form = barcode::gs1::Gs1_128(text, options);
    } catch (const barcode::gs1::Gs1Error &error) {
        FUZZ_CHECK(*error.what() != '\0', error.what());
        return 0;
    }
    FUZZ_CHECK(form.encoder == barcode::gs1::Encoder::Code128, form.data);
    FUZZ_CHECK(form.start == 'A' || form.start == 'B' || form.start == 'C', form.data);
    FUZZ_CHECK(fuzz::StartsWith(form.data, "<FNC1>") && form.addOn.empty(), form.data);
    const std::string elements = barcode::EncodeCode128(form.data, form.start);
    FUZZ_CHECK(!elements.empty(), form.data);
    FUZZ_CHECK(barcode::Code128Characters(form.data, form.start) == Carried(text), form.text);
    return 0;
}
