// GS1-128: element strings as printed on labels, "(01)04912345678904(10)ABC123", read into application identifiers
// and their data, each held to its entry in the GS1 Barcode Syntax Dictionary, then joined into one message with
// FNC1 first and after every variable-length field that is not the last, and written in the code sets that take
// the fewest symbol characters.
//
// What is checked: the identifier is in the dictionary; its data has the length and character set of each part
// and keeps each part's rules (Linters.cpp); an identifier given twice has the same data both times; no two
// identifiers that exclude each other ("ex=") stand together; and every identifier has the others it needs beside
// it ("req="), such as a batch (10) the GTIN (01) of its item. That last requirement holds over everything marked on
// the item, and a GS1-128 symbol is sometimes one of several carriers there, the GTIN in the EAN-13 beside it: the
// options can leave it to the label as a whole, as GS1's syntax engine can.
#include "gs1/gs1.h"

#include "gs1/ApplicationIdentifiers.h"
#include "gs1/Characters.h"
#include "gs1/CodeSets.h"
#include "gs1/Linters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

namespace barcode::gs1 {
namespace {

// GS1's 82 characters, its 39 and its 64 (base64url, which may end in "=" padding).
constexpr std::string_view CSET82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view CSET39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view CSET64 = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
static_assert(CSET82.size() == 82 && CSET39.size() == 39 && CSET64.size() == 64);

constexpr std::string_view EXAMPLE = "(01)04912345678904";
// The most data characters a GS1-128 symbol carries.
constexpr std::size_t MAX_DATA_CHARACTERS = 48;

// One application identifier and its data as written.
struct EntryRules;

struct ElementString
{
    std::string_view ai;
    std::string_view data;
    const ApplicationIdentifier *entry = nullptr;
    std::size_t number = 0;            // the identifier's digits as a number
    const EntryRules *rules = nullptr; // its "ex=" and "req=" as numbers, once entry is known
    std::uint32_t place = 0;           // entry's place in the table
};

// The element strings of one text: those of a symbol, at most 16 (48 data characters, three at least to each),
// kept in place; a longer text, refused later, spills into the heap.
class ElementStrings
{
public:
    static constexpr std::size_t IN_PLACE = MAX_DATA_CHARACTERS / 3;

    ElementStrings() = default;
    ElementStrings(const ElementStrings &) = delete;
    ElementStrings &operator=(const ElementStrings &) = delete;

    // The element string of ai and data, its entry not yet looked up: made where it is kept.
    void push_back(std::string_view ai, std::string_view data, std::size_t number)
    {
        if (size_ < IN_PLACE) {
            new (&inPlace_.items[size_]) ElementString{ai, data, nullptr, number, nullptr, 0};
        } else {
            if (spilled_.empty()) {
                spilled_.assign(inPlace_.items, inPlace_.items + IN_PLACE);
            }
            spilled_.push_back({ai, data, nullptr, number, nullptr, 0});
            items_ = spilled_.data();
        }
        ++size_;
    }

    std::size_t size() const { return size_; }
    ElementString *begin() { return items_; }
    ElementString *end() { return items_ + size_; }
    const ElementString *begin() const { return items_; }
    const ElementString *end() const { return items_ + size_; }
    const ElementString &operator[](std::size_t i) const { return items_[i]; }

private:
    // Room for the element strings, each made there as it is read.
    union InPlace {
        InPlace() {}
        ElementString items[IN_PLACE];
    };
    static_assert(std::is_trivially_destructible_v<ElementString>);

    InPlace inPlace_;
    std::vector<ElementString> spilled_;
    ElementString *items_ = inPlace_.items; // the room in use
    // Of a type no element string's member has, so that writing one is not taken to change the count.
    std::uint32_t size_ = 0;
};

// UTF-8 bytes of a code point that ends in continuation bytes, or 0 for a byte that starts none.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = at + 1; i < at + length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// text as a message may show it: printable ASCII and whole UTF-8 characters as they are, anything else, Shift_JIS
// bytes and control characters among them, as U+FFFD.
std::string Shown(std::string_view text)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = c < 0x80 ? 1 : SequenceLength(text, at);
        if ((c >= 0x20 && c < 0x7F) || length > 1) {
            shown += text.substr(at, length);
        } else {
            shown += "\xEF\xBF\xBD";
        }
        at += length > 0 ? length : 1;
    }
    return shown;
}

[[noreturn]] void Refuse(const ElementString &element, const std::string &rule)
{
    throw Gs1Error("(" + Shown(element.ai) + ") " + Shown(element.data) + ": " + rule);
}

