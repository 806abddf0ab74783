// The content rules of the GS1 Barcode Syntax Dictionary, one function each. A part reaches its rules only once
// its length and character set are known to be right, so the rules read digits and letters without checking them
// again. Every rule the dictionary names is checked here, and each agrees with GS1's own syntax engine
// (github.com/gs1/gs1-syntax-engine, Apache-2.0), whose rules these are written from.
//
// One rule is checked as far as it can be without data from outside the dictionary: gcppos1 and gcppos2, where a
// GS1 Company Prefix starts. A prefix is at least four characters and its first four are digits, and so much is
// checked. Whether the prefix is allocated, and how long it is, would need GS1's prefix length table, published
// apart from the dictionary and changed every day, and a lookup in it; GS1's engine leaves that lookup to its
// caller in the same way.
//
// The code lists are those of GS1's syntax engine as of its commit of 27 January 2026 (release 2026-01-27 of the
// dictionary): ISO 3166-1 numeric and alpha-2 country codes, ISO 4217 currency codes, and the package type codes of
// UN/ECE Recommendation 21 with GS1's additions.
#include "gs1/Linters.h"

#include "barcode/barcode.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace barcode::gs1 {
namespace {

// GS1's 82 characters in the order that gives each its value in a check character pair.
constexpr std::string_view CSET82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
static_assert(CSET82.size() == 82);
// The 32 characters a check character pair is written in, each standing for its place: no 0, 1, I or O.
constexpr std::string_view CSET32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
static_assert(CSET32.size() == 32);
// Weights of the characters before the pair, the nearest one first.
constexpr std::array<int, 23> PRIMES = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                        41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
constexpr int PAIR_MODULUS = 1021;

// ISO 3166-1 numeric country codes, ascending, each between spaces.
constexpr std::string_view COUNTRIES_NUMERIC =
    " 004 008 010 012 016 020 024 028 031 032 036 040 044 048 050 051 052 056 060 064 068 070 072 074 076 "
    "084 086 090 092 096 100 104 108 112 116 120 124 132 136 140 144 148 152 156 158 162 166 170 174 175 "
    "178 180 184 188 191 192 196 203 204 208 212 214 218 222 226 231 232 233 234 238 239 242 246 248 250 "
    "254 258 260 262 266 268 270 275 276 288 292 296 300 304 308 312 316 320 324 328 332 334 336 340 344 "
    "348 352 356 360 364 368 372 376 380 384 388 392 398 400 404 408 410 414 417 418 422 426 428 430 434 "
    "438 440 442 446 450 454 458 462 466 470 474 478 480 484 492 496 498 499 500 504 508 512 516 520 524 "
    "528 531 533 534 535 540 548 554 558 562 566 570 574 578 580 581 583 584 585 586 591 598 600 604 608 "
    "612 616 620 624 626 630 634 638 642 643 646 652 654 659 660 662 663 666 670 674 678 682 686 688 690 "
    "694 702 703 704 705 706 710 716 724 728 729 732 740 744 748 752 756 760 762 764 768 772 776 780 784 "
    "788 792 795 796 798 800 804 807 818 826 831 832 833 834 840 850 854 858 860 862 876 882 887 894 ";

// ISO 3166-1 alpha-2 country codes, the same 249 countries.
constexpr std::string_view COUNTRIES_ALPHA2 =
    " AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT "
    "BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH "
    "ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT "
    "HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS "
    "LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI "
    "NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG "
    "SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG "
    "UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW ";

// ISO 4217 numeric currency codes, ascending, fund and precious-metal codes and 999 (no currency) among them. Codes
// withdrawn since are gone: 191 (the Croatian kuna), 694 (the old leone), 931 (the convertible peso), 932 (the
// Zimbabwe dollar of 2009).
constexpr std::string_view CURRENCIES =
    " 008 012 032 036 044 048 050 051 052 060 064 068 072 084 090 096 104 108 116 124 132 136 144 152 "
    "156 170 174 188 192 203 208 214 222 230 232 238 242 262 270 292 320 324 328 332 340 344 348 352 356 "
    "360 364 368 376 388 392 396 398 400 404 408 410 414 417 418 422 426 430 434 446 454 458 462 480 484 "
    "496 498 504 512 516 524 532 533 548 554 558 566 578 586 590 598 600 604 608 634 643 646 654 682 690 "
    "702 704 706 710 728 748 752 756 760 764 776 780 784 788 800 807 818 826 834 840 858 860 882 886 901 "
    "924 925 926 927 928 929 930 933 934 936 938 940 941 943 944 946 947 948 949 950 951 952 953 955 956 "
    "957 958 959 960 961 962 963 964 965 967 968 969 970 971 972 973 975 976 977 978 979 980 981 984 985 "
    "986 990 994 997 999 ";

// Package type codes, UN/ECE Recommendation 21 with GS1's additions such as the "E" and "P" ends of the three-letter
// codes, ascending.
constexpr std::string_view PACKAGE_TYPES =
    " 1A 1B 1D 1F 1G 1W 200 201 202 203 204 205 206 210 211 212 2C 3A 3H 43 44 4A 4B 4C 4D 4F 4G 4H 5H "
    "5L 5M 6H 6P 7A 7B 8 8A 8B 8C 9 AA AB AC AD AF AG AH AI AJ AL AM AP APE AT AV B4 BB BC BD BE BF BG "
    "BGE BH BI BJ BK BL BM BME BN BO BP BQ BR BRI BS BT BU BV BW BX BY BZ CA CB CBL CC CCE CD CE CF CG "
    "CH CI CJ CK CL CM CN CO CP CQ CR CS CT CU CV CW CX CY CZ DA DB DC DG DH DI DJ DK DL DM DN DP DPE DR "
    "DS DT DU DV DW DX DY E1 E2 E3 EC ED EE EF EG EH EI EN FB FC FD FE FI FL FO FOB FP FPE FR FT FW FX "
    "GB GI GL GR GU GY GZ HA HB HC HG HN HR IA IB IC ID IE IF IG IH IK IL IN IZ JB JC JG JR JT JY KG KI "
    "LAB LE LG LT LU LV LZ MA MB MC ME MPE MR MS MT MW MX NA NE NF NG NS NT NU NV OA OB OC OD OE OF OK "
    "OPE OT OU P2 PA PAE PB PC PD PE PF PG PH PI PJ PK PL PLP PN PO POP PP PPE PR PT PU PUE PV PX PY PZ "
    "QA QB QC QD QF QG QH QJ QK QL QM QN QP QQ QR QS RB1 RB2 RB3 RCB RD RG RJ RK RL RO RT RZ S1 SA SB SC "
    "SD SE SEC SH SI SK SL SM SO SP SS ST STL SU SV SW SX SY SZ T1 TB TC TD TE TEV TG THE TI TK TL TN TO "
    "TR TRE TS TT TTE TU TV TW TWE TY TZ UC UN UUE VA VG VI VK VL VN VO VP VQ VR VS VY WA WB WC WD WF WG "
    "WH WJ WK WL WM WN WP WQ WR WRP WS WT WU WV WW WX WY WZ X11 X12 X15 X16 X17 X18 X19 X20 X3 XA XB XC "
    "XD XF XG XH XJ XK YA YB YC YD YF YG YH YJ YK YL YM YN YP YQ YR YS YT YV YW YX YY YZ ZA ZB ZC ZD ZF "
    "ZG ZH ZJ ZK ZL ZM ZN ZP ZQ ZR ZS ZT ZU ZV ZW ZX ZY ZZ ";

// Whether code stands in list between spaces: a code of one list may end another ("PE" in "APE").
bool IsListed(std::string_view list, std::string_view code)
{
    return !code.empty() && list.find(" " + std::string(code) + " ") != std::string_view::npos;
}

// The number the digits of part write from at, count of them.
std::int64_t Number(std::string_view part, std::size_t at, std::size_t count)
{
    std::int64_t value = 0;
    for (const char c : part.substr(at, count)) {
        value = value * 10 + (c - '0');
    }
    return value;
}

int TwoDigits(std::string_view part, std::size_t at)
{
    if (at + 2 <= part.size()) {
        return (part[at] - '0') * 10 + (part[at + 1] - '0');
    }
    return static_cast<int>(Number(part, at, 2));
}

std::string Padded(int value)
{
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
}

// Whether the eight bytes of word are all digits: each, less '0' by its bits, is 0 to 9.
bool AllDigits(std::uint64_t word)
{
    const std::uint64_t low = word ^ 0x3030303030303030;
    return ((low & 0xF0F0F0F0F0F0F0F0) | ((low + 0x0606060606060606) & 0x1010101010101010)) == 0;
}

// The modulo-10 check value of digits, weights 3 and 1 from the right, as Mod10CheckValue gives it; Mod10CheckValue
// itself for anything but digits, which it refuses as it does. On a little-endian machine eight digits are weighed
// at once: their values times the weights, summed in the top byte of one product, none of whose bytes can carry
// (eight digits times 3 make 216 at most).
int CheckValue(std::string_view digits)
{
    unsigned sum = 0;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The eight digits from at, those before skip left out: their values times the weights, 3 on the digits an
        // odd number of places from the end, the first byte weighed by the top byte of the weights.
        const auto weighed = [&](std::size_t at, std::size_t skip) {
            std::uint64_t word = 0;
            std::memcpy(&word, digits.data() + at, 8);
            if (!AllDigits(word)) {
                return -1;
            }
            const std::uint64_t weights = (digits.size() - at) % 2 == 1 ? 0x0301030103010301 : 0x0103010301030103;
            const std::uint64_t values = (word - 0x3030303030303030) & (~std::uint64_t{0} << (8 * skip));
            return static_cast<int>((values * weights) >> 56);
        };
        if (digits.size() >= 8) {
            for (; i + 8 <= digits.size(); i += 8) {
                const int weight = weighed(i, 0);
                if (weight < 0) {
                    return Mod10CheckValue(digits);
                }
                sum += static_cast<unsigned>(weight);
            }
            // The last digits, in the eight that end the text.
            if (i < digits.size()) {
                const std::size_t at = digits.size() - 8;
                const int weight = weighed(at, i - at);
                if (weight < 0) {
                    return Mod10CheckValue(digits);
                }
                sum += static_cast<unsigned>(weight);
                i = digits.size();
            }
        }
    }
    for (; i < digits.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(digits[i]) - unsigned{'0'};
        if (digit > 9) {
            return Mod10CheckValue(digits);
        }
        sum += (digits.size() - i) % 2 == 1 ? 3 * digit : digit;
    }
    return static_cast<int>((10 - sum % 10) % 10);
}

