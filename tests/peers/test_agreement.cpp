// Our symbols against Zint's, an independent encoder, for the same data: bar by bar and space by space for the
// linear symbologies, bar position by bar position for the customer barcode, whose four states no reader here
// knows. Where our rules and Zint's conventions part, the comparison hands Zint the data our rules encode and names
// the entry of the known-difference list it relies on. Inputs are chosen rows and seeded random data; a failure
// names its row or its seed and case.
#include "known_differences.h"
#include "support/seeded_random.h"
#include "support/symbology_rules.h"
#include "support/zint_encoder.h"
#include "window_driver.h"

#include "barcode/barcode.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using peer::Difference;
using peer::ZintEncode;
using peer::ZintSymbol;
using namespace support;

constexpr std::string_view CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Run widths as digits, for messages.
std::string RunsText(const std::vector<int> &runs)
{
    std::string out;
    for (const int run : runs) {
        out += run < 10 ? static_cast<char>('0' + run) : '+';
    }
    return out;
}

// One comparison of our symbol with Zint's, and what it relied on.
struct Comparison
{
    std::string name;
    // Our element string.
    std::string ours;
    // Zint's symbol for the data our rules encode.
    ZintSymbol zint;
    std::vector<Difference> relied;
};

void Count(peer::Tally &tally, const Comparison &c, bool same, const std::string &detail)
{
    if (same) {
        tally.Agreed();
        for (const Difference difference : c.relied) {
            tally.Relied(difference);
        }
    } else if (tally.Disagreed()) {
        ADD_FAILURE() << c.name << ": " << detail;
    }
}

bool ZintMade(peer::Tally &tally, const Comparison &c)
{
    if (c.zint.Made()) {
        return true;
    }
    Count(tally, c, false, "Zint refused the data: " + c.zint.message);
    return false;
}

// Every bar and space the same number of modules wide.
void SameModules(peer::Tally &tally, const Comparison &c)
{
    if (!ZintMade(tally, c)) {
        return;
    }
    const std::vector<int> ours = peer::Runs(peer::LinearModules(c.ours));
    const std::vector<int> zint = peer::Runs(c.zint.rows.at(0));
    Count(tally, c, ours == zint, "bar and space widths\n  ours " + RunsText(ours) + "\n  Zint " + RunsText(zint));
}

// The same sequence of narrow and wide bars and spaces, our wide elements exactly 2 modules.
void SameNarrowWide(peer::Tally &tally, const Comparison &c)
{
    if (!ZintMade(tally, c)) {
        return;
    }
    const std::vector<int> ourRuns = peer::Runs(peer::LinearModules(c.ours));
    const bool twoToOne = c.ours.find_first_not_of("0123") == std::string::npos;
    const std::string ours = peer::NarrowWide(ourRuns);
    const std::string zint = peer::NarrowWide(peer::Runs(c.zint.rows.at(0)));
    Count(tally, c, twoToOne && !ours.empty() && ours == zint,
          "narrow and wide elements\n  ours " + ours + " (widths " + RunsText(ourRuns) + ")\n  Zint " + zint);
}

// ---- EAN-13 and EAN-8 ----

// Zint gets the body alone, or the body and its right check digit as typed, which Zint then verifies; anything
// else after the body is ignored by our rules and refused by Zint.
Comparison EanComparison(std::string name, const std::string &typed, int bodyLength)
{
    const std::string body = typed.substr(0, static_cast<std::size_t>(bodyLength));
    Comparison c{std::move(name), barcode::EncodeJan(typed), {}, {}};
    if (typed == body + Mod10(body)) {
        c.zint = ZintEncode(BARCODE_EANX_CHK, typed);
    } else {
        c.zint = ZintEncode(BARCODE_EANX, body);
        if (typed != body) {
            c.relied.push_back(Difference::ZintEanTypedCheckDigit);
        }
    }
    return c;
}

constexpr const char *EAN_ROWS[] = {
    "490123456789", "4901234567894", "4901234567890", "490123456789A", "012345678901",
    "4901234",      "49012347",      "49012340",      "4901234X",      "1234567",
};

