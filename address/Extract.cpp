// Customer barcode data from an address, by Japan Post's extraction rules (郵便番号・バーコードマニュアル,
// バーコードに必要な文字情報の抜き出し法, pages 1/9 to 6/9): the postal code's 7 digits, then the address number
// part the rules take from the address after the town name.
//
// The rules, in the order they run here:
//   - full-width digits, letters and signs become half-width, small letters capitals;
//   - "&", "/", "・" and "." are deleted and the text closes up, so "A&b" is the letter pair "AB";
//   - kanji numerals standing before 丁目, 丁, 番地, 番, 号, 地割, 線, の or ノ become digits: 十一丁目 is 11丁目;
//   - digits, hyphens and letters standing alone are kept; a run of anything else (kanji, kana, blanks, numerals
//     left over, two or more letters together) becomes one hyphen, and a leading hyphen goes;
//   - an F right after digits is a floor and reads as a hyphen ("10F" is "10"), hyphens beside a letter go
//     ("5-B604" is "5B604"), and so does a hyphen at the end, which carries nothing;
//   - the postal code and the number part together are cut to the barcode's 20 positions, a letter taking two.
//
// Where the number part starts. The rules work on the address after the town name, which a caller holding the
// whole address cannot find without the postal code book. Everything before the first digit, and before the first
// run of kanji numerals that a marker above follows, is taken for the town: the rules would turn it into one
// leading hyphen and drop it anyway, all but a letter standing alone, which town names do not hold. Town names hold
// kanji numerals before such markers too (八丁堀, 三番町, 一ノ宮), so a run before 丁, 番, 線, の or ノ starts the
// number part only when a digit, another numeral, a hyphen, a blank or the end follows the marker; 丁目, 番地, 地割 and
// 号 start it wherever they stand. A single letter before the first number belongs to the number part, next to it
// ("A-7") or not ("F棟2" is "F2", an F after no digit being no floor): the rules keep every letter standing alone.
//
// A post-office box (私書箱) takes the box number alone after the postal code, as the manual's page 6/9 writes it.
// A large-volume business's own postal code carries no address number: the manual makes its barcode of the postal
// code alone, and so an empty address gives the postal code alone. Which codes are a business's own only the
// postal code book tells, so an empty address is taken as one whatever the code.
#include "address/Characters.h"
#include "address/address.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace barcode::address {
namespace {

constexpr std::size_t POSTAL_CODE_DIGITS = 7;
// The hyphen people write in a postal code stands after its third digit.
constexpr std::size_t POSTAL_CODE_HYPHEN_AT = 3;
constexpr char32_t POSTAL_MARK = U'〒';

// The barcode's data positions; a letter takes two, a control code and a digit.
constexpr std::size_t DATA_POSITIONS = 20;

// Deleted before anything is extracted: the ampersand, the slash, the middle dot (full- and half-width) and the
// full stop.
constexpr std::u32string_view DELETED = U"&/・･.";

// What follows a kanji numeral that counts: the longer of two markers that share a start comes first, so 丁目 is
// found before 丁. A marker that may also end a town name's numeral (八丁堀, 三番町, 一ノ宮) starts the number part
// only where the next character carries on with a number.
struct Marker
{
    std::u32string_view text;
    bool startsAnywhere;
};

constexpr std::array<Marker, 9> MARKERS = {{
    {U"丁目", true},
    {U"番地", true},
    {U"地割", true},
    {U"号", true},
    {U"丁", false},
    {U"番", false},
    {U"線", false},
    {U"の", false},
    {U"ノ", false},
}};

constexpr std::u32string_view POST_OFFICE_BOX = U"私書箱";
constexpr char32_t ORDINAL = U'第';

std::string Utf8(std::u32string_view text)
{
    return EncodeUtf8(text);
}

// The steps as they are taken, each with the text before and after when a rule changed something.
class Steps
{
public:
    explicit Steps(std::vector<std::string> &lines) : lines_(lines) {}

    void Add(std::string line) { lines_.push_back(std::move(line)); }