std::string Csum(std::string_view part)
{
    const int expected = CheckValue(part.substr(0, part.size() - 1));
    const int given = part.back() - '0';
    if (given == expected) {
        return {};
    }
    return "check digit " + std::to_string(given) + ", should be " + std::to_string(expected);
}

// The pair is the weighted sum's quotient and remainder by 32, so a changed character or two swapped ones change it.
std::string Csumalpha(std::string_view part)
{
    if (part.size() < 3) {
        return "too short for a character and a check character pair";
    }
    const std::string_view body = part.substr(0, part.size() - 2);
    if (body.size() > PRIMES.size()) {
        return "too long for a check character pair";
    }
    int sum = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        sum += static_cast<int>(CSET82.find(body[body.size() - 1 - i])) * PRIMES[i];
    }
    sum %= PAIR_MODULUS;
    const std::string expected{CSET32[sum / 32], CSET32[sum % 32]};
    const std::string_view given = part.substr(body.size());
    return given == expected ? "" : "check characters " + std::string(given) + ", should be " + expected;
}

std::string Hasnondigit(std::string_view part)
{
    return part.find_first_not_of("0123456789") == std::string_view::npos ? "digits only, a letter or sign needed" : "";
}

std::string Hour(std::string_view part, std::size_t at)
{
    const int hour = TwoDigits(part, at);
    return hour <= 23 ? "" : "hour " + Padded(hour);
}