std::string Character(std::size_t number)
{
    return "character " + std::to_string(number);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number an application identifier's 2 to 4 digits make, or nothing for any other text: the digits taken
// without a loop, the last two always there.
std::optional<std::size_t> AiNumber(std::string_view ai)
{
    if (ai.size() < 2 || ai.size() > 4) {
        return std::nullopt;
    }
    const auto digit = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(ai[i])) - '0'; };
    const std::size_t n = ai.size();
    const unsigned first = n == 4 ? digit(0) : 0;
    const unsigned second = n >= 3 ? digit(n - 3) : 0;
    const unsigned third = digit(n - 2);
    const unsigned fourth = digit(n - 1);
    if ((first | second | third | fourth) > 9 && (first > 9 || second > 9 || third > 9 || fourth > 9)) {
        return std::nullopt;
    }
    return ((first * 10 + second) * 10 + third) * 10 + fourth;
}

// The first place from from on where text holds a or b, or the end of the text: eight bytes at a time, each
// compared with both at once.
std::size_t NextOf(std::string_view text, std::size_t from, char a, char b)
{
    constexpr std::uint64_t ONES = 0x0101010101010101;
    constexpr std::uint64_t HIGHS = 0x8080808080808080;
    // The high bit of each byte of word that is zero; any bit above the lowest may be wrong, the lowest never is.
    const auto zeros = [](std::uint64_t word) { return (word - ONES) & ~word & HIGHS; };
    const std::uint64_t spreadA = ONES * static_cast<unsigned char>(a);
    const std::uint64_t spreadB = ONES * static_cast<unsigned char>(b);
    for (; from + 8 <= text.size(); from += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + from, 8);
        if (const std::uint64_t found = zeros(word ^ spreadA) | zeros(word ^ spreadB); found != 0) {
            // Bytes in memory order: the lowest byte of the word is the first on a little-endian machine.
            if constexpr (std::endian::native == std::endian::little) {
                return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            } else {
                break;
            }
        }
    }
    while (from < text.size() && text[from] != a && text[from] != b) {
        ++from;
    }
    return from;
}

// The places of a short text's brackets of either kind, one bit to each byte: the text read once, eight bytes at a
// time on a little-endian machine, and each bracket after the last found by counting bits.
class BracketPlaces
{
public:
    static constexpr std::size_t MOST = 128;

    // text has at most MOST bytes. The bits are gathered in two numbers held in registers and stored once.
    BracketPlaces(std::string_view text, char a, char b) : size_(text.size())
    {
        std::uint64_t low = 0;  // bytes 0 to 63
        std::uint64_t high = 0; // bytes 64 to 127
        std::size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7F;
            // 0x80 in each byte of word that is zero, and in no other.
            const auto zeros = [](std::uint64_t word) { return ~(((word & LOW7) + LOW7) | word | LOW7); };
            const std::uint64_t spreadA = 0x0101010101010101 * static_cast<unsigned char>(a);
            const std::uint64_t spreadB = 0x0101010101010101 * static_cast<unsigned char>(b);
            // The bits of the eight bytes from at, those before skip left out.
            const auto eight = [&](std::size_t at, std::size_t skip) {
                std::uint64_t word = 0;
                std::memcpy(&word, text.data() + at, 8);
                const std::uint64_t found = zeros(word ^ spreadA) | zeros(word ^ spreadB);
                // Byte k's high bit to bit k.
                const std::uint64_t bits = (((found >> 7) * 0x0102040810204080) >> 56) >> skip << skip;
                if (at < 64) {
                    low |= bits << at;
                    // Eight bytes from at that cross byte 64 give the rest of their bits to the high number.
                    high |= at > 56 ? bits >> (64 - at) : 0;
                } else {
                    high |= bits << (at - 64);
                }
            };
            for (; i + 8 <= size_; i += 8) {
                eight(i, 0);
            }
            // The last bytes in the eight that end the text.
            if (i < size_ && size_ >= 8) {
                eight(size_ - 8, i - (size_ - 8));
                i = size_;
            }
        }
        for (; i < size_; ++i) {
            if (text[i] == a || text[i] == b) {
                if (i < 64) {
                    low |= std::uint64_t{1} << i;
                } else {
                    high |= std::uint64_t{1} << (i - 64);
                }
            }
        }
        low_ = low;
        high_ = high;
    }

    // The first bracket from from on, or the end of the text.
    std::size_t Next(std::size_t from) const
    {
        if (from < 64) {
            if (const std::uint64_t bits = low_ & (~std::uint64_t{0} << from); bits != 0) {
                return static_cast<std::size_t>(std::countr_zero(bits));
            }
            from = 64;
        }
        if (from < MOST) {
            if (const std::uint64_t bits = high_ & (~std::uint64_t{0} << (from - 64)); bits != 0) {
                return 64 + static_cast<std::size_t>(std::countr_zero(bits));
            }
        }
        return size_;
    }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
    std::size_t size_;
};

