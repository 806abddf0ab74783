// GS1-128: the code sets and FNC1 separators worked by hand, the element strings as written, good and broken values
// for every linter of the GS1 Barcode Syntax Dictionary, and the identifiers each needs beside it.
#include "gs1/gs1.h"

#include "barcode/barcode.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using barcode::gs1::Encoder;
using barcode::gs1::Form;
using barcode::gs1::Gs1_128;
using barcode::gs1::Gs1_128Options;
using barcode::gs1::Gs1Error;

// The tables of code sets and of one identifier's rules hold each identifier's data alone; the identifiers each
// needs beside it have a table of their own.
const Gs1_128Options ALONE = [] {
    // The lambda runs once, on the spot, so the options can stay const although one field is set
    // after default construction. Whatever other fields the options have keep their defaults.
    Gs1_128Options options;
    // With this on, a row holding a lone identifier could be refused for a missing partner before
    // the rule it is meant to test counts. "(21)12345" is accepted in the writing table only
    // because this is off; the requisite table shows a lone (21) refused for want of (01), (03) or
    // (8006) when it is on.
    options.requisites = false;
    return options;
}();

// The start character, the check character and the stop character (13 modules, 7 elements) around the data's
// symbol characters of 6 elements each.
std::size_t SymbolCharacters(const std::string &elements)
{
    // Undoes the layout (start + data + check) x 6 + 7. For "(20)12" the data is FNC1, 20 and 12,
    // so the symbol has (1 + 3 + 1) x 6 + 7 = 37 elements, and (37 - 7) / 6 - 2 gives 3 again. The
    // arithmetic is unsigned: a string of fewer than 7 elements would wrap round to a huge number,
    // so the caller must rule out an empty result first.
    return (elements.size() - 7) / 6 - 2;
}

// The input less its brackets, "(01)049...(10)A" as "01049...10A", "[10]A(B)" as "10A(B)": what a reader passes on,
// less its FNC1 separators. Brackets of the kind the input starts with are never data.
std::string WithoutBrackets(std::string_view input)
{
    // The first character alone decides which pair is dropped, and anything but '(' counts as
    // square. The input must not be empty, since front() of an empty view is undefined; the rows
    // of the code set table all start with a bracket.
    const std::string_view brackets = input.front() == '(' ? "()" : "[]";
    std::string out;
    for (const char c : input) {
        // Searching the two-character view drops the opening and the closing bracket in one test.
        // In "[10]AB(C)" the view is "[]", so '[' and ']' go while '(' and ')' stay, leaving
        // "10AB(C)".
        if (brackets.find(c) == std::string_view::npos) {
            out += c;
        }
    }
    return out;
}

// One message with the whole expected result: what the form must hold and how long the symbol made
// from it must be. The views point at string literals, which live as long as the program, so a row
// owns nothing and can be copied freely.
struct CodeSetCase
{
    const char *name;
    std::string_view input;
    // Kept apart from the data because the data string does not name its own starting set: it
    // opens with <FNC1> whether the symbol starts in B or in C. A changed tie rule would show here
    // first. "(30)123" takes 5 characters and one change from either start, and only the
    // preference for C decides it.
    char start;
    // Written in the escape language EncodeCode128 reads: a bracketed pair such as <12> is one set
    // C character, <CODEB> and <CODEC> change the set, a bare character stands for itself, and a
    // literal '<' or '>' is doubled. Comparing this string pins the exact path through the sets,
    // not just its length, so an equally short alternative fails too.
    std::string_view data;
    // FNC1 and the set changes count as one character each, as does a digit pair in set C. For
    // <FNC1>10ABC<CODEC><12><34> that is 1 + 2 + 3 + 1 + 2 = 9.
    std::size_t symbols; // between start and check character
    // The line printed for people. It keeps the brackets, in their round form even where the input
    // used square ones, and shows neither separators nor set changes.
    std::string_view text;
    const char *worked; // the hand count, and why no shorter or equal way wins
};