// Minutes and seconds alike run to 59.
std::string Sixty(std::string_view part, std::size_t at, std::string_view unit)
{
    const int value = TwoDigits(part, at);
    return value <= 59 ? "" : std::string(unit) + " " + Padded(value);
}

std::string Hhmi(std::string_view part)
{
    const std::string hour = Hour(part, 0);
    return !hour.empty() ? hour : Sixty(part, 2, "minute");
}

std::string Hyphen(std::string_view part)
{
    return part.find_first_not_of('-') == std::string_view::npos ? "" : "'" + std::string(part) + "', should be '-'";
}

// A country's two capital letters of ISO 3166, two check digits, then capital letters and digits, 11 to 34 in all
// (the shortest account number in use has 15); the whole a remainder of 1 by 97 once the first four characters are
// moved to the end and every letter is read as 10 to 35. Kosovo's accounts, which start XK, are refused with every
// other code that ISO 3166 has not assigned.
std::string Iban(std::string_view part)
{
    constexpr std::size_t SHORTEST = 11;
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (part.size() >= 2 && !IsListed(COUNTRIES_ALPHA2, part.substr(0, 2))) {
        return "no country has code " + std::string(part.substr(0, 2));
    }
    if (part.size() < SHORTEST) {
        return "length " + std::to_string(part.size()) + ", an account number has at least " + std::to_string(SHORTEST);
    }
    for (std::size_t i = 2; i < part.size(); ++i) {
        if (!isCapital(part[i]) && !isDigit(part[i])) {
            return "character " + std::to_string(i + 1) + " is not a capital letter or digit";
        }
    }
    const auto remainder = [&](std::string_view checkCharacters) {
        const std::string moved =
            std::string(part.substr(4)) + std::string(part.substr(0, 2)) + std::string(checkCharacters);
        int value = 0;
        for (const char c : moved) {
            const int digits = isDigit(c) ? c - '0' : c - 'A' + 10;
            value = (value * (digits < 10 ? 10 : 100) + digits) % 97;
        }
        return value;
    };
    if (remainder(part.substr(2, 2)) == 1) {
        return "";
    }
    // The remainder with check digits 00 gives the check digits that make it 1.
    return "check digits " + std::string(part.substr(2, 2)) + ", should be " + Padded(98 - remainder("00"));
}