// The element strings of text, each bracket matched and each identifier 2 to 4 digits. The first character sets
// the kind of bracket; with square brackets, "(" and ")" are data, as GS1's character set allows.
void Split(std::string_view text, ElementStrings &elements)
{
    if (text.empty()) {
        throw Gs1Error("no element strings: write them as " + std::string(EXAMPLE));
    }
    const char open = text.front();
    if (open != '(' && open != '[') {
        throw Gs1Error(Character(1) + " is outside an application identifier's data: start with one such as " +
                       std::string(EXAMPLE));
    }
    const char close = open == '(' ? ')' : ']';
    // The element strings, each bracket found by nextBracket: the first from a place on, or the end of the text.
    const auto read = [&](auto nextBracket) {
        for (std::size_t at = 0; at < text.size();) {
            // The identifier ends at the first closing bracket, with no opening one before it.
            const std::size_t closing = nextBracket(at + 1);
            if (closing == text.size() || text[closing] == open) {
                throw Gs1Error(Character(CharacterNumber(text, at)) + ": '" + open + "' without its '" + close + "'");
            }
            // The data runs to the next opening bracket; a closing one before it stands alone.
            const std::size_t dataEnd = nextBracket(closing + 1);
            // at < closing < dataEnd <= the text's size: the pieces are cut without the checks of substr.
            const std::string_view ai(text.data() + at + 1, closing - at - 1);
            const std::optional<std::size_t> number = AiNumber(ai);
            if (!number) {
                throw Gs1Error(open + Shown(ai) + close + ": an application identifier is 2 to 4 digits");
            }
            if (dataEnd < text.size() && text[dataEnd] == close) {
                throw Gs1Error(Character(CharacterNumber(text, dataEnd)) + ": '" + close + "' without its '" + open +
                               "'");
            }
            const std::string_view data(text.data() + closing + 1, dataEnd - closing - 1);
            if (data.empty()) {
                throw Gs1Error("(" + std::string(ai) + "): no data");
            }
            elements.push_back(ai, data, *number);
            at = dataEnd;
        }
    };
    if (text.size() <= BracketPlaces::MOST) {
        const BracketPlaces places(text, open, close);
        read([&](std::size_t from) { return places.Next(from); });
    } else {
        read([&](std::size_t from) { return NextOf(text, from, open, close); });
    }
}

constexpr std::string_view Alphabet(CharacterSet set)
{
    switch (set) {
    case CharacterSet::N:
        return "0123456789";
    case CharacterSet::X:
        return CSET82;
    case CharacterSet::Y:
        return CSET39;
    case CharacterSet::Z:
        return CSET64;
    }
    return {};
}

// Each byte's character sets, one bit for each CharacterSet.
constexpr std::array<std::uint8_t, 256> SET_BITS = [] {
    std::array<std::uint8_t, 256> bits{};
    for (const CharacterSet set : {CharacterSet::N, CharacterSet::X, CharacterSet::Y, CharacterSet::Z}) {
        for (const char c : Alphabet(set)) {
            bits[static_cast<unsigned char>(c)] |= static_cast<std::uint8_t>(1U << static_cast<unsigned>(set));
        }
    }
    return bits;
}();

std::string_view NotInSet(CharacterSet set)
{
    switch (set) {
    case CharacterSet::N:
        return " is not a digit";
    case CharacterSet::X:
        return " is not in GS1's character set";
    case CharacterSet::Y:
        return " is not in GS1's 39-character set";
    case CharacterSet::Z:
        return " is not in GS1's 64-character set";
    }
    return {};
}

// How many "=" pad the end of a base64url part: none, one or two, and only where the part's whole length is a
// multiple of 3, as GS1's syntax engine has it. Elsewhere "=" is no character of the set.
std::size_t Padding(const ElementString &element, std::string_view text)
{
    const std::size_t pads = text.size() - std::min(text.size(), text.find_last_not_of('=') + 1);
    if (pads > 2 || (pads > 0 && text.size() % 3 != 0)) {
        Refuse(element, "\"" + std::string(pads, '=') + "\" at the end: base64url data ends in one or two '=' only " +
                            "where its length, the '=' counted, is a multiple of 3");
    }
    return pads;
}

