// Looking up an application identifier in the table written from the GS1 Barcode Syntax Dictionary: an identifier
// of 2 to 4 digits by its number, in an index made once from the table; anything else by halves in the table itself.
#include "gs1/ApplicationIdentifiers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace barcode::gs1 {
namespace {

// The index's slots: the 100 identifiers of 2 digits, then the 1,000 of 3 and the 10,000 of 4.
constexpr std::size_t SLOTS = 100 + 1000 + 10000;

// The slot of an identifier of 2 to 4 digits, or SLOTS for any other text.
std::size_t Slot(std::string_view ai)
{
    if (ai.size() < 2 || ai.size() > 4) {
        return SLOTS;
    }
    std::size_t number = 0;
    for (const char c : ai) {
        if (c < '0' || c > '9') {
            return SLOTS;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return (ai.size() == 2 ? 0 : ai.size() == 3 ? 100 : 1100) + number;
}

// For each slot, 1 more than the place of its identifier in the table, or 0 for one the dictionary does not have;
// empty for a table too long for 16 bits, which is then searched by halves.
const std::vector<std::uint16_t> &Index()
{
    static const std::vector<std::uint16_t> index = [] {
        const std::span<const ApplicationIdentifier> table = ApplicationIdentifiers();
        if (table.size() >= UINT16_MAX) {
            return std::vector<std::uint16_t>();
        }
        std::vector<std::uint16_t> slots(SLOTS, 0);
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (const std::size_t slot = Slot(table[i].ai); slot < SLOTS) {
                slots[slot] = static_cast<std::uint16_t>(i + 1);
            }
        }
        return slots;
    }();
    return index;
}

} // namespace

const ApplicationIdentifier *FindApplicationIdentifier(std::string_view ai)
{
    const std::span<const ApplicationIdentifier> table = ApplicationIdentifiers();
    const std::vector<std::uint16_t> &index = Index();
    if (const std::size_t slot = Slot(ai); slot < SLOTS && !index.empty()) {
        const std::uint16_t place = index[slot];
        return place == 0 ? nullptr : &table[place - 1];
    }
    const auto found =
        std::lower_bound(table.begin(), table.end(), ai,
                         [](const ApplicationIdentifier &entry, std::string_view key) { return entry.ai < key; });
    return found != table.end() && found->ai == ai ? &*found : nullptr;
}

} // namespace barcode::gs1