void AgreeEan(int bodyLength, std::uint32_t seed, const char *label)
{
    peer::Tally tally(label, "compared");
    for (const char *typed : EAN_ROWS) {
        const bool ean13 = std::string_view(typed).size() > 8;
        if (ean13 == (bodyLength == 12)) {
            SameModules(tally, EanComparison(typed, typed, bodyLength));
        }
    }
    SeededRandom random(seed);
    for (int i = 0; i < 300; ++i) {
        const std::string body = random.Text(DIGITS, bodyLength);
        const std::string typed = body + TypedTail(random, Mod10(body), bodyLength == 12 ? 3 : 1);
        SameModules(tally, EanComparison(SeedCase(seed, i) + " \"" + typed + "\"", typed, bodyLength));
    }
    tally.Print();
}

TEST(Agreement, Ean13)
{
    AgreeEan(12, 1302, "agree EAN-13");
}

TEST(Agreement, Ean8)
{
    AgreeEan(7, 802, "agree EAN-8");
}

// ---- Code 39 ----

Comparison Code39Comparison(std::string name, const std::string &data, bool check)
{
    return {std::move(name), barcode::EncodeCode39(data, check), ZintEncode(BARCODE_CODE39, data, check ? 1 : 0), {}};
}

TEST(Agreement, Code39)
{
    constexpr std::uint32_t seed = 3902;
    peer::Tally tally("agree Code 39", "compared");
    SameModules(tally, Code39Comparison("CODE39 with check [worked example]", "CODE39", true));
    SameModules(tally, Code39Comparison("every data character", std::string(CODE39_DATA), true));
    SeededRandom random(seed);
    for (int i = 0; i < 300; ++i) {
        const std::string data = random.Text(CODE39_DATA, random.Between(1, 30));
        const bool check = random.Percent(50);
        SameModules(tally,
                    Code39Comparison(SeedCase(seed, i) + " \"" + data + "\"" + (check ? " check" : ""), data, check));
    }
    tally.Print();
}

// ---- Code 128 ----

// Characters by the code sets that hold them. Digits stand alone in text, so that no run of them is worth code
// set C.
constexpr std::string_view SHARED_NO_DIGITS = " !\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
constexpr std::string_view B_ONLY = "`abcdefghijklmnopqrstuvwxyz{|}~\x7F";

// The same data twice: as our escape language and as the raw bytes Zint takes.
struct Code128Data
{
    char start;
    std::string ours;
    std::string zint;
    // Zint's Code 128, or its subset B, which keeps to code sets A and B.
    int zintSymbology = BARCODE_CODE128;

    // One character of set A or B; the code set it is read in is the caller's business.
    void Character(char c)
    {
        zint += c;
        if (c == '<' || c == '>') {
            ours += std::string(2, c);
        } else if (c == '\x7F') {
            ours += "<DEL>";
        } else if (static_cast<unsigned char>(c) < 32) {
            ours += "<" + std::string(CONTROL_NAMES[static_cast<unsigned char>(c)]) + ">";
        } else {
            ours += c;
        }
    }

    void Pairs(SeededRandom &random, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string pair = random.Text(DIGITS, 2);
            ours += "<" + pair + ">";
            zint += pair;
        }
    }

    // Text of set A or B: characters from characters, with now and then a lone digit.
    void Text(SeededRandom &random, std::string_view characters, int count)
    {
        for (int i = 0; i < count; ++i) {
            const bool digit = i > 0 && random.Percent(15) && DIGITS.find(zint.back()) == std::string::npos;
            Character(digit ? random.From(DIGITS) : random.From(characters));
        }
    }
};

char Control(SeededRandom &random)
{
    return static_cast<char>(random.Below(32));
}

// Printable ASCII in set B, against Zint's subset B.
Code128Data SetBText(SeededRandom &random)
{
    Code128Data d{'B', "", "", BARCODE_CODE128B};
    for (int n = random.Between(1, 30); n > 0; --n) {
        d.Character(static_cast<char>(random.Between(32, 126)));
    }
    return d;
}

