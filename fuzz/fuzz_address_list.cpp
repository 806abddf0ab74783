// AddressList on any file: the first byte chooses how it is read (bit 0 no header, with columns 1 and 2 chosen;
// bits 1 and 2 the encoding: the bytes' choice, UTF-8 or Shift_JIS), the rest is the file. A ListError with a
// message, or rows on lines that only go forward, each read into UTF-8 texts with data, or failing with why; a row
// that was not read has no texts. Any other exception ends the run as a finding.
#include "FuzzCheck.h"

#include "address/Characters.h"
#include "address/address_list.h"

#include <algorithm>

namespace {

// The postal code's 7 digits lead every row's data.
constexpr std::size_t POSTAL_DIGITS = 7;

barcode::address::ListOptions OptionsOf(std::uint8_t flags)
{
    barcode::address::ListOptions options;
    options.header = (flags & 1) == 0;
    if (!options.header) {
        options.postalColumn = barcode::address::ColumnChoice{1, {}};
        options.addressColumn = barcode::address::ColumnChoice{2, {}};
    }
    if ((flags & 6) == 2) {
        options.encoding = barcode::address::TextEncoding::Utf8;
    } else if ((flags & 6) == 4) {
        options.encoding = barcode::address::TextEncoding::ShiftJis;
    }
    return options;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void CheckRow(const barcode::address::ListRow &row)
{
    const std::string texts = row.postalCode + row.address + row.address2 + row.name + row.company;
    FUZZ_CHECK(row.failure.empty() != row.data.empty(), row.failure);
    FUZZ_CHECK(row.read || (texts.empty() && !row.failure.empty()), texts);
    FUZZ_CHECK(barcode::address::TextFault(texts).empty(), texts);
    FUZZ_CHECK(row.data.empty() || (row.data.size() >= POSTAL_DIGITS &&
                                    std::all_of(row.data.begin(), row.data.begin() + POSTAL_DIGITS, IsDigit)),
               row.data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string file(reinterpret_cast<const char *>(bytes) + 1, size - 1);
    std::optional<barcode::address::AddressList> list;
    try {
        list.emplace(file, "list.csv", OptionsOf(bytes[0]));
    } catch (const barcode::address::ListError &error) {
        FUZZ_CHECK(*error.what() != '\0', file);
        return 0;
    }
    long long line = 0;
    for (barcode::address::ListRow row; list->Next(row);) {
        FUZZ_CHECK(row.line > line, row.failure);
        line = row.line;
        CheckRow(row);
    }
    return 0;
}