std::string Importeridx(std::string_view part)
{
    const char c = part.front();
    const bool allowed =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    return allowed ? "" : "importer index '" + std::string(part) + "' is not a letter, digit, '-' or '_'";
}

std::string Country(std::string_view part)
{
    return IsListed(COUNTRIES_NUMERIC, part) ? "" : "no country has code " + std::string(part);
}

std::string Iso4217(std::string_view part)
{
    return IsListed(CURRENCIES, part) ? "" : "no currency has code " + std::string(part);
}

// "sex 3, should be 0, 1, 2 or 9".
std::string OneOf(std::string_view part, std::string_view allowed, std::string_view what)
{
    if (allowed.find(part.front()) != std::string_view::npos) {
        return "";
    }
    std::string choices(1, allowed.front());
    for (std::size_t i = 1; i < allowed.size(); ++i) {
        choices += (i + 1 < allowed.size() ? ", " : " or ") + std::string(1, allowed[i]);
    }
    return std::string(what) + " " + std::string(part) + ", should be " + choices;
}

// Degrees times 10 000 000, counted from -90 (latitude) or -180 (longitude).
std::string Degrees(std::string_view part, std::int64_t most, std::string_view what)
{
    return Number(part, 0, part.size()) <= most ? "" : std::string(what) + " above " + std::to_string(most);
}