// Worked by hand: count the symbol characters of each way to write the message, keep the fewest; between equals,
// the fewest CODE changes and SHIFTs, then the start set C before B before A. GS1's characters are all in set B,
// so no GS1 data needs set A, and SHIFT (2 characters for one) never beats staying in B.
const CodeSetCase CODE_SET_CASES[] = {
    {"Gtin", "(01)04912345678904", 'C', "<FNC1><01><04><91><23><45><67><89><04>", 9, "(01)04912345678904",
     "C: FNC1 + 8 pairs = 9; B would be 17"},
    {"SquareBrackets", "[01]04912345678904", 'C', "<FNC1><01><04><91><23><45><67><89><04>", 9, "(01)04912345678904",
     "as Gtin; the text is written with parentheses"},
    {"BatchAlone", "(10)ABC123", 'B', "<FNC1>10ABC123", 9, "(10)ABC123",
     "B: FNC1 + 8 = 9; C: FNC1 10 CODEB ABC123 = 9 with a change"},
    {"BatchWithFourDigits", "(10)ABC1234", 'B', "<FNC1>10ABC<CODEC><12><34>", 9, "(10)ABC1234",
     "B: FNC1 1 0 ABC CODEC 12 34 = 9, one change; C: FNC1 10 CODEB ABC CODEC 12 34 = 9, two; all B = 10"},
    {"GtinDateBatch", "(01)04912345678904(17)261231(10)ABC123", 'C',
     "<FNC1><01><04><91><23><45><67><89><04><17><26><12><31><10><CODEB>ABC123", 21,
     "(01)04912345678904(17)261231(10)ABC123",
     "C: FNC1 + 13 pairs + CODEB + 6 = 21; (01) and (17) are predefined, no FNC1"},
    {"GtinBatch", "(01)04912345678904(10)ABC123", 'C', "<FNC1><01><04><91><23><45><67><89><04><10><CODEB>ABC123", 17,
     "(01)04912345678904(10)ABC123", "C: FNC1 + 9 pairs + CODEB + 6 = 17"},
    {"OddRunEndsInB", "(30)12345", 'C', "<FNC1><30><12><34><CODEB>5", 6, "(30)12345",
     "C: FNC1 30 12 34 CODEB 5 = 6; B: FNC1 3 CODEC 01 23 45 = 6, C first; all B = 8"},
    {"OddRunOfThree", "(30)123", 'C', "<FNC1><30><12><CODEB>3", 5, "(30)123",
     "C: FNC1 30 12 CODEB 3 = 5; B: FNC1 3 CODEC 01 23 = 5, C first; all B = 6"},
    {"OddRunOfOne", "(30)1", 'B', "<FNC1>301", 4, "(30)1", "B: FNC1 3 0 1 = 4; C: FNC1 30 CODEB 1 = 4 with a change"},
    {"PairAlone", "(20)12", 'C', "<FNC1><20><12>", 3, "(20)12", "C: FNC1 20 12 = 3"},
    {"DigitsAroundALetter", "(10)1234A5678", 'C', "<FNC1><10><12><34><CODEB>A<CODEC><56><78>", 9, "(10)1234A5678",
     "C: FNC1 10 12 34 CODEB A CODEC 56 78 = 9; without the second change 10; all B = 12"},
    {"SeparatorInSetC", "(10)ABC123(17)261231", 'B', "<FNC1>10ABC1<CODEC><23><FNC1><17><26><12><31>", 14,
     "(10)ABC123(17)261231", "B: FNC1 1 0 ABC 1 CODEC 23 FNC1 17 26 12 31 = 14; FNC1 is in set C too; all B = 18"},
    {"SeparatorInSetB", "(21)ABC(10)X", 'B', "<FNC1>21ABC<FNC1>10X", 10, "(21)ABC(10)X",
     "B: FNC1 2 1 ABC FNC1 1 0 X = 10; C: FNC1 21 CODEB ... = 10 with a change"},
    {"PredefinedThenVariable", "(11)260101(21)X1", 'C', "<FNC1><11><26><01><01><21><CODEB>X1", 9, "(11)260101(21)X1",
     "C: FNC1 + 5 pairs + CODEB X 1 = 9; (11) is predefined, no FNC1"},
    {"PredefinedFromARange", "(3103)001234(10)A", 'C', "<FNC1><31><03><00><12><34><10><CODEB>A", 9, "(3103)001234(10)A",
     "C: FNC1 + 6 pairs + CODEB A = 9; 3100-3105 are predefined, no FNC1"},
    {"FixedLengthNotPredefined", "(422)392(10)A", 'C', "<FNC1><42><23><92><FNC1><10><CODEB>A", 8, "(422)392(10)A",
     "C: FNC1 42 23 92 FNC1 10 CODEB A = 8; (422) is fixed at 3 digits but not predefined, so FNC1 follows"},
    {"LowerCaseAfterDigits", "(10)12ab", 'C', "<FNC1><10><12><CODEB>ab", 6, "(10)12ab",
     "C: FNC1 10 12 CODEB a b = 6; B: FNC1 1 0 1 2 a b = 7; A would SHIFT each lower-case letter"},
    {"LowerCaseOnly", "(10)abc", 'B', "<FNC1>10abc", 6, "(10)abc",
     "B: FNC1 1 0 a b c = 6; A: 3 SHIFTs more; C: FNC1 10 CODEB abc = 6 with a change"},
    {"AngleBracketsEscaped", "(10)A<B>", 'B', "<FNC1>10A<<B>>", 7, "(10)A<B>",
     "B: FNC1 1 0 A < B > = 7, '<' and '>' doubled in the escape language"},
    {"ParenthesesAsData", "[10]AB(C)", 'B', "<FNC1>10AB(C)", 8, "(10)AB(C)",
     "B: FNC1 1 0 A B ( C ) = 8; with square brackets, parentheses are data"},
    {"SameIdentifierTwice", "(10)A(10)A", 'B', "<FNC1>10A<FNC1>10A", 8, "(10)A(10)A",
     "B: FNC1 1 0 A FNC1 1 0 A = 8; given twice with the same data"},
};