// The characters of the part from byte from, count bytes long, all in its set but for base64url's padding.
void CheckCharacters(const ElementString &element, const Part &part, std::size_t from, std::size_t count)
{
    const std::size_t pads = part.set == CharacterSet::Z ? Padding(element, element.data.substr(from, count)) : 0;
    const char *const data = element.data.data();
    const auto bit = static_cast<std::uint8_t>(1U << static_cast<unsigned>(part.set));
    std::size_t i = from;
    // Digits eight at a time: each byte, less '0' by its bits, is 0 to 9.
    if (part.set == CharacterSet::N) {
        constexpr std::uint64_t ZEROS = 0x3030303030303030;
        constexpr std::uint64_t HIGH_NIBBLES = 0xF0F0F0F0F0F0F0F0;
        constexpr std::uint64_t SIXES = 0x0606060606060606;
        constexpr std::uint64_t SIXTEENS = 0x1010101010101010;
        const auto digits = [&](std::size_t at) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + at, 8);
            const std::uint64_t low = word ^ ZEROS;
            return ((low & HIGH_NIBBLES) | ((low + SIXES) & SIXTEENS)) == 0;
        };
        for (; i + 8 <= from + count; i += 8) {
            if (!digits(i)) {
                break; // a byte here is no digit: the loop below finds it
            }
        }
        // The last few in the eight that end the part, when they are digits too.
        if (i + 8 > from + count && i < from + count && count >= 8 && digits(from + count - 8)) {
            i = from + count;
        }
    }
    for (; i < from + count - pads; ++i) {
        if ((SET_BITS[static_cast<unsigned char>(data[i])] & bit) == 0) {
            Refuse(element, Character(CharacterNumber(element.data, i)) + std::string(NotInSet(part.set)));
        }
    }
}

std::string LengthRule(std::size_t length, std::size_t least, std::size_t most)
{
    std::string rule = "length " + std::to_string(length) + ", should be ";
    return rule + (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most));
}

// Where each part of the data starts and how long it is.
struct Piece
{
    const Part *part;
    std::size_t from;
    std::size_t count;
};

// Every character held to the set of the part it falls in, before any length is counted: a length in bytes would
// mislead where a UTF-8 character stands. Characters past the last part are held to the last part's set.
void CheckAllCharacters(const ElementString &element)
{
    const std::size_t length = element.data.size();
    std::size_t from = 0;
    const Part *last = nullptr;
    for (const Part &part : element.entry->parts) {
        if (part.maxLength == 0 || from == length) {
            break;
        }
        const std::size_t count =
            part.minLength == part.maxLength ? std::min<std::size_t>(part.maxLength, length - from) : length - from;
        CheckCharacters(element, part, from, count);
        from += count;
        last = &part;
    }
    if (last != nullptr && from < length) {
        CheckCharacters(element, *last, from, length - from);
    }
}

// At most one piece to each part.
struct PieceList
{
    std::array<Piece, MAX_PARTS> items;
    std::size_t size = 0;

    const Piece *begin() const { return items.data(); }
    const Piece *end() const { return items.data() + size; }
};

// The pieces of the data, the data as a whole first held to the parts' lengths.
PieceList Pieces(const ElementString &element)
{
    std::size_t least = 0;
    std::size_t most = 0;
    for (const Part &part : element.entry->parts) {
        if (part.maxLength == 0) {
            break; // no part, nor any after it
        }
        least += part.optional ? 0 : part.minLength;
        most += part.maxLength;
    }
    const std::size_t length = element.data.size();
    if (length < least || length > most) {
        Refuse(element, LengthRule(length, least, most));
    }
    PieceList pieces;
    std::size_t from = 0;
    for (const Part &part : element.entry->parts) {
        if (part.maxLength == 0 || (part.optional && from == length)) {
            break;
        }
        const std::size_t count = part.minLength == part.maxLength ? part.maxLength : length - from;
        if (from + count > length) {
            Refuse(element, "length " + std::to_string(length) + ", the part from " + Character(from + 1) + " needs " +
                                std::to_string(count));
        }
        pieces.items[pieces.size++] = {&part, from, count};
        from += count;
    }
    return pieces;
}