    void Changed(std::string_view rule, std::string_view before, std::string_view after)
    {
        if (before != after) {
            Add(std::string(rule) + ": " + std::string(before) + " -> " + std::string(after));
        }
    }
    // The same of texts in code points, which are turned into UTF-8 only for a rule that changed them: most rules
    // change nothing in most addresses.
    void Changed(std::string_view rule, std::u32string_view before, std::u32string_view after)
    {
        if (before != after) {
            Add(std::string(rule) + ": " + Utf8(before) + " -> " + Utf8(after));
        }
    }

private:
    std::vector<std::string> &lines_;
};

// ---- The postal code

std::u32string Trimmed(std::u32string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return std::u32string(text.substr(first, last - first));
}

// "100-0013", "1000013", full-width or after 〒: the 7 digits, or an AddressError.
std::string ReadPostalCode(std::string_view postalCode, Steps &steps)
{
    std::u32string text = DecodeUtf8(postalCode);
    for (char32_t &c : text) {
        c = ToHalfWidth(c);
    }
    text = Trimmed(text);
    if (!text.empty() && text.front() == POSTAL_MARK) {
        text = Trimmed(std::u32string_view(text).substr(1));
    }
    const bool hyphenated = text.size() == POSTAL_CODE_DIGITS + 1 && text[POSTAL_CODE_HYPHEN_AT] == U'-';
    if (hyphenated) {
        text.erase(POSTAL_CODE_HYPHEN_AT, 1);
    }
    bool digits = text.size() == POSTAL_CODE_DIGITS;
    for (const char32_t c : text) {
        digits = digits && IsDigit(c);
    }
    if (!digits) {
        throw AddressError("postal code is not 7 digits: \"" + std::string(postalCode) + "\"");
    }
    std::string out = Utf8(text);
    steps.Changed("postal code", postalCode, out);
    return out;
}

// ---- Characters

// Half-width forms and capitals.
std::u32string Folded(std::u32string_view text)
{
    std::u32string out(text);
    for (char32_t &c : out) {
        c = ToHalfWidth(c);
        if (c >= U'a' && c <= U'z') {
            c = c - U'a' + U'A';
        }
    }
    return out;
}

std::u32string WithoutDeletedSigns(std::u32string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (DELETED.find(c) == std::u32string_view::npos) {
            out += c;
        }
    }
    return out;
}

// The marker at text[at], or nullptr.
const Marker *MarkerAt(std::u32string_view text, std::size_t at)
{
    const std::u32string_view rest = text.substr(at);
    for (const Marker &marker : MARKERS) {
        if (rest.substr(0, marker.text.size()) == marker.text) {
            return &marker;
        }
    }
    return nullptr;
}

std::size_t NumeralRunEnd(std::u32string_view text, std::size_t at)
{
    while (at < text.size() && IsKanjiNumeral(text[at])) {
        ++at;
    }
    return at;
}

// ---- Where the number part starts

bool CarriesOnWithNumber(std::u32string_view text, std::size_t at)
{
    return at == text.size() || IsDigit(text[at]) || IsKanjiNumeral(text[at]) || text[at] == U'-' || IsBlank(text[at]);
}

// Whether the numerals that end at `end` open the number part.
bool NumeralsOpenNumberPart(std::u32string_view text, std::size_t end)
{
    const Marker *marker = MarkerAt(text, end);
    return marker != nullptr && (marker->startsAnywhere || CarriesOnWithNumber(text, end + marker->text.size()));
}

bool LetterStandsAlone(std::u32string_view text, std::size_t at)
{
    return IsLetter(text[at]) && (at == 0 || !IsLetter(text[at - 1])) &&
           (at + 1 == text.size() || !IsLetter(text[at + 1]));
}

// A single letter before the first number opens the number part with it: town names hold no letter standing alone.
std::size_t WithLetterBefore(std::u32string_view text, std::size_t start)
{
    for (std::size_t at = 0; at < start; ++at) {
        if (LetterStandsAlone(text, at)) {
            return at;
        }
    }
    return start;
}

std::size_t FirstNumber(std::u32string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (IsDigit(text[i])) {
            return i;
        }
        if (!IsKanjiNumeral(text[i])) {
            ++i;
            continue;
        }
        const std::size_t end = NumeralRunEnd(text, i);
        if (NumeralsOpenNumberPart(text, end)) {
            return i;
        }
        i = end;
    }
    return text.size();
}

std::size_t NumberPartStart(std::u32string_view text)
{
    return WithLetterBefore(text, FirstNumber(text));
}

// ---- The rules on the number part

std::u32string WithKanjiNumeralsAsDigits(std::u32string_view text, Steps &steps)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (!IsKanjiNumeral(text[i])) {
            out += text[i++];
            continue;
        }
        const std::size_t end = NumeralRunEnd(text, i);
        const std::u32string_view run = text.substr(i, end - i);
        const Marker *marker = MarkerAt(text, end);
        if (marker == nullptr) {
            out += run;
        } else {
            const std::string digits = KanjiNumeralDigits(run);
            out.append(digits.begin(), digits.end());
            steps.Add("kanji numerals: " + Utf8(run) + Utf8(marker->text) + " -> " + digits + Utf8(marker->text));
        }
        i = end;
    }
    return out;
}

void AppendHyphen(std::string &out)
{
    if (!out.empty() && out.back() != '-') {
        out += '-';
    }
}