// Digit pairs in set C.
Code128Data SetCPairs(SeededRandom &random)
{
    Code128Data d{'C', "", ""};
    d.Pairs(random, random.Between(1, 15));
    return d;
}

// Set A text with control characters: the first is a control character, and no lower case follows.
Code128Data SetAText(SeededRandom &random)
{
    Code128Data d{'A', "", ""};
    d.Character(Control(random));
    for (int n = random.Between(0, 25); n > 0; --n) {
        if (random.Percent(30)) {
            d.Character(Control(random));
        } else {
            d.Text(random, SHARED_NO_DIGITS, 1);
        }
    }
    return d;
}

// One character of the other set under SHIFT, always with a character only the current set holds before and
// after it, so that changing code set would cost more.
Code128Data Shifted(SeededRandom &random)
{
    const bool fromA = random.Percent(50);
    Code128Data d{fromA ? 'A' : 'B', "", ""};
    const auto own = [&] {
        if (fromA) {
            d.Character(Control(random));
        } else {
            d.Character(random.From(B_ONLY));
        }
    };
    own();
    for (int n = random.Between(1, 4); n > 0; --n) {
        d.Text(random, fromA ? SHARED_NO_DIGITS : B_ONLY, random.Between(0, 3));
        d.ours += "<SHIFT>";
        if (fromA) {
            d.Character(random.From(B_ONLY));
        } else {
            d.Character(Control(random));
        }
        own();
    }
    return d;
}

// Runs of digit pairs in code set C between text of set A or B: a run inside the data is 3 or more pairs, one at
// the end 2 or more, so that set C saves symbol characters.
Code128Data Runs(SeededRandom &random)
{
    const bool textA = random.Percent(50);
    const bool digitsFirst = random.Percent(30);
    Code128Data d{digitsFirst ? 'C' : (textA ? 'A' : 'B'), "", ""};
    const auto text = [&] {
        if (textA) {
            d.Character(Control(random));
            d.Text(random, SHARED_NO_DIGITS, random.Between(0, 4));
        } else {
            d.Character(random.From(B_ONLY));
            d.Text(random, B_ONLY, random.Between(0, 4));
        }
    };
    if (digitsFirst) {
        d.Pairs(random, random.Between(2, 5));
        d.ours += textA ? "<CODEA>" : "<CODEB>";
    }
    text();
    for (int n = random.Between(1, 3); n > 0; --n) {
        const bool last = n == 1 && random.Percent(40);
        d.ours += "<CODEC>";
        d.Pairs(random, random.Between(last ? 2 : 3, 6));
        if (!last) {
            d.ours += textA ? "<CODEA>" : "<CODEB>";
            text();
        }
    }
    return d;
}

Comparison Code128Comparison(std::string name, const Code128Data &d)
{
    return {std::move(name) + ", start " + d.start + " \"" + d.ours + "\"", barcode::EncodeCode128(d.ours, d.start),
            ZintEncode(d.zintSymbology, d.zint), std::vector{Difference::ZintCode128CodeSets}};
}

// GS1 data: FNC1 and digit pairs, the first pair taken as the application identifier.
Comparison Gs1Comparison(std::string name, SeededRandom &random)
{
    Code128Data d{'C', "<FNC1>", ""};
    d.Pairs(random, random.Between(1, 12));
    const std::string zint = "[" + d.zint.substr(0, 2) + "]" + d.zint.substr(2);
    return {std::move(name) + ", start C \"" + d.ours + "\"", barcode::EncodeCode128(d.ours, 'C'),
            ZintEncode(BARCODE_GS1_128, zint, 0, GS1_MODE | GS1NOCHECK_MODE),
            std::vector{Difference::ZintCode128CodeSets}};
}