// Checks each message in three ways that can fail separately: the form against the hand-worked
// string, the length of the encoded symbol against the hand count, and the characters read back
// from the symbol against the input. The first catches a wrong choice of sets, the second a
// mistake in the table's own count or in the encoder, the third data lost or altered on the way.
TEST(Gs1_128, ChoosesTheFewestSymbolCharacters)
{
    // The whole table is one test. EXPECT failures let the loop go on to the next row, but a
    // failing ASSERT returns from the test body and leaves the later rows unchecked.
    for (const auto &row : CODE_SET_CASES) {
        SCOPED_TRACE(row.name);
        // The hand count is never compared with anything. It is added to the failure message, so
        // whoever sees a mismatch has the reasoning to check against at once.
        SCOPED_TRACE(row.worked);
        // All these rows are valid, so nothing is caught here: an exception would leave the test
        // body, fail the test and skip the remaining rows.
        const Form form = Gs1_128(row.input, ALONE);
        EXPECT_EQ(form.encoder, Encoder::Code128);
        EXPECT_EQ(form.start, row.start);
        EXPECT_EQ(form.data, row.data);
        EXPECT_EQ(form.text, row.text);
        EXPECT_TRUE(form.addOn.empty());
        // Data and start set have to be passed on together from the same form. Read from another
        // start, the same string would need different set changes to carry the same message.
        const std::string elements = barcode::EncodeCode128(form.data, form.start);
        // Has to be an ASSERT and to come before the count, because SymbolCharacters subtracts 7
        // from the size and would wrap on an empty string.
        ASSERT_FALSE(elements.empty());
        // Measures the real symbol rather than the escape string. The GtinDateBatch row expects
        // 21, which means (21 + 2) x 6 + 7 = 145 elements.
        EXPECT_EQ(SymbolCharacters(elements), row.symbols);
        // The symbol carries the element strings' characters, read back from its patterns.
        EXPECT_EQ(barcode::Code128Characters(form.data, form.start), WithoutBrackets(row.input));
    }
}

// One input and its verdict, shared by the table on how element strings are written and the table
// on the dictionary's linters, so that CheckRules can run both. Accepted and refused rows stand
// side by side in one table; there is no separate flag for which is which.
struct RuleCase
{
    const char *name;
    std::string_view input;
    // The full message, compared word for word, so rewording an error in the library means
    // changing the rows here. Positions count from 1 but from two origins. Bracket errors count
    // over the whole input: in "(01)04912345678904(10" the open bracket follows 4 + 14 characters
    // and is character 19. Errors within a value count from the start of that identifier's data:
    // in "(01)0491234567890A" the letter is character 14.
    std::string_view error; // empty: accepted
};