// The characters, the lengths, then each part's rules; where the data has several parts, a broken rule names the
// characters of its part.
void CheckData(const ElementString &element)
{
    // Most identifiers have one part, of a set but base64url and not optional: its characters all held to its set in
    // one pass (as the two of CheckAllCharacters would for data longer than a fixed length), its length, then its
    // rules on the whole data, what CheckAllCharacters, Pieces and the loop below do for it.
    const Part &first = element.entry->parts[0];
    if (element.entry->parts[1].maxLength == 0 && first.set != CharacterSet::Z && !first.optional &&
        first.maxLength != 0) {
        const std::size_t length = element.data.size();
        CheckCharacters(element, first, 0, length);
        if (length < first.minLength || length > first.maxLength) {
            Refuse(element, LengthRule(length, first.minLength, first.maxLength));
        }
        for (const Linter linter : first.linters) {
            if (linter == Linter::None) {
                break;
            }
            if (!Keeps(linter, element.data)) {
                Refuse(element, Lint(linter, element.data));
            }
        }
        return;
    }
    CheckAllCharacters(element);
    const PieceList pieces = Pieces(element);
    for (const Piece &piece : pieces) {
        for (const Linter linter : piece.part->linters) {
            if (linter == Linter::None) {
                break;
            }
            const std::string_view part = element.data.substr(piece.from, piece.count);
            if (Keeps(linter, part)) {
                continue;
            }
            const std::string broken = Lint(linter, part);
            const std::string where = piece.count == 1 ? " in " + Character(piece.from + 1)
                                                       : " in characters " + std::to_string(piece.from + 1) + " to " +
                                                             std::to_string(piece.from + piece.count);
            Refuse(element, broken + (pieces.size > 1 ? where : ""));
        }
    }
}

// "310n" matches 3100 to 3109.
bool Matches(std::string_view pattern, std::string_view ai)
{
    if (pattern.size() != ai.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ai.size(); ++i) {
        if (pattern[i] != ai[i] && pattern[i] != 'n') {
            return false;
        }
    }
    return true;
}

// Whether entry's "ex=" names ai or a pattern that matches it, the pieces between commas taken one by one and only
// those as long as ai compared with it.
bool Excludes(const ApplicationIdentifier &entry, std::string_view ai)
{
    const std::string_view list = entry.excludes;
    for (std::size_t from = 0; from < list.size();) {
        std::size_t end = from;
        while (end < list.size() && list[end] != ',') {
            ++end;
        }
        if (end - from == ai.size() && Matches(list.substr(from, end - from), ai)) {
            return true;
        }
        from = end + 1;
    }
    return false;
}

// The pieces of list between separators.
std::vector<std::string_view> SplitAt(std::string_view list, char separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t end = std::min(list.find(separator, from), list.size());
        pieces.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return pieces;
}

// Whether an identifier other than self, which never meets its own requirement, matches pattern.
bool Holds(const ElementStrings &elements, std::string_view pattern, std::string_view self)
{
    return std::any_of(elements.begin(), elements.end(), [&](const ElementString &element) {
        return element.ai != self && Matches(pattern, element.ai);
    });
}

// "(01) or (03) or (8006) with (21)": one "req=" list as a message names it.
std::string Alternatives(std::string_view list)
{
    std::string named;
    for (const std::string_view alternative : SplitAt(list, ',')) {
        std::string together;
        for (const std::string_view ai : SplitAt(alternative, '+')) {
            together += (together.empty() ? "(" : " with (") + std::string(ai) + ")";
        }
        named += (named.empty() ? "" : " or ") + together;
    }
    return named;
}

// An identifier or a pattern of "ex=" and "req=" as numbers: the identifiers of digits digits whose numbers run
// from low to high. "310n" is 4 digits, 3100 to 3109. A pattern of no digits matches nothing, as an empty one or one
// with a sign does in Matches.
struct Pattern
{
    std::uint8_t digits = 0;
    std::uint16_t low = 0;
    std::uint16_t high = 0;
};

bool Matches(const Pattern &pattern, const ElementString &element)
{
    return element.ai.size() == pattern.digits && element.number >= pattern.low && element.number <= pattern.high;
}

// The pattern text stands for, or nothing where its "n" come before a digit, which the numbers cannot say.
std::optional<Pattern> ReadPattern(std::string_view text)
{
    if (text.size() < 2 || text.size() > 4) {
        return Pattern{};
    }
    std::size_t low = 0;
    std::size_t high = 0;
    bool wild = false;
    for (const char c : text) {
        if (c == 'n') {
            wild = true;
            low = low * 10;
            high = high * 10 + 9;
        } else if (!IsDigit(c)) {
            return Pattern{}; // never matches: an identifier is digits
        } else if (wild) {
            return std::nullopt;
        } else {
            low = low * 10 + static_cast<std::size_t>(c - '0');
            high = high * 10 + static_cast<std::size_t>(c - '0');
        }
    }
    return Pattern{static_cast<std::uint8_t>(text.size()), static_cast<std::uint16_t>(low),
                   static_cast<std::uint16_t>(high)};
}