TEST(Agreement, Code128)
{
    constexpr std::uint32_t seed = 12802;
    peer::Tally tally("agree Code 128", "compared");
    SameModules(tally, Code128Comparison("Code 128 [worked example]", {'B', "Code 128", "Code 128"}));
    SameModules(tally, Code128Comparison("<12><34> [worked example]", {'C', "<12><34>", "1234"}));
    SeededRandom random(seed);
    for (int i = 0; i < 360; ++i) {
        const std::string name = SeedCase(seed, i);
        switch (i % 6) {
        case 0:
            SameModules(tally, Code128Comparison(name, SetBText(random)));
            break;
        case 1:
            SameModules(tally, Code128Comparison(name, SetCPairs(random)));
            break;
        case 2:
            SameModules(tally, Gs1Comparison(name, random));
            break;
        case 3:
            SameModules(tally, Code128Comparison(name, SetAText(random)));
            break;
        case 4:
            SameModules(tally, Code128Comparison(name, Shifted(random)));
            break;
        default:
            SameModules(tally, Code128Comparison(name, Runs(random)));
            break;
        }
    }
    tally.Print();
}

// ---- NW-7 ----

// Zint takes start and stop as part of its data; our check character goes in as data, Zint's own check turned
// off, because Zint sums start and stop too.
Comparison Nw7Comparison(std::string name, const std::string &data, char start, char stop, bool check)
{
    const std::string zint = start + data + (check ? std::string(1, Nw7Check(data)) : "") + stop;
    Comparison c{std::move(name) + " \"" + zint + "\"",
                 barcode::EncodeNw7(data, start, stop, check),
                 ZintEncode(BARCODE_CODABAR, zint),
                 {}};
    if (check) {
        c.relied.push_back(Difference::ZintNw7CheckSum);
    }
    return c;
}

TEST(Agreement, Nw7)
{
    constexpr std::uint32_t seed = 702;
    peer::Tally tally("agree NW-7", "compared");
    SameModules(tally, Nw7Comparison("worked example", "123", 'A', 'B', true));
    SameModules(tally, Nw7Comparison("every data character", std::string(NW7_DATA), 'C', 'D', true));
    SeededRandom random(seed);
    for (int i = 0; i < 300; ++i) {
        const std::string data = random.Text(NW7_DATA, random.Between(1, 30));
        const char start = random.From(NW7_START_STOP);
        const char stop = random.From(NW7_START_STOP);
        SameModules(tally, Nw7Comparison(SeedCase(seed, i), data, start, stop, random.Percent(50)));
    }
    tally.Print();
}

// ---- ITF ----

// Zint computes the check digit itself when every digit is paired; otherwise it gets the digits we pair.
Comparison ItfComparison(std::string name, const std::string &data, bool check)
{
    const std::size_t count = data.size() + (check ? 1 : 0);
    Comparison c{std::move(name) + " \"" + data + "\"" + (check ? " check" : ""),
                 barcode::EncodeItf(data, check),
                 {},
                 {Difference::ZintItfWideElements}};
    if (count % 2 == 0) {
        c.zint = ZintEncode(BARCODE_C25INTER, data, check ? 1 : 0);
    } else {
        c.zint = ZintEncode(BARCODE_C25INTER, data.substr(0, check ? data.size() : data.size() - 1));
        c.relied.push_back(Difference::ZintItfOddDigitCount);
    }
    return c;
}

TEST(Agreement, Itf)
{
    constexpr std::uint32_t seed = 2502;
    peer::Tally tally("agree ITF", "compared");
    SameNarrowWide(tally, ItfComparison("worked example", "12345", true));
    SameNarrowWide(tally, ItfComparison("even count with check", "1234", true));
    SameNarrowWide(tally, ItfComparison("odd count without check", "123", false));
    SeededRandom random(seed);
    for (int i = 0; i < 300; ++i) {
        const bool check = random.Percent(50);
        // At least one pair is encoded: Zint refuses to encode no digits.
        const std::string data = random.Text(DIGITS, random.Between(check ? 1 : 2, 40));
        SameNarrowWide(tally, ItfComparison(SeedCase(seed, i), data, check));
    }
    tally.Print();
}