// Codes 01 to 10 name the media; 80 to 99 are left to each company.
std::string Mediatype(std::string_view part)
{
    const int code = TwoDigits(part, 0);
    return (code >= 1 && code <= 10) || code >= 80 ? "" : "media type " + std::string(part) + " is not assigned";
}

std::string Nonzero(std::string_view part)
{
    return part.find_first_not_of('0') == std::string_view::npos ? "all zeros" : "";
}

// A lone zero is refused with the rest: the number it stands for counts from 1.
std::string Nozeroprefix(std::string_view part)
{
    return part.front() == '0' ? (part.size() > 1 ? "leading zero" : "a lone zero") : "";
}

// "%" starts an escape of two hexadecimal digits.
std::string Pcenc(std::string_view part)
{
    constexpr std::string_view HEX = "0123456789ABCDEFabcdef";
    for (std::size_t i = part.find('%'); i != std::string_view::npos; i = part.find('%', i + 3)) {
        if (i + 2 >= part.size() || HEX.find(part[i + 1]) == std::string_view::npos ||
            HEX.find(part[i + 2]) == std::string_view::npos) {
            return "'%' at character " + std::to_string(i + 1) + " is not followed by two hexadecimal digits";
        }
    }
    return "";
}

// Piece and total, two digits each: piece 1 to total.
std::string Pieceoftotal(std::string_view part)
{
    const int piece = TwoDigits(part, 0);
    const int total = TwoDigits(part, 2);
    if (piece == 0 || total == 0) {
        return piece == 0 ? "piece 00" : "total 00";
    }
    return piece <= total ? "" : "piece " + Padded(piece) + " of " + Padded(total);
}

// "2/3": the second of three, each a digit 1 to 9.
std::string Posinseqslash(std::string_view part)
{
    const bool written =
        part.size() == 3 && part[0] >= '1' && part[0] <= '9' && part[1] == '/' && part[2] >= '1' && part[2] <= '9';
    if (!written) {
        return "'" + std::string(part) + "' is not a position and count such as 1/2";
    }
    return part[0] <= part[2] ? "" : "position " + std::string(1, part[0]) + " of " + std::string(1, part[2]);
}

// The shortest GS1 Company Prefix there is, all digits.
constexpr std::size_t SHORTEST_PREFIX = 4;

// A GS1 Company Prefix from character from of the part on: at least four characters, the first four digits. No
// prefix is looked up (see the head of this file).
std::string CompanyPrefix(std::string_view part, std::size_t from)
{
    if (part.size() < from + SHORTEST_PREFIX) {
        return "too short for a GS1 Company Prefix from character " + std::to_string(from + 1) +
               ", which has at least " + std::to_string(SHORTEST_PREFIX) + " digits";
    }
    std::size_t notDigit = from;
    while (notDigit < from + SHORTEST_PREFIX && part[notDigit] >= '0' && part[notDigit] <= '9') {
        ++notDigit;
    }
    if (notDigit == from + SHORTEST_PREFIX) {
        return {};
    }
    return "character " + std::to_string(notDigit + 1) + " is not a digit, as the first " +
           std::to_string(SHORTEST_PREFIX) + " of a GS1 Company Prefix are";
}