// The way element strings are written.
const RuleCase WRITING_CASES[] = {
    {"Empty", "", "no element strings: write them as (01)04912345678904"},
    {"NoBracket", "01)04912345678904",
     "character 1 is outside an application identifier's data: start with one such as (01)04912345678904"},
    {"UnclosedFirst", "(01", "character 1: '(' without its ')'"},
    {"UnclosedLater", "(01)04912345678904(10", "character 19: '(' without its ')'"},
    {"OpenInsideIdentifier", "((01)04912345678904", "character 1: '(' without its ')'"},
    {"StrayClose", "(10)AB)C", "character 7: ')' without its '('"},
    {"StraySquareClose", "[10]AB]C", "character 7: ']' without its '['"},
    {"MixedBrackets", "(10)A[10]B", "(10) A[10]B: character 2 is not in GS1's character set"},
    // 16 + 22 + 10 characters, the identifiers' digits counted and the FNC1 between (10) and (21) not.
    {"FortyEightCharacters", "(01)04912345678904(10)ABCDEFGHIJKLMNOPQRST(21)12345678", ""},
    {"FortyNineCharacters", "(01)04912345678904(10)ABCDEFGHIJKLMNOPQRST(21)123456789",
     "GS1-128: 49 data characters with the identifiers, more than the 48 a symbol holds"},
    {"OneDigitIdentifier", "(1)2", "(1): an application identifier is 2 to 4 digits"},
    {"FiveDigitIdentifier", "(12345)6", "(12345): an application identifier is 2 to 4 digits"},
    {"LetterInIdentifier", "[A1]2", "[A1]: an application identifier is 2 to 4 digits"},
    {"EmptyIdentifier", "()2", "(): an application identifier is 2 to 4 digits"},
    {"NoData", "(01)04912345678904(10)", "(10): no data"},
    {"UnknownIdentifier", "(23)ABC", "(23) ABC: unknown application identifier"},
    {"UnknownThreeDigits", "(310)001234", "(310) 001234: unknown application identifier"},
    {"RangeEnd", "(3105)000100", ""},
    {"PastRangeEnd", "(3106)000100", "(3106) 000100: unknown application identifier"},
    {"LastInTheDictionary", "(99)abc", ""},
    {"TooShort", "(01)0491234567890", "(01) 0491234567890: length 13, should be 14"},
    {"TooLong", "(10)123456789012345678901", "(10) 123456789012345678901: length 21, should be 1 to 20"},
    {"LetterInNumeric", "(01)0491234567890A", "(01) 0491234567890A: character 14 is not a digit"},
    {"EuroSign", "(10)ABC\xE2\x82\xAC", "(10) ABC\xE2\x82\xAC: character 4 is not in GS1's character set"},
    {"CharacterCountedAfterUtf8", "(10)\xC3\xA9", "(10) \xC3\xA9: character 1 is not in GS1's character set"},
    {"Space", "(10)ABC 1", "(10) ABC 1: character 4 is not in GS1's character set"},
    {"ShiftJisShownReplaced", "(10)A\x82\xA0",
     "(10) A\xEF\xBF\xBD\xEF\xBF\xBD: character 2 is not in GS1's character set"},
    {"ControlCharacter", "(10)A\x1D", "(10) A\xEF\xBF\xBD: character 2 is not in GS1's character set"},
    {"OptionalPartCut", "(423)3923", "(423) 3923: length 4, the part from character 4 needs 3"},
    {"OptionalPartsGiven", "(423)392840276", ""},
    {"OptionalPartLeftOut", "(253)4912345678904", ""},
    {"Cset39", "(8010)1234ABC#-/", ""},
    {"LowerCaseNotInCset39", "(8010)abc", "(8010) abc: character 1 is not in GS1's 39-character set"},
    {"Cset64WithPadding", "(8030)AbC-_09==", ""},
    {"PaddingInsideCset64", "(8030)AB=C", "(8030) AB=C: character 3 is not in GS1's 64-character set"},
    {"ExcludedPair", "(01)04912345678904(02)04912345678904", "(01) and (02) may not stand together"},
    {"ExcludedByPattern", "(3100)000100(3102)000100", "(3100) and (3102) may not stand together"},
    {"ExcludedEitherWay", "(255)4912345678904(01)04912345678904", "(255) and (01) may not stand together"},
    {"SameIdentifierOtherData", "(10)A(10)B", "(10) B: (10) given before with other data"},
    {"RequiredPartnerNotAsked", "(21)12345", ""},
};

