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
        const auto digit = static_cast<std::size_t>(static_cast<unsigned char>(c) - unsigned{'0'});
        if (digit > 9) {
            return SLOTS;
        }
        number = number * 10 + digit;
    }
    return FIRST_SLOT[ai.size()] + number;
}

// The table and, for each slot, 1 more than the place of its identifier in the table, or 0 for one the dictionary
// does not have; no slots for a table too long for 16 bits, which is then searched by halves.
struct Index
{
    std::span<const ApplicationIdentifier> table;
    std::vector<std::uint16_t> slots;
};

Index MakeIndex()
{
    Index made{ApplicationIdentifiers(), {}};
    if (made.table.size() < UINT16_MAX) {
        made.slots.assign(SLOTS, 0);
        for (std::size_t i = 0; i < made.table.size(); ++i) {
            if (const std::size_t slot = Slot(made.table[i].ai); slot < SLOTS) {
                made.slots[slot] = static_cast<std::uint16_t>(i + 1);
            }
        }
    }
    return made;
}

// Made on the first look-up, in whichever thread; each look-up after it costs a test of the guard.
[[gnu::always_inline]] inline const Index &TheIndex()
{
    static const Index index = MakeIndex();
    return index;
}

} // namespace

const ApplicationIdentifier *FindApplicationIdentifier(std::size_t digits, std::size_t number)
{
    const Index &index = TheIndex();
    if (index.slots.empty()) {
        std::array<char, 4> written{};
        for (std::size_t i = digits; i-- > 0; number /= 10) {
            written[i] = static_cast<char>('0' + number % 10);
        }
        return FindApplicationIdentifier(std::string_view(written.data(), digits));
    }
    const std::uint16_t place = index.slots[FIRST_SLOT[digits] + number];
    return place == 0 ? nullptr : &index.table[place - 1];
}

std::span<const std::uint16_t> ApplicationIdentifierSlots()
{
    return TheIndex().slots;
}

const ApplicationIdentifier *FindApplicationIdentifier(std::string_view ai)
{
    const Index &index = TheIndex();
    if (const std::size_t slot = Slot(ai); slot < SLOTS && !index.slots.empty()) {
        const std::uint16_t place = index.slots[slot];
        return place == 0 ? nullptr : &index.table[place - 1];
    }
    const auto found =
        std::lower_bound(index.table.begin(), index.table.end(), ai,
                         [](const ApplicationIdentifier &entry, std::string_view key) { return entry.ai < key; });
    return found != index.table.end() && found->ai == ai ? &*found : nullptr;
}

} // namespace barcode::gs1
