// The window's pictures judged by two independent readers, zxing-cpp and ZBar. Every symbol is drawn by the real
// window (the symbology picked in CB01, the fields filled, Disp pressed) at each magnification where it fits, and
// each picture must read back with both as the symbology and data it was made from, and with zxing-cpp as its AIM
// identifier too (ZBar gives none and is told of no check character). What each symbol should read as is worked out
// from the symbology's rules: by hand in the chosen rows, by the check-character helpers of support/ for the
// seeded random inputs; never from our encoders. A failure names its row or its seed and case, with the input as
// it would be typed into the window.
#include "known_differences.h"
#include "support/pictures.h"
#include "support/seeded_random.h"
#include "support/symbology_rules.h"
#include "support/zbar_reader.h"
#include "support/zxing_reader.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace std::string_view_literals;

namespace {

using peer::Decoded;
using peer::Difference;
using peer::ReadOptions;
using peer::Request;
using peer::ZbarDecoded;
using programs::Symbology;
using namespace support;

// Light modules a reader needs after a symbol; the picture's right edge must leave at least this many.
constexpr int QUIET_ZONE = 10;
constexpr int MAGNIFICATIONS = 4;

// Whether a symbol of this many modules, drawn at magnification m after the left margin, keeps its quiet zone
// inside the picture. Wider symbols are clipped; the window tests own that.
bool Fits(int modules, int m)
{
    return PICTURE_MARGIN + (modules + QUIET_ZONE) * m <= PICTURE_WIDTH;
}

// The largest count (of characters, symbol characters or digit pairs) whose symbol still fits at magnification m.
template <typename ModulesFor> int MostThatFits(int m, ModulesFor modulesFor)
{
    int count = 0;
    while (Fits(modulesFor(count + 1), m)) {
        ++count;
    }
    return count;
}

// One reading of a picture and what it should give.
struct Expectation
{
    ReadOptions options;
    // What the symbol holds by the symbology's rules.
    Decoded standard;
    // Set where the reader departs from those rules by a known convention; reader is then what it reads instead.
    std::optional<Difference> departure;
    Decoded reader;
};

// ZBar's reading of every picture of a case, compared on ZBar's name of the symbology and the data.
struct ZbarExpectation
{
    // What the symbol holds by the symbology's rules, under ZBar's name of the symbology.
    ZbarDecoded standard;
    // Set where ZBar departs from those rules by a known convention; reader is then what it reads instead.
    std::optional<Difference> departure;
    ZbarDecoded reader;
};

// A reading by zxing-cpp's rules as ZBar gives it: the same data under ZBar's name of the symbology.
ZbarDecoded InZbarTerms(const Decoded &standard)
{
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> NAMES = {{
        {"EAN-13", "EAN-13"},
        {"EAN-8", "EAN-8"},
        {"Code39", "CODE-39"},
        {"Code128", "CODE-128"},
        {"Codabar", "Codabar"},
        {"ITF", "I2/5"},
    }};
    for (const auto &[zxing, zbar] : NAMES) {
        if (standard.format == zxing) {
            return {std::string(zbar), standard.text};
        }
    }
    return {};
}

Decoded Read(std::string format, std::string identifier, std::string text)
{
    return {.format = std::move(format), .text = std::move(text), .identifier = std::move(identifier)};
}

Expectation Plain(ReadOptions options, Decoded standard)
{
    return {options, std::move(standard), std::nullopt, {}};
}

// What a user types and ticks for one press of Disp.
Request Typed(Symbology symbology, std::string data, bool check = false, std::string start = "", std::string stop = "")
{
    Request request;
    request.symbology = symbology;
    request.data = std::move(data);
    request.check = check;
    request.start = std::move(start);
    request.stop = std::move(stop);
    return request;
}

// A symbol to draw and read: the window request, the symbol's width in modules by the symbology's geometry, the
// readings zxing-cpp makes of each picture and the one ZBar makes.
struct DecodeCase
{
    std::string name;
    Request request;
    int modules = 0;
    std::vector<Expectation> readings;
    ZbarExpectation zbar = {};
};

// The case with ZBar expected to read what its first reading holds by the symbology's rules, under ZBar's name of
// the symbology; where ZBar reads otherwise by a convention of its own, the case is marked with ZbarDeparting.
DecodeCase WithZbar(DecodeCase c)
{
    c.zbar.standard = InZbarTerms(c.readings.at(0).standard);
    return c;
}

// Marks the case's first reading as one where the reader departs from the symbology's rules.
DecodeCase Departing(DecodeCase c, Difference difference, Decoded reader)
{
    c.readings.at(0).departure = difference;
    c.readings.at(0).reader = std::move(reader);
    return c;
}

// Marks the case as one where ZBar departs from the symbology's rules.
DecodeCase ZbarDeparting(DecodeCase c, Difference difference, ZbarDecoded reader)
{
    c.zbar.departure = difference;
    c.zbar.reader = std::move(reader);
    return c;
}

std::string Source(const char *name, const char *source)
{
    return std::string(name) + " [" + source + "]";
}

bool Same(const Decoded &a, const Decoded &b)
{
    return a.format == b.format && a.identifier == b.identifier && a.text == b.text;
}

std::string Describe(const ZbarDecoded &decoded)
{
    return decoded.Found() ? decoded.format + " \"" + peer::Printable(decoded.text) + "\"" : "nothing read";
}

// The counts of one test, one tally per reader.
struct Tallies
{
    explicit Tallies(const std::string &symbology)
        : zxing("decode " + symbology, "decoded"), zbar("decode " + symbology + " (ZBar)", "decoded", "zbar_")
    {
    }