// One identifier of a "req=" list as numbers, and where its alternative and its list end.
struct Requisite
{
    Pattern pattern;
    bool endsAlternative = false;
    bool endsList = false;
    std::uint16_t toListEnd = 0; // how many requisites after this one end its list
    std::uint16_t listFrom = 0;  // the list in the entry's requisites, for the message
    std::uint16_t listSize = 0;
};

// Each entry's "ex=" and "req=" read into numbers once: the entry's place in the table gives its patterns among all
// of them. An entry whose patterns the numbers cannot say keeps to the text.
struct EntryRules
{
    std::uint32_t excludesFrom = 0;
    std::uint32_t excludesTo = 0;
    std::uint32_t requisitesFrom = 0;
    std::uint32_t requisitesTo = 0;
    bool numeric = true;
    // Where the set of the identifiers its "ex=" names starts among Rules::excluded, one bit to each place in the
    // table; -1 for an identifier without "ex=".
    std::int64_t excluded = -1;
};

struct Rules
{
    std::span<const ApplicationIdentifier> table;
    std::vector<EntryRules> entries;
    std::vector<Pattern> excludes;
    std::vector<Requisite> requisites;
    std::vector<std::uint64_t> excluded;

    // Whether the set at from holds the identifier at place.
    bool Holds(std::int64_t from, std::size_t place) const
    {
        return ((excluded[static_cast<std::size_t>(from) + place / 64] >> (place % 64)) & 1) != 0;
    }

    const EntryRules &Of(const ApplicationIdentifier *entry) const
    {
        return entries[static_cast<std::size_t>(entry - table.data())];
    }
};

// The pieces of list between separators, as SplitAt gives them, each passed to take with its place in list.
template <typename Take> void EachPiece(std::string_view list, char separator, Take take)
{
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t end = std::min(list.find(separator, from), list.size());
        take(list.substr(from, end - from), from);
        from = end + 1;
    }
}

Rules ReadRules()
{
    Rules rules{ApplicationIdentifiers(), {}, {}, {}, {}};
    rules.entries.resize(rules.table.size());
    const std::size_t words = (rules.table.size() + 63) / 64;
    for (std::size_t i = 0; i < rules.table.size(); ++i) {
        const ApplicationIdentifier &entry = rules.table[i];
        EntryRules &read = rules.entries[i];
        read.excludesFrom = static_cast<std::uint32_t>(rules.excludes.size());
        if (!entry.excludes.empty()) {
            EachPiece(entry.excludes, ',', [&](std::string_view piece, std::size_t) {
                const std::optional<Pattern> pattern = ReadPattern(piece);
                read.numeric = read.numeric && pattern.has_value();
                rules.excludes.push_back(pattern.value_or(Pattern{}));
            });
        }
        read.excludesTo = static_cast<std::uint32_t>(rules.excludes.size());
        // The identifiers of the table its patterns match, as a set.
        if (read.numeric && read.excludesTo > read.excludesFrom) {
            read.excluded = static_cast<std::int64_t>(rules.excluded.size());
            rules.excluded.resize(rules.excluded.size() + words, 0);
            for (std::uint32_t e = read.excludesFrom; e < read.excludesTo; ++e) {
                const Pattern &pattern = rules.excludes[e];
                for (std::size_t number = pattern.low; pattern.digits > 0 && number <= pattern.high; ++number) {
                    if (const ApplicationIdentifier *found = FindApplicationIdentifier(pattern.digits, number)) {
                        const auto place = static_cast<std::size_t>(found - rules.table.data());
                        rules.excluded[static_cast<std::size_t>(read.excluded) + place / 64] |= std::uint64_t{1}
                                                                                                << (place % 64);
                    }
                }
            }
        }
        read.requisitesFrom = static_cast<std::uint32_t>(rules.requisites.size());
        if (!entry.requisites.empty()) {
            EachPiece(entry.requisites, ' ', [&](std::string_view list, std::size_t listFrom) {
                EachPiece(list, ',', [&](std::string_view alternative, std::size_t) {
                    EachPiece(alternative, '+', [&](std::string_view ai, std::size_t) {
                        const std::optional<Pattern> pattern = ReadPattern(ai);
                        read.numeric = read.numeric && pattern.has_value();
                        Requisite requisite;
                        requisite.pattern = pattern.value_or(Pattern{});
                        requisite.listFrom = static_cast<std::uint16_t>(listFrom);
                        requisite.listSize = static_cast<std::uint16_t>(list.size());
                        rules.requisites.push_back(requisite);
                    });
                    rules.requisites.back().endsAlternative = true;
                });
                rules.requisites.back().endsList = true;
                // Each of the list learns where the list ends.
                std::uint16_t toEnd = 0;
                for (std::size_t r = rules.requisites.size(); r-- > 0 && !(toEnd > 0 && rules.requisites[r].endsList);
                     ++toEnd) {
                    rules.requisites[r].toListEnd = toEnd;
                }
            });
        }
        read.requisitesTo = static_cast<std::uint32_t>(rules.requisites.size());
        read.numeric = read.numeric && entry.requisites.size() <= UINT16_MAX;
    }
    return rules;
}