bool IsLeapYear(std::int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Month and day from at; a day of 00 stands for a whole month where dayZero allows it.
std::string MonthAndDay(std::string_view part, std::size_t at, bool leapYear, bool dayZero)
{
    constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = TwoDigits(part, at);
    if (month < 1 || month > 12) {
        return "month " + Padded(month);
    }
    const int day = TwoDigits(part, at + 2);
    const int days = DAYS[static_cast<std::size_t>(month - 1)] + (month == 2 && leapYear ? 1 : 0);
    if (day == 0 && !dayZero) {
        return "day 00";
    }
    if (day > 31) {
        return "day " + Padded(day);
    }
    if (day <= days) {
        return {};
    }
    return "day " + Padded(day) + " of month " + Padded(month);
}

// A two-digit year lies within fifty years of today, so every year it can stand for until 2100 is a leap year when
// it divides by 4, 00 (2000) included.
std::string Yymmdd(std::string_view part, bool dayZero)
{
    return MonthAndDay(part, 2, TwoDigits(part, 0) % 4 == 0, dayZero);
}

std::string Yyyymmdd(std::string_view part)
{
    return MonthAndDay(part, 4, IsLeapYear(Number(part, 0, 4)), false);
}

// North American coupon codes, (8110) and (8112): digits only, read as fields one after another, many of them
// led by a digit that gives their length ("length digit"). A Coupon reads them in order and keeps the first fault.
class Coupon
{
public:
    explicit Coupon(std::string_view data) : data_(data)
    {
        const std::size_t notDigit = data.find_first_not_of("0123456789");
        if (notDigit != std::string_view::npos) {
            broken_ = "character " + std::to_string(notDigit + 1) + " is not a digit";
        }
    }

    // Whether the next digit is marker, which opens an optional field; taken when it is.
    bool Marks(char marker)
    {
        if (!broken_.empty() || at_ >= data_.size() || data_[at_] != marker) {
            return false;
        }
        ++at_;
        return true;
    }

    // One digit of field, among choices; the digit itself, or 0 once something is broken.
    char Digit(std::string_view field, std::string_view choices)
    {
        if (!broken_.empty()) {
            return 0;
        }
        if (at_ >= data_.size()) {
            broken_ = "coupon ends before its " + std::string(field);
        } else if (choices.find(data_[at_]) == std::string_view::npos) {
            broken_ = "coupon's " + std::string(field) + " " + data_[at_] + " at character " + std::to_string(at_ + 1) +
                      ", should be one of " + std::string(choices);
        } else {
            return data_[at_++];
        }
        return 0;
    }

    // The next count digits, those of field.
    std::string_view Field(std::string_view field, std::size_t count)
    {
        if (!broken_.empty()) {
            return {};
        }
        if (data_.size() - at_ < count) {
            broken_ = "coupon's " + std::string(field) + " needs " + std::to_string(count) + " digits from character " +
                      std::to_string(at_ + 1);
            return {};
        }
        at_ += count;
        return data_.substr(at_ - count, count);
    }

    // A field led by its length digit among choices, whose length is that digit plus extra; a length digit of 9
    // where noneNine is set stands for no field.
    std::string_view Sized(std::string_view field, std::string_view choices, std::size_t extra, bool noneNine = false)
    {
        const char length = Digit(std::string(field) + " length digit", choices);
        if (length == 0 || (noneNine && length == '9')) {
            return {};
        }
        return Field(field, static_cast<std::size_t>(length - '0') + extra);
    }

    // A field's own rule, such as a date's, broken.
    void Check(std::string_view field, const std::string &broken)
    {
        if (broken_.empty() && !broken.empty()) {
            broken_ = "coupon's " + std::string(field) + ": " + broken;
        }
    }

    // The first fault, or digits left over after the last field.
    std::string Result() const
    {
        if (broken_.empty() && at_ < data_.size()) {
            return "coupon has digits left over from character " + std::to_string(at_ + 1);
        }
        return broken_;
    }

private:
    std::string_view data_;
    std::size_t at_ = 0;
    std::string broken_;
};

constexpr std::string_view ANY_DIGIT = "0123456789";
constexpr std::string_view PREFIX_LENGTHS = "0123456";
constexpr std::string_view VALUE_LENGTHS = "12345";
constexpr std::string_view REQUIREMENT_CODES = "012349";
// A company prefix in a coupon has 6 digits more than its length digit says.
constexpr std::size_t PREFIX_EXTRA = 6;

void CheckPrefix(Coupon &coupon, std::string_view field, std::string_view prefix)
{
    if (!prefix.empty()) {
        coupon.Check(field, CompanyPrefix(prefix, 0));
    }
}

// A second or third purchase: its requirement, the requirement's code, the family code, and a company prefix whose
// length digit 9 says it is the first purchase's.
void ReadFurtherPurchase(Coupon &coupon, const std::string &which)
{
    coupon.Sized(which + " purchase requirement", VALUE_LENGTHS, 0);
    coupon.Digit(which + " purchase requirement code", REQUIREMENT_CODES);
    coupon.Field(which + " purchase family code", 3);
    CheckPrefix(coupon, which + " purchase company prefix",
                coupon.Sized(which + " purchase company prefix", "01234569", PREFIX_EXTRA, true));
}

// The dates, when both are given: a coupon starts on or before it expires.
void ReadDates(Coupon &coupon)
{
    std::string_view expiry;
    if (coupon.Marks('3')) {
        expiry = coupon.Field("expiration date", 6);
        coupon.Check("expiration date", expiry.empty() ? "" : Yymmdd(expiry, false));
    }
    if (coupon.Marks('4')) {
        const std::string_view start = coupon.Field("start date", 6);
        coupon.Check("start date", start.empty() ? "" : Yymmdd(start, false));
        coupon.Check("start date", !expiry.empty() && start > expiry ? "after the expiration date" : "");
    }
}

// (8110): the company prefix, the offer code, the save value, the first purchase, then optional fields, each
// marked by its digit and in this order: 1 more rules and a second purchase, 2 a third purchase, 3 the expiration
// date, 4 the start date, 5 a serial number, 6 the retailer's company prefix or GLN, 9 the value's terms.
std::string Couponcode(std::string_view part)
{
    Coupon coupon(part);
    CheckPrefix(coupon, "company prefix", coupon.Sized("company prefix", PREFIX_LENGTHS, PREFIX_EXTRA));
    coupon.Field("offer code", 6);
    coupon.Sized("save value", VALUE_LENGTHS, 0);
    coupon.Sized("first purchase requirement", VALUE_LENGTHS, 0);
    coupon.Digit("first purchase requirement code", REQUIREMENT_CODES);
    coupon.Field("first purchase family code", 3);
    if (coupon.Marks('1')) {
        coupon.Digit("additional purchase rules code", "0123");
        ReadFurtherPurchase(coupon, "second");
    }
    if (coupon.Marks('2')) {
        ReadFurtherPurchase(coupon, "third");
    }
    ReadDates(coupon);
    if (coupon.Marks('5')) {
        coupon.Sized("serial number", ANY_DIGIT, 6);
    }
    if (coupon.Marks('6')) {
        CheckPrefix(coupon, "retailer's company prefix or GLN",
                    coupon.Sized("retailer's company prefix or GLN", "1234567", PREFIX_EXTRA));
    }
    if (coupon.Marks('9')) {
        coupon.Digit("save value code", "01256");
        coupon.Digit("save value applies to item", "012");
        coupon.Digit("store coupon flag", ANY_DIGIT);
        coupon.Digit("don't multiply flag", "01");
    }
    return coupon.Result();
}

// (8112): the format, the funder's company prefix, the offer code and the serial number, nothing more.
std::string Couponposoffer(std::string_view part)
{
    Coupon coupon(part);
    coupon.Digit("format code", "01");
    coupon.Sized("funder", PREFIX_LENGTHS, PREFIX_EXTRA);
    coupon.Field("offer code", 6);
    coupon.Sized("serial number", ANY_DIGIT, 6);
    return coupon.Result();
}

} // namespace