// ---- Customer barcode ----

// The window appends blanks up to 21 bytes before the encoder sees the data.
std::string WindowPadded(std::string data)
{
    if (data.size() < 21) {
        data.append(21 - data.size(), ' ');
    }
    return data;
}

// Data for the customer barcode and the part of it Zint is given: what our rules encode.
struct CustomerData
{
    std::string data;
    std::string zint;
    std::vector<Difference> relied;
};

// Digits, hyphens and capital letters filling up to 20 positions; a capital letter that arrives with one position
// left (CC4 under our rules), and bytes after the 20th position, go to our encoder only.
CustomerData RandomCustomer(SeededRandom &random)
{
    CustomerData d;
    const int target = random.Percent(40) ? random.Between(18, 20) : random.Between(1, 20);
    int count = 0;
    while (count < target) {
        const int kind = random.Below(10);
        if (kind < 4 && count <= 18) {
            d.data += random.From(CAPITALS);
            count += 2;
        } else {
            d.data += kind < 5 ? '-' : random.From(DIGITS);
            ++count;
        }
    }
    d.zint = d.data;
    if (count == 19 && random.Percent(60)) {
        d.data += random.From(CAPITALS);
        d.relied.push_back(Difference::ZintCustomerLetterAtLastPosition);
        ++count;
    }
    if (count == 20 && random.Percent(25)) {
        d.data += random.Text("0123456789-ABCXYZ", random.Between(1, 3));
        d.relied.push_back(Difference::ZintCustomerPastLastPosition);
    }
    return d;
}

// The four-state positions the picture shows at magnification m, position 1 onward (position 0 lies left of the
// picture): each position's thirds read as mask bits 4, 2 and 1. A third that is not one colour throughout, or a
// dark pixel below the bars, gives "?".
std::string PictureMasks(const QImage &picture, int m, int positions)
{
    std::string masks;
    for (int i = 1; i < positions; ++i) {
        int mask = 0;
        for (int third = 0; third < 3; ++third) {
            int dark = 0;
            int pixels = 0;
            for (int x = (i - 1) * m; x < i * m && x < picture.width(); ++x) {
                for (int y = 2 * m * third; y < 2 * m * (third + 1); ++y) {
                    dark += qGray(picture.pixel(x, y)) < 128;
                    ++pixels;
                }
            }
            if (dark != 0 && dark != pixels) {
                return masks + '?';
            }
            mask |= dark != 0 ? 4 >> third : 0;
        }
        masks += static_cast<char>('0' + mask);
    }
    for (int y = 6 * m; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                return masks + '?';
            }
        }
    }
    return masks;
}

// The customer barcode is 138 positions: two gaps, the 133 bar positions Zint's grid holds (bars and the gaps
// between them), and three gaps after the stop.
constexpr std::size_t CUSTOMER_POSITIONS = 138;

void AgreeCustomer(peer::Tally &elements, peer::Tally &pictures, peer::WindowDriver &window, const std::string &name,
                   const CustomerData &d, int m)
{
    const Comparison c{name + " \"" + d.data + "\"", barcode::EncodeCustomer(WindowPadded(d.data)),
                       ZintEncode(BARCODE_JAPANPOST, d.zint), d.relied};
    if (!ZintMade(elements, c)) {
        return;
    }
    const std::string zint = "00" + peer::FourStateMasks(c.zint.rows) + "000";
    Count(elements, c, c.ours == zint, "bar positions\n  ours " + c.ours + "\n  Zint " + zint);

    peer::Request request;
    request.symbology = programs::Symbology::Customer;
    request.data = d.data;
    const std::string shown = PictureMasks(window.Draw(request, m), m, static_cast<int>(CUSTOMER_POSITIONS));
    const Comparison p{c.name + ", picture at x" + std::to_string(m), shown, c.zint, c.relied};
    Count(pictures, p, zint.size() == CUSTOMER_POSITIONS && shown == zint.substr(1),
          "bar positions 1 to 137\n  picture " + shown + "\n  Zint    " + zint.substr(1));
}