// One broken rule per linter, a good value beside it.
const RuleCase LINTER_CASES[] = {
    {"CsumGood", "(01)04912345678904", ""},
    {"Csum", "(01)04912345678905", "(01) 04912345678905: check digit 5, should be 4"},
    {"CsumInFirstOfParts", "(8003)04912345678905",
     "(8003) 04912345678905: check digit 5, should be 4 in characters 2 to 14"},
    {"Yymmd0DayZero", "(17)261200", ""},
    {"Yymmd0Month", "(17)261340", "(17) 261340: month 13"},
    {"Yymmd0MonthZero", "(15)260001", "(15) 260001: month 00"},
    {"Yymmd0Day", "(17)260132", "(17) 260132: day 32"},
    {"Yymmd0LeapDay", "(17)240229", ""},
    {"Yymmd0NoLeapDay", "(17)250229", "(17) 250229: day 29 of month 02"},
    {"Yymmd0YearTwoThousand", "(17)000229", ""},
    {"Yymmd0April", "(11)260431", "(11) 260431: day 31 of month 04"},
    {"YymmddDayZero", "(7006)260100", "(7006) 260100: day 00"},
    {"YymmddGood", "(7006)261231", ""},
    {"YyyymmddGood", "(7250)20000229", ""},
    {"YyyymmddCentury", "(7250)19000229", "(7250) 19000229: day 29 of month 02"},
    {"HhmiGood", "(7003)2612312359", ""},
    {"HhmiHour", "(7003)2612312400", "(7003) 2612312400: hour 24 in characters 7 to 10"},
    {"HhmiMinute", "(7003)2612312360", "(7003) 2612312360: minute 60 in characters 7 to 10"},
    {"HhGood", "(8008)26123123", ""},
    {"Hh", "(8008)26123124", "(8008) 26123124: hour 24 in characters 7 to 8"},
    {"Mi", "(8008)2612312360", "(8008) 2612312360: minute 60 in characters 9 to 10"},
    {"Ss", "(8008)261231235960", "(8008) 261231235960: second 60 in characters 11 to 12"},
    {"Iso3166Good", "(422)392", ""},
    {"Iso3166", "(422)999", "(422) 999: no country has code 999"},
    {"Iso3166InLaterPart", "(423)392999", "(423) 392999: no country has code 999 in characters 4 to 6"},
    {"Iso3166999Good", "(7030)999ABC", ""},
    {"Iso3166999", "(7030)000ABC", "(7030) 000ABC: no country has code 000 in characters 1 to 3"},
    {"Iso3166alpha2Good", "(4307)JP", ""},
    {"Iso3166alpha2", "(4307)XX", "(4307) XX: no country has code XX"},
    {"Iso4217Good", "(3911)392100", ""},
    {"Iso4217", "(3911)000100", "(3911) 000100: no currency has code 000 in characters 1 to 3"},
    {"Iso5218Good", "(7252)9", ""},
    {"Iso5218", "(7252)3", "(7252) 3: sex 3, should be 0, 1, 2 or 9"},
    {"PcencGood", "(4300)A%20B", ""},
    {"Pcenc", "(4300)ABC%2", "(4300) ABC%2: '%' at character 4 is not followed by two hexadecimal digits"},
    {"PcencNotHex", "(4300)A%G0", "(4300) A%G0: '%' at character 2 is not followed by two hexadecimal digits"},
    {"LatitudeLongitudeGood", "(4309)18000000003600000000", ""},
    {"Latitude", "(4309)18000000010000000000",
     "(4309) 18000000010000000000: latitude above 1800000000 in characters 1 to 10"},
    {"Longitude", "(4309)00000000003600000001",
     "(4309) 00000000003600000001: longitude above 3600000000 in characters 11 to 20"},
    {"YesnoGood", "(4321)1", ""},
    {"Yesno", "(4321)2", "(4321) 2: answer 2, should be 0 or 1"},
    {"HyphenGood", "(4330)012345-", ""},
    {"HyphenLeftOut", "(4330)012345", ""},
    {"Hyphen", "(4330)012345A", "(4330) 012345A: 'A', should be '-' in character 7"},
    {"ImporteridxGood", "(7040)1AB_", ""},
    {"Importeridx", "(7040)1AB!", "(7040) 1AB!: importer index '!' is not a letter, digit, '-' or '_' in character 4"},
    {"MediatypeGood", "(7241)01", ""},
    {"MediatypeCompany", "(7241)99", ""},
    {"Mediatype", "(7241)11", "(7241) 11: media type 11 is not assigned"},
    {"NonzeroGood", "(8001)12345678901201", ""},
    {"Nonzero", "(8001)00005678901201", "(8001) 00005678901201: all zeros in characters 1 to 4"},
    {"Winding", "(8001)12345678901221",
     "(8001) 12345678901221: winding direction 2, should be 0, 1 or 9 in character 13"},
    {"ZeroGood", "(8003)04912345678904", ""},
    {"Zero", "(8003)14912345678904", "(8003) 14912345678904: 1, should be 0 in character 1"},
    {"PieceoftotalGood", "(8006)049123456789040102", ""},
    {"Pieceoftotal", "(8006)049123456789040302", "(8006) 049123456789040302: piece 03 of 02 in characters 15 to 18"},
    {"PieceoftotalZero", "(8006)049123456789040002", "(8006) 049123456789040002: piece 00 in characters 15 to 18"},
    {"IbanGood", "(8007)GB82WEST12345698765432", ""},
    {"Iban", "(8007)GB83WEST12345698765432", "(8007) GB83WEST12345698765432: check digits 83, should be 82"},
    {"IbanLowerCase", "(8007)GB82West12345698765432",
     "(8007) GB82West12345698765432: character 6 is not a capital letter or digit"},
    {"IbanNoCountry", "(8007)1282WEST", "(8007) 1282WEST: no country has code 12"},
    {"NozeroprefixGood", "(8011)10", ""},
    {"Nozeroprefix", "(8011)0123", "(8011) 0123: leading zero"},
    // GS1's worked example of a check character pair.
    {"CsumalphaGood", "(8013)1987654Ad4X4bL5ttr2310c2K", ""},
    {"Csumalpha", "(8013)1987654Ad4X4bL5ttr2310c2L",
     "(8013) 1987654Ad4X4bL5ttr2310c2L: check characters 2L, should be 2K"},
    {"CsumalphaTooShort", "(8013)2K", "(8013) 2K: too short for a character and a check character pair"},
    // "00": 13 x 2 + 13 x 3 = 65 = 2 x 32 + 1, the pair "4" "3" by hand.
    {"Hasnondigit", "(8014)0043", "(8014) 0043: digits only, a letter or sign needed"},
    {"HasnondigitGood", "(8014)1987654Ad4X4bL5ttr2310c2K", ""},
    {"PosinseqslashGood", "(7258)1/2", ""},
    {"Posinseqslash", "(7258)3/2", "(7258) 3/2: position 3 of 2"},
    {"PosinseqslashWriting", "(7258)1-2", "(7258) 1-2: '1-2' is not a position and count such as 1/2"},
    // GS1 Company Prefix: at least 4 characters, the first 4 digits; whether it is allocated is not looked up.
    {"Gcppos1PrefixNotLookedUp", "(414)0000000000000", ""},
    {"Gcppos1Good", "(401)1234ABCD", ""},
    {"Gcppos1Letters", "(401)ABCD1234",
     "(401) ABCD1234: character 1 is not a digit, as the first 4 of a GS1 Company Prefix are"},
    {"Gcppos1LetterFirst", "(8004)A12345",
     "(8004) A12345: character 1 is not a digit, as the first 4 of a GS1 Company Prefix are"},
    {"Gcppos1LetterFourth", "(8004)123A5",
     "(8004) 123A5: character 4 is not a digit, as the first 4 of a GS1 Company Prefix are"},
    {"Gcppos1Sign", "(8010)#1234",
     "(8010) #1234: character 1 is not a digit, as the first 4 of a GS1 Company Prefix are"},
    {"Gcppos1TooShort", "(7023)X",
     "(7023) X: too short for a GS1 Company Prefix from character 1, which has at least 4 digits"},
    // Package type codes, UN/ECE Recommendation 21: "BG" a bag, "APE" GS1's pallet addition, "8" a wooden pallet.
    {"PackagetypeGood", "(7041)BG", ""},
    {"PackagetypeThreeCharacters", "(7041)APE", ""},
    {"PackagetypeOneDigit", "(7041)8", ""},
    {"PackagetypeUnknown", "(7041)XYZ", "(7041) XYZ: no package type has code XYZ"},
    {"PackagetypeLowerCase", "(7041)bg", "(7041) bg: no package type has code bg"},
    {"PackagetypeUnassigned", "(7041)AE", "(7041) AE: no package type has code AE"},
    // Coupons: the good ones from GS1's North American coupon guideline for DataBar Expanded, release 2.0.
    {"CouponcodeGood", "(8110)106141416543213500110000310123196000", ""},
    {"CouponcodeExpiry", "(8110)106141410012342501106501013085093101231", ""},
    {"CouponcodeShort", "(8110)123", "(8110) 123: coupon's company prefix needs 7 digits from character 2"},
    {"CouponcodeLetter", "(8110)a12345612345611110123", "(8110) a12345612345611110123: character 1 is not a digit"},
    {"CouponcodeLeftOver", "(8110)012345612345611110123900000",
     "(8110) 012345612345611110123900000: coupon has digits left over from character 27"},
    {"CouponcodeSaveValueLength", "(8110)01234561234566",
     "(8110) 01234561234566: coupon's save value length digit 6 at character 14, should be one of 12345"},
    {"CouponcodeStartAfterExpiry", "(8110)01234561234561111012335006064500607",
     "(8110) 01234561234561111012335006064500607: coupon's start date: after the expiration date"},
    {"CouponposofferGood", "(8112)001234561234560123456", ""},
    {"CouponposofferZero", "(8112)0", "(8112) 0: coupon ends before its funder length digit"},
    {"CouponposofferFormat", "(8112)201234561234560123456",
     "(8112) 201234561234560123456: coupon's format code 2 at character 1, should be one of 01"},
    // Base64url padding: one or two "=", only where the length with them is a multiple of 3.
    {"Cset64OnePad", "(8030)12=", ""},
    {"Cset64TwoPads", "(8030)1==", ""},
    {"Cset64PadAlone", "(8030)=",
     "(8030) =: \"=\" at the end: base64url data ends in one or two '=' only where its length, the '=' counted, is "
     "a multiple of 3"},
    {"Cset64PadAfterThree", "(8030)ABC=",
     "(8030) ABC=: \"=\" at the end: base64url data ends in one or two '=' only where its length, the '=' counted, "
     "is a multiple of 3"},
    {"Cset64TwoPadsInFour", "(8030)AB==",
     "(8030) AB==: \"==\" at the end: base64url data ends in one or two '=' only where its length, the '=' counted, "
     "is a multiple of 3"},
    {"Cset64TwoPadsInEight", "(8030)ABCDEF==",
     "(8030) ABCDEF==: \"==\" at the end: base64url data ends in one or two '=' only where its length, the '=' "
     "counted, is a multiple of 3"},
    {"Cset64ThreePads", "(8030)ABC===",
     "(8030) ABC===: \"===\" at the end: base64url data ends in one or two '=' only where its length, the '=' "
     "counted, is a multiple of 3"},
    // IBANs from the banks' published examples; the expected check digits worked apart from this library.
    {"IbanBelgium", "(8007)BE71096123456769", ""},
    {"IbanFrance", "(8007)FR7630006000011234567890189", ""},
    {"IbanBelgiumWrong", "(8007)BE71096123456760", "(8007) BE71096123456760: check digits 71, should be 23"},
    {"IbanNoSuchCountry", "(8007)XX361234567890", "(8007) XX361234567890: no country has code XX"},
    {"IbanKosovoUnassigned", "(8007)XK051212012345678906", "(8007) XK051212012345678906: no country has code XK"},
    {"IbanTooShort", "(8007)BE71096123", "(8007) BE71096123: length 10, an account number has at least 11"},
    // Currencies: 191 the kuna, withdrawn in 2023; 396 the Arab Accounting Dinar, added in 2025.
    {"Iso4217Withdrawn", "(3911)191100", "(3911) 191100: no currency has code 191 in characters 1 to 3"},
    {"Iso4217Current", "(3911)396100", ""},
    {"NozeroprefixLoneZero", "(8011)0", "(8011) 0: a lone zero"},
};