// Read on the first use, in whichever thread; each use after it costs a test of the guard.
[[gnu::always_inline]] inline const Rules &TheRules()
{
    static const Rules rules = ReadRules();
    return rules;
}

// Each "req=" of each identifier met by one of its alternatives, every identifier of that alternative there. The
// lists are read in one pass, as SplitAt would cut them at spaces, then commas, then "+": once an alternative is
// met, the rest of its list is passed over.
void CheckRequisites(const ElementStrings &elements)
{
    for (const ElementString &element : elements) {
        if (element.entry->requisites.empty()) {
            continue;
        }
        const Rules &rules = TheRules();
        const EntryRules &read = *element.rules;
        if (read.numeric) {
            bool met = false;
            bool all = true;
            for (std::uint32_t r = read.requisitesFrom; r < read.requisitesTo; ++r) {
                const Requisite &requisite = rules.requisites[r];
                all = all && !met && std::any_of(elements.begin(), elements.end(), [&](const ElementString &other) {
                          return other.entry != element.entry && Matches(requisite.pattern, other);
                      });
                if (requisite.endsAlternative) {
                    met = met || all;
                    all = true;
                    // The rest of a list that is met is passed over.
                    if (met && !requisite.endsList) {
                        r += requisite.toListEnd;
                        all = true;
                        met = false;
                        continue;
                    }
                }
                if (requisite.endsList) {
                    if (!met) {
                        const std::string_view list =
                            element.entry->requisites.substr(requisite.listFrom, requisite.listSize);
                        throw Gs1Error("(" + std::string(element.ai) + ") needs " + Alternatives(list) +
                                       " in the same data");
                    }
                    met = false;
                }
            }
            continue;
        }
        const std::string_view requisites = element.entry->requisites;
        const std::size_t size = requisites.size();
        const auto at = [&](std::size_t i, char separator) { return i < size && requisites[i] == separator; };
        for (std::size_t i = 0; size > 0;) {
            const std::size_t list = i;
            bool met = false;
            while (!met) {
                bool all = true;
                for (;;) {
                    std::size_t end = i;
                    while (end < size && requisites[end] != ' ' && requisites[end] != ',' && requisites[end] != '+') {
                        ++end;
                    }
                    all = all && Holds(elements, requisites.substr(i, end - i), element.ai);
                    i = end;
                    if (!at(i, '+')) {
                        break;
                    }
                    ++i;
                }
                met = all;
                if (!at(i, ',')) {
                    break;
                }
                ++i;
            }
            if (!met) {
                throw Gs1Error("(" + std::string(element.ai) + ") needs " +
                               Alternatives(requisites.substr(list, i - list)) + " in the same data");
            }
            i = std::min(requisites.find(' ', i), size);
            if (i == size) {
                break;
            }
            ++i;
        }
    }
}

// A GS1-128 symbol carries at most 48 data characters, the application identifiers' digits counted with their
// data; the FNC1 characters are not counted.
void CheckLength(const ElementStrings &elements)
{
    std::size_t characters = 0;
    for (const ElementString &element : elements) {
        characters += element.ai.size() + element.data.size();
    }
    if (characters > MAX_DATA_CHARACTERS) {
        throw Gs1Error("GS1-128: " + std::to_string(characters) +
                       " data characters with the identifiers, more than the " + std::to_string(MAX_DATA_CHARACTERS) +
                       " a symbol holds");
    }
}