    void Print() const
    {
        zxing.Print();
        zbar.Print();
    }

    peer::Tally zxing;
    peer::Tally zbar;
};

std::string OptionsText(const ReadOptions &options)
{
    std::string out;
    if (options.code39Check) {
        out += ", reader told of a check character";
    }
    if (options.itfCheck) {
        out += ", reader told of a check digit";
    }
    return out;
}

// The last dark column of the picture's top row, or -1; every bar of a linear symbol runs the full height.
int LastBarColumn(const QImage &picture)
{
    for (int x = picture.width() - 1; x >= 0; --x) {
        if (qGray(picture.pixel(x, 0)) < 128) {
            return x;
        }
    }
    return -1;
}

void CheckWidth(const DecodeCase &c, const QImage &picture, int m, peer::Tally &tally)
{
    const int expected = PICTURE_MARGIN + c.modules * m - 1;
    const int last = LastBarColumn(picture);
    if (last != expected && tally.Disagreed()) {
        ADD_FAILURE() << c.name << ": " << peer::Describe(c.request) << ", x" << m << ": last bar at column " << last
                      << ", expected " << expected << " for " << c.modules << " modules";
    }
}

void CheckReading(const DecodeCase &c, const QImage &picture, int m, const Expectation &e, peer::Tally &tally)
{
    const Decoded got = peer::ReadSymbol(picture, e.options);
    const Decoded &want = e.departure ? e.reader : e.standard;
    if (Same(got, want)) {
        tally.Agreed();
        if (e.departure) {
            tally.Relied(*e.departure);
        }
        return;
    }
    if (tally.Disagreed()) {
        ADD_FAILURE() << c.name << ": " << peer::Describe(c.request) << ", x" << m << OptionsText(e.options)
                      << ": read " << peer::Describe(got) << ", expected " << peer::Describe(want)
                      << (e.departure ? " (" + std::string(peer::Describe(*e.departure).name) + ")" : "");
    }
}

void CheckZbar(const DecodeCase &c, const QImage &picture, int m, peer::Tally &tally)
{
    const ZbarDecoded got = peer::ReadWithZbar(picture);
    const ZbarExpectation &e = c.zbar;
    const ZbarDecoded &want = e.departure ? e.reader : e.standard;
    if (got.format == want.format && got.text == want.text) {
        tally.Agreed();
        if (e.departure) {
            tally.Relied(*e.departure);
        }
        return;
    }
    if (m == 1 && !got.Found()) {
        tally.Agreed();
        tally.Relied(Difference::ZbarOneDotModules);
        return;
    }
    if (tally.Disagreed()) {
        ADD_FAILURE() << c.name << ": " << peer::Describe(c.request) << ", x" << m << ": ZBar read " << Describe(got)
                      << ", expected " << Describe(want)
                      << (e.departure ? " (" + std::string(peer::Describe(*e.departure).name) + ")" : "");
    }
}

// Draws the case at every magnification where it fits and reads every picture with both readers.
void Decode(peer::WindowDriver &window, const DecodeCase &c, Tallies &tallies)
{
    bool drawn = false;
    for (int m = 1; m <= MAGNIFICATIONS; ++m) {
        if (!Fits(c.modules, m)) {
            continue;
        }
        drawn = true;
        const QImage picture = window.Draw(c.request, m);
        CheckWidth(c, picture, m, tallies.zxing);
        for (const Expectation &e : c.readings) {
            CheckReading(c, picture, m, e, tallies.zxing);
        }
        CheckZbar(c, picture, m, tallies.zbar);
    }
    if (!drawn) {
        ADD_FAILURE() << c.name << ": " << c.modules << " modules do not fit the picture even at x1";
    }
}

// ---- EAN-13 and EAN-8 ----

DecodeCase EanCase(std::string name, std::string typed, std::string number)
{
    const bool ean13 = number.size() == 13;
    DecodeCase c{std::move(name), Typed(Symbology::Jan, std::move(typed)), ean13 ? 95 : 67, {}};
    c.readings.push_back(Plain({}, Read(ean13 ? "EAN-13" : "EAN-8", ean13 ? "]E0" : "]E4", number)));
    c = WithZbar(std::move(c));
    if (ean13 && number.front() == '0') {
        return ZbarDeparting(std::move(c), Difference::ZbarUpcA, {"UPC-A", number.substr(1)});
    }
    if (ean13 && (number.starts_with("978") || number.starts_with("979"))) {
        return ZbarDeparting(std::move(c), Difference::ZbarIsbn13, {"ISBN-13", number});
    }
    return c;
}

struct EanRow
{
    const char *name;
    const char *typed;
    // The number the symbol holds, check digit included.
    const char *number;
    const char *source;
};

constexpr EanRow EAN_ROWS[] = {
    {"EAN-13 body", "490123456789", "4901234567894", "worked example, check digit 4"},
    {"EAN-13 typed check digit", "4901234567894", "4901234567894", "worked example"},
    {"EAN-13 wrong typed check digit", "4901234567890", "4901234567894", "the computed check digit replaces it"},
    {"EAN-13 letter after the body", "490123456789A", "4901234567894", "characters after the body are not read"},
    {"EAN-13 longer text", "49012345678912345", "4901234567894", "characters after the body are not read"},
    {"EAN-13 leading zero", "012345678901", "0123456789012", "by hand: weighted sum 98"},
    {"EAN-13 check digit 0", "000000000000", "0000000000000", "by hand: weighted sum 0"},
    {"EAN-13 leading 9", "978020137962", "9780201379624", "by hand: weighted sum 96"},
    {"EAN-13 leading 979", "979020137962", "9790201379623", "by hand: weighted sum 97"},
    {"EAN-8 body", "4901234", "49012347", "worked example, check digit 7"},
    {"EAN-8 wrong typed check digit", "49012340", "49012347", "the computed check digit replaces it"},
    {"EAN-8 letter after the body", "4901234X", "49012347", "the 8th character is not read"},
    {"EAN-8 check digit 0", "1234567", "12345670", "weighted sum 60"},
};

void DecodeEan(int bodyLength, std::uint32_t seed, const char *symbology)
{
    peer::WindowDriver window;
    Tallies tallies(symbology);
    for (const EanRow &row : EAN_ROWS) {
        if (std::string_view(row.number).size() == static_cast<std::size_t>(bodyLength) + 1) {
            Decode(window, EanCase(Source(row.name, row.source), row.typed, row.number), tallies);
        }
    }
    SeededRandom random(seed);
    for (int i = 0; i < 100; ++i) {
        const std::string body = random.Text(DIGITS, bodyLength);
        const char check = Mod10(body);
        const std::string typed = body + TypedTail(random, check, bodyLength == 12 ? 3 : 1);
        Decode(window, EanCase(SeedCase(seed, i), typed, body + check), tallies);
    }
    tallies.Print();
}

TEST(Decode, Ean13)
{
    DecodeEan(12, 1301, "EAN-13");
}

TEST(Decode, Ean8)
{
    DecodeEan(7, 801, "EAN-8");
}

// ---- Code 39 ----

// Every character is 13 modules with the gap after it; the gap after the stop character is quiet zone.
int Code39Modules(int characters)
{
    return 13 * characters - 1;
}

// With the check box ticked the reader is told of the check character and reads the data alone; told nothing,
// it reads the check character as data.
DecodeCase Code39Case(std::string name, std::string data, bool check, char checkCharacter)
{
    const int characters = static_cast<int>(data.size()) + 2 + (check ? 1 : 0);
    DecodeCase c{std::move(name), Typed(Symbology::Code39, data, check), Code39Modules(characters), {}};
    if (!check) {
        c.readings.push_back(Plain({}, Read("Code39", "]A0", data)));
        return WithZbar(std::move(c));
    }
    c.readings.push_back(Plain({.code39Check = true}, Read("Code39", "]A3", data)));
    c.readings.push_back(Plain({}, Read("Code39", "]A0", data + checkCharacter)));
    return ZbarDeparting(WithZbar(std::move(c)), Difference::ZbarCheckCharacterAsData,
                         {"CODE-39", data + checkCharacter});
}

struct Code39Row
{
    const char *name;
    const char *data;
    bool check;
    char checkCharacter;
    const char *source;
};

constexpr Code39Row CODE39_ROWS[] = {
    {"CODE39 with check", "CODE39", true, 'W', "worked example: sum 75, 75 mod 43 = 32"},
    {"CODE39 without check", "CODE39", false, 0, "worked example"},
    {"A with check", "A", true, 'A', "value 10"},
    {"check character is a space", "Z3", true, ' ', "sum 38"},
    {"sum a multiple of 43", "Z8", true, '0', "sum 43"},
    {"every symbol", "-. $/+%", true, 'F', "by hand: sum 273, 273 mod 43 = 15"},
    {"spaces at both ends", " AB ", false, 0, "spaces are data"},
};

TEST(Decode, Code39)
{
    constexpr std::uint32_t seed = 3901;
    peer::WindowDriver window;
    Tallies tallies("Code 39");
    for (const Code39Row &row : CODE39_ROWS) {
        Decode(window, Code39Case(Source(row.name, row.source), row.data, row.check, row.checkCharacter), tallies);
    }
    // The reader is told of a check character exactly when there is one: told of one that is missing, it refuses
    // the symbol (C+O+D+E+3 = 66 gives check character "N", not "9").
    DecodeCase missing = Code39Case("CODE39 without check, reader told of one", "CODE39", false, 0);
    missing.readings = {Plain({.code39Check = true}, Decoded{})};
    Decode(window, missing, tallies);
    Decode(window, Departing(Code39Case("no data", "", false, 0), Difference::ZxingReaderMinimum, Decoded{}), tallies);
    // Told of the check character, the reader has no data left; told nothing, it reads the check character "0".
    Decode(
        window,
        Departing(Code39Case("no data, with check [sum 0]", "", true, '0'), Difference::ZxingReaderMinimum, Decoded{}),
        tallies);

    SeededRandom random(seed);
    for (int i = 0; i < 160; ++i) {
        const bool check = random.Percent(50);
        const int most = MostThatFits(1 + i % MAGNIFICATIONS, [&](int n) { return Code39Modules(n + 2 + check); });
        std::string data;
        for (int n = random.Between(1, most); n > 0; --n) {
            data += random.From(CODE39_DATA);
        }
        Decode(window, Code39Case(SeedCase(seed, i), data, check, Code39Check(data)), tallies);
    }
    tallies.Print();
}

// ---- Code 128 ----

enum class CodeSet { A, B, C };

// Bars and spaces of start, check and stop around 11 modules per symbol character.
int Code128Modules(int symbols)
{
    return 11 * (symbols + 2) + 13;
}

DecodeCase Code128Case(std::string name, std::string data, char start, int symbols, std::string text,
                       std::string identifier)
{
    DecodeCase c{std::move(name),
                 Typed(Symbology::Code128, std::move(data), false, std::string(1, start)),
                 Code128Modules(symbols),
                 {}};
    c.readings.push_back(Plain({}, Read("Code128", std::move(identifier), std::move(text))));
    return WithZbar(std::move(c));
}

struct Code128Row
{
    const char *name;
    const char *data;
    char start;
    int symbols;
    std::string_view text;
    const char *identifier;
    const char *source;
    // Set where ZBar departs from the symbology's rules, with what it reads instead.
    std::optional<Difference> zbarDifference = std::nullopt;
    std::string_view zbarText = "";
};

// Text bytes are split where a hexadecimal escape would swallow the next character.
constexpr Code128Row CODE128_ROWS[] = {
    {"AB in set A", "AB", 'A', 2, "AB", "]C0", "worked example"},
    {"Code 128 in set B", "Code 128", 'B', 8, "Code 128", "]C0", "worked example"},
    {"digit pairs in set C", "<12><34>", 'C', 2, "1234", "]C0", "worked example"},
    {"control characters", "<SOH>AB<US>", 'A', 4,
     "\x01"
     "AB\x1F",
     "]C0", "set A values 65 and 95"},
    {"names in lower case", "<nul><enq>", 'A', 2, "\0\x05"sv, "]C0", "names are matched without regard to case"},
    {"DEL in set B", "a<DEL>b", 'B', 3,
     "a\x7F"
     "b",
     "]C0", "set B value 95"},
    {"escaped < and >", "<<>>><<>>>a", 'B', 5, "<><>a", "]C0", "<< >> >< <>> >a"},
    {"SHIFT from set A", "<SHIFT>a", 'A', 2, "a", "]C0", "worked example"},
    {"SHIFT from set B", "a<SHIFT><NUL>b", 'B', 4, "a\0b"sv, "]C0", "worked example"},
    {"only CODEC, start B", "<CODEC>", 'B', 1, "", "]C0", "a change alone carries no data"},
    {"code set changes", "<CODEC><12><CODEB>b", 'B', 4, "12b", "]C0", "worked example"},
    {"GS1: FNC1 first", "<FNC1><12><34>", 'C', 3, "1234", "]C1", "FNC1 in the first position"},
    {"FNC1 open at the end", "<FNC1", 'A', 1, "", "]C1", "a name left open still counts"},
    {"FNC1 after a first letter", "A<FNC1>12", 'B', 4, "A12", "]C2", "FNC1 in the second position"},
    {"FNC1 after a first digit", "1<FNC1>AB", 'B', 4,
     "1\x1D"
     "AB",
     "]C0", "FNC1 is the AIM flag only after a letter or a digit pair", Difference::ZbarFnc1ByPosition, "1AB"},
    {"FNC1 after a first digit pair", "<12><FNC1><34>", 'C', 3, "1234", "]C2", "FNC1 in the second position",
     Difference::ZbarFnc1ByPosition,
     "12\x1D"
     "34"},
    {"FNC1 separating fields", "<FNC1>AB<FNC1>CD", 'B', 6,
     "AB\x1D"
     "CD",
     "]C1", "FNC1 elsewhere is GS"},
    {"FNC1 third, after a change", "<12><CODEB><FNC1>B", 'C', 4,
     "12\x1D"
     "B",
     "]C0", "FNC1 elsewhere is GS"},
    {"FNC1 third, after a letter and a change", "A<CODEC><FNC1>", 'B', 3, "A\x1D", "]C0", "FNC1 elsewhere is GS",
     Difference::ZbarFnc1ByPosition, "A"},
    {"FNC1 last", "ABC<FNC1>", 'B', 4, "ABC\x1D", "]C0", "FNC1 elsewhere is GS", Difference::ZbarFnc1ByPosition, "ABC"},
    {"FNC2 carries no data", "A<FNC2>B", 'B', 3, "AB", "]C0", "FNC2 asks to append the next symbol"},
    {"FNC3 carries no data", "<FNC3>AB", 'B', 3, "AB", "]C0", "FNC3 initialises the reader"},
    {"FNC4 shifts one character", "A<FNC4>BC", 'B', 4,
     "A\xC2"
     "C",
     "]C0", "FNC4 adds 128 to the next character", Difference::ZbarFnc4Ignored, "ABC"},
    {"FNC4 twice latches", "A<FNC4><FNC4>BC<FNC4><FNC4>D", 'B', 8,
     "A\xC2\xC3"
     "D",
     "]C0", "two FNC4 add 128 until two more", Difference::ZbarFnc4Ignored, "ABCD"},
};

// Where the reader departs from the symbology's rules (or from our data language): what the data stands for,
// and what the reader makes of it. An empty reader format means it reads nothing.
struct Code128Departure
{
    const char *name;
    const char *data;
    char start;
    int symbols;
    std::string_view text;
    const char *identifier;
    Difference difference;
    const char *readerFormat;
    std::string_view readerText;
    const char *readerIdentifier;
    std::optional<Difference> zbarDifference = std::nullopt;
    std::string_view zbarText = "";
};

constexpr Code128Departure CODE128_DEPARTURES[] = {
    {"FNC1 twice at the start", "<FNC1><FNC1>AB", 'B', 4,
     "\x1D"
     "AB",
     "]C1", Difference::ZxingFnc1FromTextSoFar, "Code128", "AB", "]C1", Difference::ZbarFnc1ByPosition, "AB"},
    {"FNC1 after GS1 flag and a letter", "<FNC1>A<FNC1>B", 'B', 4,
     "A\x1D"
     "B",
     "]C1", Difference::ZxingFnc1FromTextSoFar, "Code128", "AB", "]C2"},
    {"FNC1 after AIM flag", "A<FNC1><FNC1>B", 'B', 4,
     "A\x1D"
     "B",
     "]C2", Difference::ZxingFnc1FromTextSoFar, "Code128", "AB", "]C2"},
    {"code set change after SHIFT", "A<SHIFT><CODEC><12>B", 'A', 5, "A12B", "]C0", Difference::Code128AfterShift,
     "Code128", "A,B", "]C0", Difference::ZbarCode128AfterShift, "A1234"},
    {"SHIFT after SHIFT", "<SHIFT><SHIFT>Aa", 'A', 4, "Aa", "]C0", Difference::Code128AfterShift, "", "", "",
     Difference::ZbarCode128AfterShift, "A\x01"},
    {"no data, start A", "", 'A', 0, "", "]C0", Difference::ZxingReaderMinimum, "", "", ""},
    {"no data, start B", "", 'B', 0, "", "]C0", Difference::ZxingReaderMinimum, "", "", ""},
    {"no data, start C", "", 'C', 0, "", "]C0", Difference::ZxingReaderMinimum, "", "", ""},
    {"only CODEB, start C", "<CODEB>", 'C', 1, "", "]C0", Difference::ZxingCode128NoData, "Code128", "", "]C1"},
    {"only CODEA, start B", "<CODEA>", 'B', 1, "", "]C0", Difference::ZxingCode128NoData, "Code128", "", "]C1"},
};

// The case with ZBar reading text instead of the standard, where a table row names a difference.
DecodeCase ZbarDepartingIf(DecodeCase c, std::optional<Difference> difference, std::string_view text)
{
    return difference ? ZbarDeparting(std::move(c), *difference, {"CODE-128", std::string(text)}) : c;
}

// Writes a name as a user may type it: names are matched without regard to case.
std::string Name(SeededRandom &random, std::string_view name)
{
    std::string out(name);
    const int form = random.Below(4);
    for (std::size_t i = form == 0 ? 0 : 1; form < 2 && i < out.size(); ++i) {
        if (out[i] >= 'A' && out[i] <= 'Z') {
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
        }
    }
    return "<" + out + ">";
}

// One character of set A or B in one of the forms that stand for it: itself, escaped by ">", or as a
// one-character name (never for "a" to "z", which names upper-case); "<" and ">" in their escaped forms.
std::string WriteCharacter(SeededRandom &random, char c)
{
    if (c == '<') {
        return random.Percent(70) ? "<<" : "><";
    }
    if (c == '>') {
        return random.Percent(50) ? ">>" : "<>>";
    }
    const int form = random.Below(10);
    if (form == 0) {
        return std::string(">") + c;
    }
    if (form == 1 && !(c >= 'a' && c <= 'z')) {
        return std::string("<") + c + ">";
    }
    return std::string(1, c);
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A Code 128 data text written token by token, with what it stands for.
class Code128Draft
{
public:
    Code128Draft(SeededRandom &random, CodeSet start) : random_(random), set_(start) {}

    // One data symbol in the current code set; own picks a character the other of sets A and B lacks.
    void Character(bool own = false) { Character(set_, own); }

    void Change()
    {
        const std::array<CodeSet, 2> others = set_ == CodeSet::A   ? std::array{CodeSet::B, CodeSet::C}
                                              : set_ == CodeSet::B ? std::array{CodeSet::A, CodeSet::C}
                                                                   : std::array{CodeSet::A, CodeSet::B};
        set_ = others[random_.Below(2)];
        data_ += Name(random_, set_ == CodeSet::A ? "CODEA" : set_ == CodeSet::B ? "CODEB" : "CODEC");
        ++symbols_;
        zbarGs_ = false;
    }

    // SHIFT and the one character of the other set it applies to.
    void Shift()
    {
        data_ += Name(random_, "SHIFT");
        ++symbols_;
        Character(set_ == CodeSet::A ? CodeSet::B : CodeSet::A, random_.Percent(70));
    }

    // An FNC1 where the symbology's rules and zxing-cpp agree on what it means: first (GS1), right after a first
    // letter or digit pair (AIM), or as a separator once three data bytes are there. ZBar gives GS for the AIM
    // flag after a digit pair, and nothing for an FNC1 that ends the symbol.
    bool Fnc1()
    {
        if (symbols_ == 0) {
            identifier_ = "]C1";
            zbarGs_ = false;
        } else if (symbols_ == 1 && aimPosition_) {
            identifier_ = "]C2";
            zbarGs_ = IsDigit(text_.front());
        } else if (text_.size() >= 3) {
            text_ += '\x1D';
            zbarGs_ = true;
        } else {
            return false;
        }
        if (zbarGs_) {
            zbarText_ += '\x1D';
        }
        data_ += Name(random_, "FNC1");
        ++symbols_;
        return true;
    }

    bool CanShift() const { return set_ != CodeSet::C; }
    // Whether the symbol says anything: data bytes or the GS1 flag.
    bool CarriesData() const { return !text_.empty() || identifier_ != "]C0"; }
    bool AtAimPosition() const { return symbols_ == 1 && aimPosition_; }
    int Symbols() const { return symbols_; }

    DecodeCase Case(std::string name, char start) const
    {
        DecodeCase c = Code128Case(std::move(name), data_, start, symbols_, text_, identifier_);
        const std::string zbar = zbarGs_ ? zbarText_.substr(0, zbarText_.size() - 1) : zbarText_;
        return zbar == text_ ? c : ZbarDeparting(std::move(c), Difference::ZbarFnc1ByPosition, {"CODE-128", zbar});
    }

private:
    void Character(CodeSet set, bool own)
    {
        bool aim = false;
        std::string bytes;
        if (set == CodeSet::C) {
            bytes = {random_.From(DIGITS), random_.From(DIGITS)};
            data_ += "<" + bytes + ">";
            aim = true;
        } else if (set == CodeSet::A && (own || random_.Percent(25))) {
            const int code = random_.Below(32);
            data_ += Name(random_, CONTROL_NAMES[code]);
            bytes = std::string(1, static_cast<char>(code));
        } else if (set == CodeSet::B && random_.Percent(own ? 10 : 3)) {
            data_ += Name(random_, "DEL");
            bytes = "\x7F";
        } else {
            const int low = set == CodeSet::B && own ? 96 : 32;
            const char c = static_cast<char>(random_.Between(low, set == CodeSet::A ? 95 : 126));
            data_ += WriteCharacter(random_, c);
            bytes = std::string(1, c);
            aim = IsLetter(c);
        }
        text_ += bytes;
        zbarText_ += bytes;
        zbarGs_ = false;
        if (symbols_ == 0) {
            aimPosition_ = aim;
        }
        ++symbols_;
    }

    SeededRandom &random_;
    CodeSet set_;
    std::string data_;
    std::string text_;
    std::string identifier_ = "]C0";
    // The text as ZBar reads it, and whether it ends with the GS of an FNC1 that is so far the last symbol
    // character, which ZBar leaves out.
    std::string zbarText_;
    bool zbarGs_ = false;
    int symbols_ = 0;
    // The first symbol is a letter of set A or B or a digit pair of set C.
    bool aimPosition_ = false;
};

DecodeCase RandomCode128(SeededRandom &random, std::string name, int budget)
{
    const int start = random.Below(3);
    Code128Draft draft(random, static_cast<CodeSet>(start));
    if (random.Percent(15)) {
        draft.Fnc1();
    }
    while (draft.Symbols() < budget) {
        const int action = random.Below(20);
        if (draft.Symbols() == budget - 1 && !draft.CarriesData()) {
            draft.Character();
        } else if (draft.AtAimPosition() && random.Percent(30)) {
            draft.Fnc1();
        } else if (action < 2 && draft.CanShift() && budget - draft.Symbols() >= 2) {
            draft.Shift();
        } else if (action < 4) {
            draft.Change();
        } else if (action > 4 || !draft.Fnc1()) {
            draft.Character();
        }
    }
    return draft.Case(std::move(name), static_cast<char>('A' + start));
}

TEST(Decode, Code128)
{
    constexpr std::uint32_t seed = 12801;
    peer::WindowDriver window;
    Tallies tallies("Code 128");
    for (const Code128Row &row : CODE128_ROWS) {
        Decode(window,
               ZbarDepartingIf(Code128Case(Source(row.name, row.source), row.data, row.start, row.symbols,
                                           std::string(row.text), row.identifier),
                               row.zbarDifference, row.zbarText),
               tallies);
    }
    for (const Code128Departure &row : CODE128_DEPARTURES) {
        const DecodeCase standard =
            Code128Case(row.name, row.data, row.start, row.symbols, std::string(row.text), row.identifier);
        Decode(window,
               ZbarDepartingIf(Departing(standard, row.difference,
                                         Read(row.readerFormat, row.readerIdentifier, std::string(row.readerText))),
                               row.zbarDifference, row.zbarText),
               tallies);
    }

    SeededRandom random(seed);
    for (int i = 0; i < 160; ++i) {
        const int most = MostThatFits(1 + i % MAGNIFICATIONS, Code128Modules);
        Decode(window, RandomCode128(random, SeedCase(seed, i), random.Between(1, most)), tallies);
    }
    tallies.Print();
}

// ---- NW-7 ----

// Digits, "-" and "$" are 9 modules, the others 10, each with the gap after it; the last gap is quiet zone.
int Nw7Modules(std::string_view characters)
{
    int modules = -1;
    for (const char c : characters) {
        modules += std::string_view("0123456789-$").find(c) != std::string_view::npos ? 10 : 11;
    }
    return modules;
}

DecodeCase Nw7Case(std::string name, std::string data, char start, char stop, bool check, char checkCharacter)
{
    const std::string characters = start + data + (check ? std::string(1, checkCharacter) : "") + stop;
    DecodeCase c{std::move(name),
                 Typed(Symbology::Nw7, std::move(data), check, std::string(1, start), std::string(1, stop)),
                 Nw7Modules(characters),
                 {}};
    c.readings.push_back(Plain({}, Read("Codabar", "]F0", characters)));
    return WithZbar(std::move(c));
}

struct Nw7Row
{
    const char *name;
    const char *data;
    char start;
    char stop;
    bool check;
    char checkCharacter;
    const char *source;
};

constexpr Nw7Row NW7_ROWS[] = {
    {"A123-B", "123", 'A', 'B', true, '-', "worked example: sum 6, 16 - 6 = 10"},
    {"C123-D", "123", 'C', 'D', true, '-', "start and stop leave the check character alone"},
    {"every data character", "0123456789-$:/.+", 'B', 'C', false, 0, "all 16 data characters"},
    {"sum a multiple of 16", "79", 'D', 'A', true, '0', "sum 16"},
    {"one data character and check", "1", 'A', 'A', true, '+', "sum 1, 16 - 1 = 15"},
    {"three wide bars", "://.+", 'B', 'B', true, '/', "by hand: sum 67, 67 mod 16 = 3, 16 - 3 = 13"},
};

TEST(Decode, Nw7)
{
    constexpr std::uint32_t seed = 701;
    peer::WindowDriver window;
    Tallies tallies("NW-7");
    for (const Nw7Row &row : NW7_ROWS) {
        Decode(window,
               Nw7Case(Source(row.name, row.source), row.data, row.start, row.stop, row.check, row.checkCharacter),
               tallies);
    }
    Decode(window, Departing(Nw7Case("no data", "", 'A', 'B', false, 0), Difference::ZxingReaderMinimum, Decoded{}),
           tallies);
    Decode(window,
           Departing(Nw7Case("one data character", "5", 'A', 'B', false, 0), Difference::ZxingReaderMinimum, Decoded{}),
           tallies);
    for (const auto &[name, data, start, stop] :
         {std::tuple{"start 0, stop +", "12", '0', '+'}, std::tuple{"A inside the data", "1A2", 'A', 'B'}}) {
        Decode(window,
               ZbarDeparting(
                   Departing(Nw7Case(name, data, start, stop, false, 0), Difference::ZxingNw7StartStop, Decoded{}),
                   Difference::ZbarNw7StartStop, ZbarDecoded{}),
               tallies);
    }

    SeededRandom random(seed);
    for (int i = 0; i < 160; ++i) {
        const bool check = random.Percent(50);
        const char start = random.From(NW7_START_STOP);
        const char stop = random.From(NW7_START_STOP);
        // The widest data character, 11 modules, keeps every choice inside the picture.
        const int most = MostThatFits(1 + i % MAGNIFICATIONS, [&](int n) { return 11 * (n + 2 + check) - 1; });
        std::string data;
        for (int n = random.Between(check ? 1 : 2, most); n > 0; --n) {
            data += random.From(NW7_DATA);
        }
        Decode(window, Nw7Case(SeedCase(seed, i), data, start, stop, check, Nw7Check(data)), tallies);
    }
    tallies.Print();
}

// ---- ITF ----

// Start 4 modules, 14 per digit pair, stop 4.
int ItfModules(int pairs)
{
    return 14 * pairs + 8;
}

// digits are the ones the symbol holds; the reader is told of a check digit exactly when they end with one.
DecodeCase ItfCase(std::string name, std::string data, bool check, std::string digits, bool endsWithCheck)
{
    const int pairs = static_cast<int>(digits.size() / 2);
    DecodeCase c{std::move(name), Typed(Symbology::Itf, std::move(data), check), ItfModules(pairs), {}};
    c.readings.push_back(Plain({.itfCheck = endsWithCheck}, Read("ITF", endsWithCheck ? "]I1" : "]I0", digits)));
    c = WithZbar(std::move(c));
    const bool itf14 = digits.size() == 14 && Mod10(std::string_view(digits).substr(0, 13)) == digits.back();
    if (itf14 && !endsWithCheck) {
        return Departing(std::move(c), Difference::ZxingItf14CheckDigit, Read("ITF", "]I1", digits));
    }
    return c;
}

struct ItfRow
{
    const char *name;
    const char *data;
    bool check;
    const char *digits;
    bool endsWithCheck;
    const char *source;
};

constexpr ItfRow ITF_ROWS[] = {
    {"12345 with check", "12345", true, "123457", true, "worked example: sum 33, check digit 7"},
    {"13 digits with check", "1234567890123", true, "12345678901231", true, "by hand: sum 109, check digit 1"},
    {"6 digits", "123456", false, "123456", false, "pairs 12 34 56"},
    {"even count with check", "123456", true, "123456", false, "the check digit is left unpaired"},
    {"odd count without check", "1234567", false, "123456", false, "the last digit is left unpaired"},
    {"14 digits", "12345678901231", false, "12345678901231", false, "seven pairs"},
};

TEST(Decode, Itf)
{
    constexpr std::uint32_t seed = 2501;
    peer::WindowDriver window;
    Tallies tallies("ITF");
    for (const ItfRow &row : ITF_ROWS) {
        Decode(window, ItfCase(Source(row.name, row.source), row.data, row.check, row.digits, row.endsWithCheck),
               tallies);
    }
    Decode(window,
           Departing(ItfCase("four digits", "1234", false, "1234", false), Difference::ZxingReaderMinimum, Decoded{}),
           tallies);

    SeededRandom random(seed);
    for (int i = 0; i < 160; ++i) {
        const int pairs = random.Between(3, MostThatFits(1 + i % MAGNIFICATIONS, ItfModules));
        switch (random.Below(4)) {
        case 0: {
            const std::string data = random.Text(DIGITS, 2 * pairs);
            Decode(window, ItfCase(SeedCase(seed, i), data, false, data, false), tallies);
            break;
        }
        case 1: {
            const std::string data = random.Text(DIGITS, 2 * pairs - 1);
            Decode(window, ItfCase(SeedCase(seed, i), data, true, data + Mod10(data), true), tallies);
            break;
        }
        case 2: {
            const std::string data = random.Text(DIGITS, 2 * pairs);
            Decode(window, ItfCase(SeedCase(seed, i), data, true, data, false), tallies);
            break;
        }
        default: {
            const std::string data = random.Text(DIGITS, 2 * pairs + 1);
            Decode(window, ItfCase(SeedCase(seed, i), data, false, data.substr(0, data.size() - 1), false), tallies);
            break;
        }
        }
    }
    tallies.Print();
}

} // namespace
