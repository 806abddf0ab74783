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
struct ElementString
{
    std::string_view ai;
    std::string_view data;
    const ApplicationIdentifier *entry = nullptr;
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

bool IsAi(std::string_view ai)
{
    return ai.size() >= 2 && ai.size() <= 4 && ai.find_first_not_of("0123456789") == std::string_view::npos;
}

// The element strings of text, each bracket matched and each identifier 2 to 4 digits. The first character sets
// the kind of bracket; with square brackets, "(" and ")" are data, as GS1's character set allows.
std::vector<ElementString> Split(std::string_view text)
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
    std::vector<ElementString> elements;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t closing = text.find(close, at + 1);
        const std::size_t nextOpen = text.find(open, at + 1);
        if (closing == std::string_view::npos || nextOpen < closing) {
            throw Gs1Error(Character(CharacterNumber(text, at)) + ": '" + open + "' without its '" + close + "'");
        }
        ElementString element;
        element.ai = text.substr(at + 1, closing - at - 1);
        if (!IsAi(element.ai)) {
            throw Gs1Error(open + Shown(element.ai) + close + ": an application identifier is 2 to 4 digits");
        }
        const std::size_t dataEnd = std::min(nextOpen, text.size());
        element.data = text.substr(closing + 1, dataEnd - closing - 1);
        if (const std::size_t stray = element.data.find(close); stray != std::string_view::npos) {
            throw Gs1Error(Character(CharacterNumber(text, closing + 1 + stray)) + ": '" + close + "' without its '" +
                           open + "'");
        }
        if (element.data.empty()) {
            throw Gs1Error("(" + std::string(element.ai) + "): no data");
        }
        elements.push_back(element);
        at = dataEnd;
    }
    return elements;
}

std::string_view Alphabet(CharacterSet set)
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
    const std::string_view alphabet = Alphabet(part.set);
    const std::string_view text = element.data.substr(from, count);
    const std::size_t pads = part.set == CharacterSet::Z ? Padding(element, text) : 0;
    for (std::size_t i = from; i < from + count - pads; ++i) {
        if (alphabet.find(element.data[i]) == std::string_view::npos) {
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

// The pieces of the data, the data as a whole first held to the parts' lengths.
std::vector<Piece> Pieces(const ElementString &element)
{
    std::size_t least = 0;
    std::size_t most = 0;
    for (const Part &part : element.entry->parts) {
        least += part.optional ? 0 : part.minLength;
        most += part.maxLength;
    }
    const std::size_t length = element.data.size();
    if (length < least || length > most) {
        Refuse(element, LengthRule(length, least, most));
    }
    std::vector<Piece> pieces;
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
        pieces.push_back({&part, from, count});
        from += count;
    }
    return pieces;
}

// The characters, the lengths, then each part's rules; where the data has several parts, a broken rule names the
// characters of its part.
void CheckData(const ElementString &element)
{
    CheckAllCharacters(element);
    const std::vector<Piece> pieces = Pieces(element);
    for (const Piece &piece : pieces) {
        for (const Linter linter : piece.part->linters) {
            const std::string broken = Lint(linter, element.data.substr(piece.from, piece.count));
            if (broken.empty()) {
                continue;
            }
            const std::string where = piece.count == 1 ? " in " + Character(piece.from + 1)
                                                       : " in characters " + std::to_string(piece.from + 1) + " to " +
                                                             std::to_string(piece.from + piece.count);
            Refuse(element, broken + (pieces.size() > 1 ? where : ""));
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

bool Excludes(const ApplicationIdentifier &entry, std::string_view ai)
{
    for (std::size_t from = 0; from < entry.excludes.size();) {
        const std::size_t comma = std::min(entry.excludes.find(',', from), entry.excludes.size());
        if (Matches(entry.excludes.substr(from, comma - from), ai)) {
            return true;
        }
        from = comma + 1;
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
bool Holds(const std::vector<ElementString> &elements, std::string_view pattern, std::string_view self)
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

// Each "req=" of each identifier met by one of its alternatives, every identifier of that alternative there.
void CheckRequisites(const std::vector<ElementString> &elements)
{
    for (const ElementString &element : elements) {
        if (element.entry->requisites.empty()) {
            continue;
        }
        for (const std::string_view list : SplitAt(element.entry->requisites, ' ')) {
            const std::vector<std::string_view> alternatives = SplitAt(list, ',');
            const bool met = std::any_of(alternatives.begin(), alternatives.end(), [&](std::string_view alternative) {
                const std::vector<std::string_view> ais = SplitAt(alternative, '+');
                return std::all_of(ais.begin(), ais.end(),
                                   [&](std::string_view ai) { return Holds(elements, ai, element.ai); });
            });
            if (!met) {
                throw Gs1Error("(" + std::string(element.ai) + ") needs " + Alternatives(list) + " in the same data");
            }
        }
    }
}

// A GS1-128 symbol carries at most 48 data characters, the application identifiers' digits counted with their
// data; the FNC1 characters are not counted.
void CheckLength(const std::vector<ElementString> &elements)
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
void CheckTogether(const std::vector<ElementString> &elements)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const ElementString &a = elements[i];
            const ElementString &b = elements[j];
            if (a.ai == b.ai && a.data != b.data) {
                Refuse(b, "(" + std::string(a.ai) + ") given before with other data");
            }
            if (a.ai != b.ai && (Excludes(*a.entry, b.ai) || Excludes(*b.entry, a.ai))) {
                throw Gs1Error("(" + std::string(a.ai) + ") and (" + std::string(b.ai) + ") may not stand together");
            }
        }
    }
}

} // namespace

Form Gs1_128(std::string_view text, const Gs1_128Options &options)
{
    std::vector<ElementString> elements = Split(text);
    for (ElementString &element : elements) {
        element.entry = FindApplicationIdentifier(element.ai);
        if (element.entry == nullptr) {
            Refuse(element, "unknown application identifier");
        }
        CheckData(element);
    }
    CheckTogether(elements);
    if (options.requisites) {
        CheckRequisites(elements);
    }
    CheckLength(elements);

    Form form;
    form.encoder = Encoder::Code128;
    std::string message(1, FNC1);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ElementString &element = elements[i];
        message += element.ai;
        message += element.data;
        if (i + 1 < elements.size() && !element.entry->predefinedLength) {
            message += FNC1;
        }
        form.text += "(" + std::string(element.ai) + ")" + std::string(element.data);
    }
    Code128Input input = ChooseCodeSets(message);
    form.start = input.start;
    form.data = std::move(input.data);
    return form;
}

} // namespace barcode::gs1