// Takes the table by reference to an array so that its length is deduced and the range-for works;
// passed as a plain pointer it would lose its size. Each row goes down one of two paths: accepted
// input must also make a symbol, and refused input must throw Gs1Error with exactly the expected
// text.
template <std::size_t N> void CheckRules(const RuleCase (&cases)[N])
{
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // An empty message can serve as the mark for acceptance because a refused row always has
        // some text to compare.
        if (row.error.empty()) {
            const Form form = Gs1_128(row.input, ALONE);
            // Goes one step beyond "did not throw": the form must also be something the Code 128
            // encoder can turn into bars. This matters for rows at a limit, such as the one with
            // exactly 48 data characters.
            const std::string elements = barcode::EncodeCode128(form.data, form.start);
            EXPECT_FALSE(elements.empty());
            // Without this an accepted row would fall through to the refusal branch below, which
            // reports a failure when nothing is thrown.
            continue;
        }
        try {
            // The returned form is dropped, since the call is made only for the exception it
            // should throw. Only Gs1Error is caught, so an exception of an unrelated type leaves
            // the function and fails the test instead of passing as a refusal.
            Gs1_128(row.input, ALONE);
            // Reached only if the call above returned. The failure is not fatal, so the remaining
            // rows still run, and the traced row name tells which input got through.
            ADD_FAILURE() << "accepted";
        } catch (const Gs1Error &error) {
            // The expected side is a string_view, so the characters are compared and not two
            // pointers. The check digit rows can be reworked by hand: for 0491234567890 the sum is
            // (0+8+6+4+2+9+0) x 3 = 87 plus 9+7+5+3+1+4 = 29, together 116, so the digit is 4 and
            // the row ending in 5 must say "check digit 5, should be 4".
            EXPECT_EQ(error.what(), row.error);
        }
    }
}

