// The content rules ("linters") that the GS1 Barcode Syntax Dictionary names after a part of an application
// identifier's data: "N13,csum" is 13 digits whose last is their check digit. Each rule reads one part, whose
// length and characters have already been checked, and answers with what is wrong in a few words, or nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace barcode::gs1 {

// Every rule the dictionary names, in the order of LINTER_NAMES. None pads a part's list of rules.
enum class Linter : std::uint8_t {
    None,
    Csum,
    Csumalpha,
    Hasnondigit,
    Hh,
    Hhmi,
    Hyphen,
    Iban,
    Importeridx,
    Iso3166,
    Iso3166999,
    Iso3166alpha2,
    Iso4217,
    Iso5218,
    Latitude,
    Longitude,
    Mediatype,
    Mi,
    Nonzero,
    Nozeroprefix,
    Pcenc,
    Pieceoftotal,
    Posinseqslash,
    Ss,
    Winding,
    Yesno,
    Yymmd0,
    Yymmdd,
    Yyyymmdd,
    Zero,
    Couponcode,
    Couponposoffer,
    Gcppos1,
    Gcppos2,
    Packagetype,
};

// The dictionary's names of the rules, by Linter value.
constexpr std::array<std::string_view, 35> LINTER_NAMES = {
    "",
    "csum",
    "csumalpha",
    "hasnondigit",
    "hh",
    "hhmi",
    "hyphen",
    "iban",
    "importeridx",
    "iso3166",
    "iso3166999",
    "iso3166alpha2",
    "iso4217",
    "iso5218",
    "latitude",
    "longitude",
    "mediatype",
    "mi",
    "nonzero",
    "nozeroprefix",
    "pcenc",
    "pieceoftotal",
    "posinseqslash",
    "ss",
    "winding",
    "yesno",
    "yymmd0",
    "yymmdd",
    "yyyymmdd",
    "zero",
    "couponcode",
    "couponposoffer",
    "gcppos1",
    "gcppos2",
    "packagetype",
};
static_assert(LINTER_NAMES.size() == static_cast<std::size_t>(Linter::Packagetype) + 1);

// The rule the dictionary calls name. The generated table calls this while it is compiled, so a dictionary that
// names a rule this library does not know stops the build at that rule's line.
consteval Linter LinterNamed(std::string_view name)
{
    for (std::size_t i = 1; i < LINTER_NAMES.size(); ++i) {
        if (LINTER_NAMES[i] == name) {
            return static_cast<Linter>(i);
        }
    }
    throw "the GS1 syntax dictionary names a linter that Linters.h does not know";
}

// What part breaks of linter's rule, such as "month 13" or "check digit 5, should be 4"; empty when part keeps it.
// part holds the characters of the part's character set and a length the dictionary allows.
std::string Lint(Linter linter, std::string_view part);

// Whether part keeps linter's rule: Lint(linter, part) is empty, told without writing out what breaks.
bool Keeps(Linter linter, std::string_view part);

} // namespace barcode::gs1