// Digits, hyphens and letters standing alone; one hyphen for each run of anything else, none at the start.
std::string Extracted(std::u32string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (IsDigit(c) || LetterStandsAlone(text, i)) {
            out += static_cast<char>(c);
        } else {
            AppendHyphen(out);
        }
    }
    return out;
}

bool IsAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// An F after a digit is a floor: "10F" is floor 10, "1F1" floor 1 then 1.
std::string WithFloorsAsHyphens(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool floor = text[i] == 'F' && i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9';
        if (floor || text[i] == '-') {
            AppendHyphen(out);
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string WithoutHyphensBesideLetters(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool besideLetter =
            (i > 0 && IsAsciiLetter(text[i - 1])) || (i + 1 < text.size() && IsAsciiLetter(text[i + 1]));
        if (text[i] != '-' || !besideLetter) {
            out += text[i];
        }
    }
    return out;
}

std::string WithoutTrailingHyphens(std::string text)
{
    while (!text.empty() && text.back() == '-') {
        text.pop_back();
    }
    return text;
}

std::string NumberPart(std::u32string_view address, Steps &steps)
{
    const std::size_t start = NumberPartStart(address);
    if (start > 0 && start < address.size()) {
        steps.Add("number part: " + Utf8(address.substr(start)) + " (after the town, " +
                  Utf8(address.substr(0, start)) + ")");
    }
    const std::u32string digits = WithKanjiNumeralsAsDigits(address.substr(start), steps);
    const std::string extracted = Extracted(digits);
    steps.Changed("kept digits, hyphens and single letters", Utf8(digits), extracted);
    const std::string floors = WithFloorsAsHyphens(extracted);
    steps.Changed("floor F", extracted, floors);
    const std::string joined = WithoutHyphensBesideLetters(floors);
    steps.Changed("hyphens beside letters", floors, joined);
    std::string out = WithoutTrailingHyphens(joined);
    steps.Changed("hyphen at the end", joined, out);
    return out;
}

// ---- A post-office box

// Where the box number after 私書箱 starts, past 第 and blanks; npos when the address names no box.
std::size_t BoxNumberStart(std::u32string_view address)
{
    const std::size_t box = address.find(POST_OFFICE_BOX);
    if (box == std::u32string_view::npos) {
        return std::u32string_view::npos;
    }
    std::size_t at = box + POST_OFFICE_BOX.size();
    while (at < address.size() && (IsBlank(address[at]) || address[at] == ORDINAL)) {
        ++at;
    }
    return at;
}

// The box number in digits or kanji numerals.
std::string BoxNumber(std::u32string_view address, std::size_t at)
{
    std::string digits;
    while (at < address.size() && IsDigit(address[at])) {
        digits += static_cast<char>(address[at++]);
    }
    if (digits.empty()) {
        digits = KanjiNumeralDigits(address.substr(at, NumeralRunEnd(address, at) - at));
    }
    return digits;
}

// ---- The barcode's positions

std::size_t PositionsOf(char c)
{
    return IsAsciiLetter(c) ? 2 : 1;
}

// The data the 20 positions hold. A letter whose digit would fall on the 21st position stays: the manual keeps
// its control code alone there, and the encoder, which writes a blank in a position a letter cannot fill, decides.
std::string CutToPositions(const std::string &data, Steps &steps)
{
    std::size_t positions = 0;
    std::size_t kept = 0;
    while (kept < data.size() && positions < DATA_POSITIONS) {
        positions += PositionsOf(data[kept++]);
    }
    if (positions > DATA_POSITIONS) {
        steps.Add(std::string("position 20: only the control code of ") + data[kept - 1] +
                  " fits; the encoder writes a blank there");
    }
    std::string out = data.substr(0, kept);
    steps.Changed("cut to 20 positions", data, out);
    return out;
}

} // namespace

Extraction ExtractCustomerData(std::string_view postalCode, std::string_view address)
{
    Extraction result;
    Steps steps(result.steps);
    const std::string code = ReadPostalCode(postalCode, steps);

    const std::u32string original = DecodeUtf8(address);
    const std::u32string folded = Folded(original);
    steps.Changed("half-width and capitals", original, folded);
    const std::u32string cleaned = WithoutDeletedSigns(folded);
    steps.Changed("deleted & / ・ .", folded, cleaned);

    std::string number;
    const std::size_t box = BoxNumberStart(cleaned);
    if (box != std::u32string::npos) {
        number = BoxNumber(cleaned, box);
        const std::size_t named = cleaned.find(POST_OFFICE_BOX);
        steps.Add("post-office box: " + Utf8(std::u32string_view(cleaned).substr(named)) + " -> " + number);
    } else {
        number = NumberPart(cleaned, steps);
    }
    result.data = CutToPositions(code + number, steps);
    steps.Add("data: " + result.data);
    return result;
}

} // namespace barcode::address
