// ITF-14: GTIN-14s whose check digits are worked by hand, the 77-element symbol they make, and the refusals.
#include "barcode/barcode.h"
#include "gs1/gs1.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using barcode::gs1::Gs1Error;
using barcode::gs1::Itf14;

// Start, 7 pairs of ten elements, stop.
constexpr std::size_t ITF14_ELEMENTS = 4 + 7 * 10 + 3;
constexpr std::string_view START = "1010";
constexpr std::string_view STOP = "301";

struct Case
{
    const char *name;
    std::string_view input;
    std::string_view gtin;    // the 14 digits, or empty for a refusal
    std::string_view message; // what() of the refusal
};

// Check digits by hand: weight 3 on the 13th digit and every other one leftwards, weight 1 between; the check digit
// takes the sum up to a multiple of 10.
const Case CASES[] = {
    // 1456995111617: (7+6+1+5+9+5+1) x 3 = 102, 1+1+1+9+6+4 = 22; 124, so 6 (a published worked example).
    {"WorkedExample", "1456995111617", "14569951116176", ""},
    {"WorkedExampleVerified", "14569951116176", "14569951116176", ""},
    // 1491234567890: (0+8+6+4+2+9+1) x 3 = 90, 9+7+5+3+1+4 = 29; 119, so 1.
    {"IndicatorOne", "1491234567890", "14912345678901", ""},
    // 0490123456789: (9+7+5+3+1+9+0) x 3 = 102, 8+6+4+2+0+4 = 24; 126, so 4.
    {"IndicatorZero", "0490123456789", "04901234567894", ""},
    // 9491234500010, a variable-measure case: (0+0+0+4+2+9+9) x 3 = 72, 1+0+5+3+1+4 = 14; 86, so 4.
    {"VariableMeasure", "94912345000104", "94912345000104", ""},
    // A sum that is a multiple of 10 gives 0, not 10.
    {"SumOfZero", "0000000000000", "00000000000000", ""},
    {"WrongCheckDigit", "04901234567895", "", "ITF-14: check digit 5, should be 4"},
    {"CheckDigitTen", "14569951116170", "", "ITF-14: check digit 0, should be 6"},
    {"Empty", "", "", "ITF-14: 0 characters, should be 14 digits with the check digit or 13 without it"},
    {"TwelveDigits", "049012345678", "",
     "ITF-14: 12 characters, should be 14 digits with the check digit or 13 without it"},
    {"Fifteen", "049012345678941", "",
     "ITF-14: 15 characters, should be 14 digits with the check digit or 13 without it"},
    {"Letter", "04901234X6789", "", "ITF-14: character 'X' at position 9 is not a digit"},
    {"GroupedAsPrinted", "1 49 12345 67890 1", "",
     "ITF-14: 18 characters, should be 14 digits with the check digit or 13 without it"},
    {"Space", "0490123456789 ", "", "ITF-14: character ' ' at position 14 is not a digit"},
    // Full-width digits are three bytes each in UTF-8 but one character; the command line folds them before.
    {"FullWidthDigit", "０490123456789", "", "ITF-14: character '０' at position 1 is not a digit"},
    {"FullWidthTooShort", "１２３", "",
     "ITF-14: 3 characters, should be 14 digits with the check digit or 13 without it"},
};

class Itf14Cases : public testing::TestWithParam<Case>
{
};

TEST_P(Itf14Cases, GivesTheGtinOrNamesTheBrokenRule)
{
    const Case &row = GetParam();
    try {
        const barcode::gs1::Form form = Itf14(row.input);
        ASSERT_FALSE(row.gtin.empty()) << "accepted as " << form.data;
        EXPECT_EQ(form.encoder, barcode::gs1::Encoder::Itf);
        EXPECT_EQ(form.data, row.gtin);
        EXPECT_EQ(form.start, 0);
        EXPECT_EQ(form.text, row.gtin);
        EXPECT_TRUE(form.addOn.empty());

        // The encoder adds no check digit of its own: the 14 digits make exactly 7 pairs.
        const std::string elements = barcode::EncodeItf(form.data, false);
        ASSERT_EQ(elements.size(), ITF14_ELEMENTS) << elements;
        EXPECT_EQ(elements.substr(0, START.size()), START);
        EXPECT_EQ(elements.substr(elements.size() - STOP.size()), STOP);
    } catch (const Gs1Error &error) {
        EXPECT_EQ(error.what(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Gtins, Itf14Cases, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