struct CustomerRow
{
    const char *data;
    const char *zint;
    std::vector<Difference> relied;
};

const CustomerRow CUSTOMER_ROWS[] = {
    {"1234567", "1234567", {}},
    {"Z", "Z", {}},
    {"00000000000000000000", "00000000000000000000", {}},
    {"99999999999999999999", "99999999999999999999", {}},
    {"123456789012345678A", "123456789012345678A", {}},
    {"1234567890123456789A", "1234567890123456789", {Difference::ZintCustomerLetterAtLastPosition}},
    {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJ", {Difference::ZintCustomerPastLastPosition}},
    {"123-4567-89-AB-CD", "123-4567-89-AB-C", {Difference::ZintCustomerLetterAtLastPosition}},
    {"1-2-3-ABC", "1-2-3-ABC", {}},
};

TEST(Agreement, Customer)
{
    constexpr std::uint32_t seed = 1901;
    peer::WindowDriver window;
    peer::Tally elements("agree customer barcode", "compared");
    peer::Tally pictures("agree customer barcode pictures", "compared");
    int index = 0;
    for (const CustomerRow &row : CUSTOMER_ROWS) {
        const CustomerData d{row.data, row.zint, row.relied};
        AgreeCustomer(elements, pictures, window, "row", d, 1 + index++ % 4);
    }
    SeededRandom random(seed);
    for (int i = 0; i < 400; ++i) {
        AgreeCustomer(elements, pictures, window, SeedCase(seed, i), RandomCustomer(random), 1 + i % 4);
    }
    elements.Print();
    pictures.Print();
}

// The known differences that describe Zint still describe it: each claim about Zint made in the list, checked.
TEST(Agreement, ZintConventionsAreAsListed)
{
    // zint-itf-wide-elements: wide elements 3 modules.
    const std::vector<int> itf = peer::Runs(ZintEncode(BARCODE_C25INTER, "12").rows.at(0));
    EXPECT_EQ(RunsText(itf), "11113113111133311") << "Zint's ITF of 12";
    // zint-empty-data.
    EXPECT_FALSE(ZintEncode(BARCODE_CODE39, "").Made());
    EXPECT_FALSE(ZintEncode(BARCODE_JAPANPOST, "").Made());
    // zint-ean-typed-check-digit.
    EXPECT_EQ(ZintEncode(BARCODE_EANX_CHK, "4901234567890").status, ZINT_ERROR_INVALID_CHECK);
    EXPECT_EQ(ZintEncode(BARCODE_EANX_CHK, "49012340").status, ZINT_ERROR_INVALID_CHECK);
    EXPECT_FALSE(ZintEncode(BARCODE_EANX, "490123456789A").Made());
    // zint-code128-code-sets: Zint starts "AB" in set B, where our data may start it in set A.
    EXPECT_NE(peer::Runs(ZintEncode(BARCODE_CODE128, "AB").rows.at(0)),
              peer::Runs(peer::LinearModules(barcode::EncodeCode128("AB", 'A'))));
    // zint-nw7-check-sum: Zint's check character for A123B is not "-".
    EXPECT_NE(ZintEncode(BARCODE_CODABAR, "A123B", 1).rows, ZintEncode(BARCODE_CODABAR, "A123-B").rows);
    // zint-itf-odd-digit-count: a leading zero.
    EXPECT_EQ(ZintEncode(BARCODE_C25INTER, "123").rows, ZintEncode(BARCODE_C25INTER, "0123").rows);
    // zint-customer-letter-at-last-position and zint-customer-past-last-position.
    EXPECT_FALSE(ZintEncode(BARCODE_JAPANPOST, "1234567890123456789A").Made());
    EXPECT_FALSE(ZintEncode(BARCODE_JAPANPOST, "123456789012345678901").Made());
    EXPECT_FALSE(ZintEncode(BARCODE_JAPANPOST, "ABCDEFGHIJK").Made());
}

} // namespace