namespace {

// Whether MonthAndDay finds nothing wrong.
bool MonthAndDayKept(std::string_view part, std::size_t at, bool leapYear, bool dayZero)
{
    constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = TwoDigits(part, at);
    if (month < 1 || month > 12) {
        return false;
    }
    const int day = TwoDigits(part, at + 2);
    const int days = DAYS[static_cast<std::size_t>(month - 1)] + (month == 2 && leapYear ? 1 : 0);
    return (day != 0 || dayZero) && day <= days;
}

// Whether CompanyPrefix finds nothing wrong.
bool CompanyPrefixKept(std::string_view part, std::size_t from)
{
    if (part.size() < from + SHORTEST_PREFIX) {
        return false;
    }
    for (std::size_t i = from; i < from + SHORTEST_PREFIX; ++i) {
        if (part[i] < '0' || part[i] > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

bool Keeps(Linter linter, std::string_view part)
{
    switch (linter) {
    case Linter::None:
        return true;
    case Linter::Csum:
        return part.back() - '0' == CheckValue(part.substr(0, part.size() - 1));
    case Linter::Gcppos1:
        return CompanyPrefixKept(part, 0);
    case Linter::Gcppos2:
        return CompanyPrefixKept(part, 1);
    case Linter::Yymmd0:
        return MonthAndDayKept(part, 2, TwoDigits(part, 0) % 4 == 0, true);
    case Linter::Yymmdd:
        return MonthAndDayKept(part, 2, TwoDigits(part, 0) % 4 == 0, false);
    case Linter::Yyyymmdd:
        return MonthAndDayKept(part, 4, IsLeapYear(Number(part, 0, 4)), false);
    default:
        return Lint(linter, part).empty();
    }
}

std::string Lint(Linter linter, std::string_view part)
{
    switch (linter) {
    case Linter::Csum:
        return Csum(part);
    case Linter::Csumalpha:
        return Csumalpha(part);
    case Linter::Hasnondigit:
        return Hasnondigit(part);
    case Linter::Hh:
        return Hour(part, 0);
    case Linter::Hhmi:
        return Hhmi(part);
    case Linter::Hyphen:
        return Hyphen(part);
    case Linter::Iban:
        return Iban(part);
    case Linter::Importeridx:
        return Importeridx(part);
    case Linter::Iso3166:
        return Country(part);
    case Linter::Iso3166999:
        return part == "999" ? "" : Country(part);
    case Linter::Iso3166alpha2:
        return IsListed(COUNTRIES_ALPHA2, part) ? "" : "no country has code " + std::string(part);
    case Linter::Iso4217:
        return Iso4217(part);
    case Linter::Iso5218:
        return OneOf(part, "0129", "sex");
    case Linter::Latitude:
        return Degrees(part, 1800000000, "latitude");
    case Linter::Longitude:
        return Degrees(part, 3600000000, "longitude");
    case Linter::Mediatype:
        return Mediatype(part);
    case Linter::Mi:
        return Sixty(part, 0, "minute");
    case Linter::Nonzero:
        return Nonzero(part);
    case Linter::Nozeroprefix:
        return Nozeroprefix(part);
    case Linter::Pcenc:
        return Pcenc(part);
    case Linter::Pieceoftotal:
        return Pieceoftotal(part);
    case Linter::Posinseqslash:
        return Posinseqslash(part);
    case Linter::Ss:
        return Sixty(part, 0, "second");
    case Linter::Winding:
        return OneOf(part, "019", "winding direction");
    case Linter::Yesno:
        return OneOf(part, "01", "answer");
    case Linter::Yymmd0:
        return Yymmdd(part, true);
    case Linter::Yymmdd:
        return Yymmdd(part, false);
    case Linter::Yyyymmdd:
        return Yyyymmdd(part);
    case Linter::Zero:
        return part == "0" ? "" : std::string(part) + ", should be 0";
    case Linter::Couponcode:
        return Couponcode(part);
    case Linter::Couponposoffer:
        return Couponposoffer(part);
    case Linter::Gcppos1:
        return CompanyPrefix(part, 0);
    case Linter::Gcppos2:
        return CompanyPrefix(part, 1);
    case Linter::Packagetype:
        return IsListed(PACKAGE_TYPES, part) ? "" : "no package type has code " + std::string(part);
    case Linter::None:
        return "";
    }
    return "";
}

} // namespace barcode::gs1