// Like RuleCase, but the option is part of the row, so one input can stand twice with opposite
// verdicts: "(21)ABC123" is refused with the check on and accepted with it off.
struct RequisiteCase
{
    const char *name;
    std::string_view input;
    // Off stands for partners that are printed on another symbol, where this one cannot show them.
    bool requisites;
    // In these messages "or" separates alternatives, any one of which is enough, while "with"
    // joins identifiers that must both be there. So (8030) beside (01) alone is refused, and
    // adding (21) satisfies it. An "nn" stands for any ending in the range: (3100) meets the need
    // for (31nn). Partners have needs too: (37) satisfies (02) but is itself refused until (00) is
    // given.
    std::string_view error; // empty: accepted
};

// The identifiers each needs in the same data, from the dictionary's "req=" and GS1's syntax engine's own cases.
const RequisiteCase REQUISITE_CASES[] = {
    {"ContentAlone", "(02)12345678901231", true, "(02) needs (37) in the same data"},
    {"ContentAloneOnAnotherSymbol", "(02)12345678901231", false, ""},
    {"CountWithoutSscc", "(02)12345678901231(37)123", true, "(37) needs (00) in the same data"},
    {"ContentCountSscc", "(02)12345678901231(37)123(00)123456789012345675", true, ""},
    {"SerialAlone", "(21)ABC123", true, "(21) needs (01) or (03) or (8006) in the same data"},
    {"SerialAloneOnAnotherSymbol", "(21)ABC123", false, ""},
    {"SerialWithGtin", "(21)ABC123(01)12345678901231", true, ""},
    {"SerialWithItip", "(21)ABC123(8006)123456789012310510", true, ""},
    {"SecondarySerialWithoutSerial", "(01)12345678901231(250)ABC123", true, "(250) needs (21) in the same data"},
    {"SecondarySerialWithBoth", "(01)12345678901231(21)XYZ999(250)ABC123", true, ""},
    {"PriceWithoutMeasure", "(01)12345678901231(3925)12599", true,
     "(3925) needs (30) or (31nn) or (32nn) or (35nn) or (36nn) in the same data"},
    {"PriceWithMeasure", "(01)12345678901231(3925)12599(3100)654321", true, ""},
    {"SignatureAlone", "(8030)DIGSIG", true,
     "(8030) needs (00) or (01) with (21) or (253) or (255) or (8003) or (8004) or (8006) with (21) or (8010) with "
     "(8011) or (8017) or (8018) in the same data"},
    {"SignatureOnGtinWithoutSerial", "(8030)DIGSIG(01)12345678901231", true,
     "(8030) needs (00) or (01) with (21) or (253) or (255) or (8003) or (8004) or (8006) with (21) or (8010) with "
     "(8011) or (8017) or (8018) in the same data"},
    {"SignatureOnSerialisedGtin", "(8030)DIGSIG(01)12345678901231(21)ABC123", true, ""},
    {"SignatureOnSscc", "(8030)DIGSIG(00)123456789012345675", true, ""},
    {"SignatureOnComponent", "(8030)DIGSIG(8010)1234567890(8011)123456789012", true, ""},
};