// An identifier twice with different data, or two that exclude each other; an identifier does not exclude itself.
void CheckTogether(const ElementStrings &elements)
{
    if (elements.size() < 2) {
        return;
    }
    const Rules &rules = TheRules();
    // Whether a's "ex=" names b, by the numbers where they can say it.
    const auto excludes = [&](const ElementString &a, const ElementString &b) {
        const EntryRules &read = rules.Of(a.entry);
        if (!read.numeric) {
            return Excludes(*a.entry, b.ai);
        }
        for (std::uint32_t e = read.excludesFrom; e < read.excludesTo; ++e) {
            if (Matches(rules.excludes[e], b)) {
                return true;
            }
        }
        return false;
    };
    // First whether anything is wrong at all: an identifier twice, or one whose "ex=" names another (an identifier
    // does not exclude itself), each of those with an "ex=" held to all the others. Most data has neither, and the
    // pairs are then not read one by one.
    bool suspect = false;
    for (const ElementString &a : elements) {
        const EntryRules &read = *a.rules;
        suspect = suspect || !read.numeric;
        if (read.excluded >= 0) {
            for (const ElementString &b : elements) {
                suspect = suspect || (b.entry != a.entry && rules.Holds(read.excluded, b.place));
            }
        }
        for (const ElementString *b = &a + 1; b != elements.end(); ++b) {
            suspect = suspect || a.entry == b->entry;
        }
    }
    if (!suspect) {
        return;
    }
    // Then the pairs in order, so that the first one wrong is named.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const ElementString &a = elements[i];
            const ElementString &b = elements[j];
            // The table holds each identifier once: the same entry is the same identifier.
            const bool same = a.entry == b.entry;
            if (same && a.data != b.data) {
                Refuse(b, "(" + std::string(a.ai) + ") given before with other data");
            }
            if (!same && (excludes(a, b) || excludes(b, a))) {
                throw Gs1Error("(" + std::string(a.ai) + ") and (" + std::string(b.ai) + ") may not stand together");
            }
        }
    }
}

} // namespace

Form Gs1_128(std::string_view text, const Gs1_128Options &options)
{
    ElementStrings elements;
    Split(text, elements);
    const Rules &rules = TheRules();
    const std::span<const std::uint16_t> slots = ApplicationIdentifierSlots();
    for (ElementString &element : elements) {
        // The index where there is one, the table's own look-up where not.
        const std::uint16_t slot = slots.empty() ? 0 : slots[FIRST_SLOT[element.ai.size()] + element.number];
        element.entry = slots.empty() ? FindApplicationIdentifier(element.ai.size(), element.number)
                        : slot == 0   ? nullptr
                                      : &rules.table[slot - 1];
        if (element.entry == nullptr) {
            Refuse(element, "unknown application identifier");
        }
        element.place = static_cast<std::uint32_t>(element.entry - rules.table.data());
        element.rules = &rules.entries[element.place];
        CheckData(element);
    }
    CheckTogether(elements);
    if (options.requisites) {
        CheckRequisites(elements);
    }
    CheckLength(elements);

    // CheckLength has kept the identifiers and their data to 48 characters, so there are 16 element strings at
    // most and the message has at most 16 FNC1 characters among them.
    // The text, its brackets among them, is then at most 80 bytes: copied once into room of its own, its pieces go
    // into the message sixteen bytes at a time, the bytes past each piece written over by the next.
    constexpr std::size_t CHUNK = 16;
    constexpr std::size_t LONGEST_TEXT = MAX_DATA_CHARACTERS + 2 * ElementStrings::IN_PLACE;
    std::array<char, LONGEST_TEXT + CHUNK> copied;
    std::memcpy(copied.data(), text.data(), text.size());
    const auto copy = [&](char *out, std::string_view piece) {
        const char *from = copied.data() + (piece.data() - text.data());
        for (std::size_t done = 0; done < piece.size(); done += CHUNK) {
            std::memcpy(out + done, from + done, CHUNK);
        }
        return out + piece.size();
    };
    std::array<char, 1 + MAX_DATA_CHARACTERS + ElementStrings::IN_PLACE + CHUNK> message;
    char *messageEnd = message.data();
    *messageEnd++ = FNC1;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ElementString &element = elements[i];
        messageEnd = copy(messageEnd, element.ai);
        messageEnd = copy(messageEnd, element.data);
        if (i + 1 < elements.size() && !element.entry->predefinedLength) {
            *messageEnd++ = FNC1;
        }
    }
    // The text under the symbol is the text as written, each identifier in parentheses: Split has read it whole,
    // each element string right after the one before.
    std::string printed(text);
    if (text.front() != '(') {
        for (const ElementString &element : elements) {
            const auto at = static_cast<std::size_t>(element.ai.data() - text.data());
            printed[at - 1] = '(';
            printed[at + element.ai.size()] = ')';
        }
    }
    Code128Input input =
        ChooseCodeSets(std::string_view(message.data(), static_cast<std::size_t>(messageEnd - message.data())));
    return Form{Encoder::Code128, std::move(input.data), input.start, std::move(printed), {}};
}

} // namespace barcode::gs1