// The order of the identifiers must not matter, so several accepted rows put the partner after the
// identifier that needs it, as in (21) followed by (01). A check made while reading from left to
// right, before the whole input is known, would refuse them.
TEST(Gs1_128, NeedsItsPartnersUnlessTheyStandElsewhere)
{
    for (const auto &row : REQUISITE_CASES) {
        SCOPED_TRACE(row.name);
        // Built afresh for each row because the flag varies; ALONE, with the check switched off
        // for good, would let every refused row through.
        Gs1_128Options options;
        options.requisites = row.requisites;
        if (row.error.empty()) {
            // Unlike the bare call in CheckRules, this macro catches whatever is thrown and
            // records it as a failure, so one wrongly refused row does not stop the rest. The form
            // itself is not looked at here.
            EXPECT_NO_THROW(Gs1_128(row.input, options));
            continue;
        }
        try {
            Gs1_128(row.input, options);
            ADD_FAILURE() << "accepted";
        } catch (const Gs1Error &error) {
            // Alternatives are listed in a fixed order, and the comparison covers that order as
            // well as the identifiers named.
            EXPECT_EQ(std::string(error.what()), row.error);
        }
    }
}

// Covers what is decided before or beside the linters: brackets, identifiers, lengths, character
// sets, pairs that exclude each other and the symbol's capacity. The capacity rows differ by one
// digit: 16 + 22 + 10 = 48 fits, and a ninth digit of serial number makes 16 + 22 + 11 = 49, which
// is refused.
TEST(Gs1_128, ReadsTheElementStringsAsWritten)
{
    CheckRules(WRITING_CASES);
}

// A refused row should break only the rule it is named after, or another check may answer first
// and the message will not match. That is why the digits-only value for (8014) ends in "43", the
// correct check pair for "00": with a wrong pair the row could not show that the missing letter is
// the reason. Keep this in mind when adding rows.
TEST(Gs1_128, KeepsTheDictionarysRules)
{
    CheckRules(LINTER_CASES);
}

} // namespace
