// The convenience-store payment slip: slips laid out by GS1 Japan's payment-collection guideline with check digits
// worked by hand, the Code 128 symbol they make, its printed width against the 60 mm the stores' scanners take, and
// the refusals.
#include "barcode/barcode.h"
#include "gs1/gs1.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>

namespace {

using barcode::gs1::Gs1Error;
using barcode::gs1::PaymentSlip;

// Start C, FNC1 and stop as a worked example gives them: widths 2 1 1 2 3 2, 4 1 1 1 3 1 and 2 3 3 1 1 1 2.
constexpr std::string_view START_C = "301252";
constexpr std::string_view FNC1 = "701050";
constexpr std::string_view STOP = "3450103";
// Start, FNC1, 22 digit pairs and the check character of six elements each, then the stop's seven.
constexpr std::size_t SLIP_ELEMENTS = (1 + 1 + 22 + 1) * 6 + 7;

struct Slip
{
    const char *name;
    std::string_view input;
    std::string_view digits; // all 44, check digit last
    std::string_view data;   // FNC1, then each digit pair named on its own
    std::string_view text;
};

// Check digits by hand: weights 3 and 1 alternate from the 43rd digit leftwards, so with 43 digits the odd places
// counted from the left (the AI's "9" first) weigh 3; the check digit takes the sum up to a multiple of 10.
const Slip SLIPS[] = {
    // 91 912345 012345678901234567890 1 010331 0 123000, a published example slip.
    //   odd places  9+9+2+4+0+2+4+6+8+0+2+4+6+8+0+0+0+3+0+2+0+0 = 69, x3 = 207
    //   even places 1+1+3+5+1+3+5+7+9+1+3+5+7+9+1+1+3+1+1+3+0   = 70; 277, so 3.
    {"PublishedExampleComputed", "9191234501234567890123456789010103310123000",
     "91912345012345678901234567890101033101230003",
     "<FNC1><91><91><23><45><01><23><45><67><89><01><23><45><67><89><01><01><03><31><01><23><00><03>",
     "(91)912345-012345678901234567890-1-010331-0-123000-3"},
    {"PublishedExampleVerified", "91912345012345678901234567890101033101230003",
     "91912345012345678901234567890101033101230003",
     "<FNC1><91><91><23><45><01><23><45><67><89><01><23><45><67><89><01><01><03><31><01><23><00><03>",
     "(91)912345-012345678901234567890-1-010331-0-123000-3"},
    // 91 942386 178953917853935692730 1 030731 1 031290, a published example slip with a stamp.
    //   odd places  9+9+2+8+1+8+5+9+7+5+9+5+9+7+0+0+0+3+1+3+2+0 = 102, x3 = 306
    //   even places 1+4+3+6+7+9+3+1+8+3+3+6+2+3+1+3+7+1+0+1+9   = 81; 387, so 3.
    {"StampedSlip", "9194238617895391785393569273010307311031290", "91942386178953917853935692730103073110312903",
     "<FNC1><91><94><23><86><17><89><53><91><78><53><93><56><92><73><01><03><07><31><10><31><29><03>",
     "(91)942386-178953917853935692730-1-030731-1-031290-3"},
    // 91 512345 000000000000000000042 9 999999 1 000500: a company of prefix 45, the ninth reissue, no due date.
    //   odd places  9+5+2+4+0+0+0+0+0+0+0+0+0+0+2+9+9+9+1+0+5+0 = 55, x3 = 165
    //   even places 1+1+3+5+0+0+0+0+0+0+0+0+0+4+9+9+9+9+0+0+0   = 50; 215, so 5.
    {"NoDueDate", "9151234500000000000000000004299999991000500", "91512345000000000000000000042999999910005005",
     "<FNC1><91><51><23><45><00><00><00><00><00><00><00><00><00><04><29><99><99><99><10><00><50><05>",
     "(91)512345-000000000000000000042-9-999999-1-000500-5"},
    // 91 912345 000000000000000000001 0 240229 0 001000: 29 February of a leap year.
    //   odd places  9+9+2+4+0+0+0+0+0+0+0+0+0+0+1+2+0+2+0+0+0+0 = 29, x3 = 87
    //   even places 1+1+3+5+0+0+0+0+0+0+0+0+0+0+0+4+2+9+0+1+0   = 26; 113, so 7.
    {"LeapDay", "9191234500000000000000000000102402290001000", "91912345000000000000000000001024022900010007",
     "<FNC1><91><91><23><45><00><00><00><00><00><00><00><00><00><00><10><24><02><29><00><01><00><07>",
     "(91)912345-000000000000000000001-0-240229-0-001000-7"},
};

class PaymentSlipForms : public testing::TestWithParam<Slip>
{
};

TEST_P(PaymentSlipForms, GivesTheCode128InputAndThePrintedLine)
{
    const Slip &slip = GetParam();
    const barcode::gs1::Form form = PaymentSlip(slip.input);
    EXPECT_EQ(form.encoder, barcode::gs1::Encoder::Code128);
    EXPECT_EQ(form.start, 'C');
    EXPECT_EQ(form.data, slip.data);
    EXPECT_EQ(form.text, slip.text);
    EXPECT_TRUE(form.addOn.empty());
}

// The symbol of every slip: start C and FNC1, the 44 digits as 22 pairs with no code-set change, 288 modules.
TEST_P(PaymentSlipForms, MakesOneSetCSymbolOf288Modules)
{
    const Slip &slip = GetParam();
    const barcode::gs1::Form form = PaymentSlip(slip.input);
    const std::string elements = barcode::EncodeCode128(form.data, form.start);
    ASSERT_EQ(elements.size(), SLIP_ELEMENTS) << elements;
    EXPECT_EQ(elements.substr(0, 12), std::string(START_C) + std::string(FNC1));
    EXPECT_EQ(elements.substr(elements.size() - STOP.size()), STOP);
    EXPECT_EQ(barcode::Code128Characters(form.data, form.start), slip.digits);
    const int modules = std::accumulate(elements.begin(), elements.end(), 0,
                                        [](int sum, char element) { return sum + (element - '0') / 2 + 1; });
    EXPECT_EQ(modules, barcode::gs1::PAYMENT_SLIP_MODULES);
}

INSTANTIATE_TEST_SUITE_P(WorkedSlips, PaymentSlipForms, testing::ValuesIn(SLIPS),
                         [](const testing::TestParamInfo<Slip> &info) { return std::string(info.param.name); });

// 288 modules at 0.19 mm are 54.72 mm of bars; with the two 2.54 mm quiet zones, 59.80 mm, within 60.
TEST(PaymentSlipSize, FitsTheScannersWidthAtTheSlipsModule)
{
    using namespace barcode::gs1;
    EXPECT_EQ(PAYMENT_SLIP_MODULES, 288);
    EXPECT_NEAR(PAYMENT_SLIP_SYMBOL_WIDTH_MM, 54.72, 1e-9);
    EXPECT_LE(PAYMENT_SLIP_SYMBOL_WIDTH_MM + 2 * PAYMENT_SLIP_QUIET_ZONE_MM, PAYMENT_SLIP_MAX_WIDTH_MM);
    // Three 400 dpi dots (0.1905 mm) still fit; a 0.2 mm module would not.
    EXPECT_GE(PAYMENT_SLIP_MAX_MODULE_MM, 3 * 25.4 / 400);
    EXPECT_GT(288 * 0.2 + 2 * 2.54, PAYMENT_SLIP_MAX_WIDTH_MM);
}

struct Refusal
{
    const char *name;
    std::string_view input;
    std::string_view message;
};

// Each input keeps every rule but the one it names; 43-digit inputs leave the check digit to be computed.
const Refusal REFUSALS[] = {
    {"Empty", "", "(91) 0 characters, should be 44 digits with the check digit or 43 without it"},
    {"FortyTwoDigits", "919123450123456789012345678901010331012300",
     "(91) 42 characters, should be 44 digits with the check digit or 43 without it"},
    {"FortyFiveDigits", "919123450123456789012345678901010331012300031",
     "(91) 45 characters, should be 44 digits with the check digit or 43 without it"},
    {"BracketedAi", "(91)91912345012345678901234567890101033101230003",
     "(91) 48 characters, should be 44 digits with the check digit or 43 without it"},
    {"Letter", "9191234501234567890123A56789010103310123000", "(91) character 'A' at position 23 is not a digit"},
    {"Space", "91 91234501234567890123456789010103310123000", "(91) character ' ' at position 3 is not a digit"},
    // A full-width digit is three bytes in UTF-8 but one character: 43 characters, the first not a digit.
    {"FullWidthDigit", "９191234501234567890123456789010103310123000",
     "(91) character '９' at position 1 is not a digit"},
    {"FullWidthFortyTwo", "９１9123450123456789012345678901010331012300",
     "(91) 42 characters, should be 44 digits with the check digit or 43 without it"},
    {"OtherAi", "9091234501234567890123456789010103310123000", "(91) the slip starts 90, should start 91"},
    {"WrongCheckDigit", "91912345012345678901234567890101033101230007", "(91) check digit 7, should be 3"},
    {"CompanyNotJapanese", "9101234501234567890123456789010103310123000",
     "(91) company code 012345: first digit 0, should be 9 or 5"},
    {"MonthThirteen", "9191234501234567890123456789010113310123000", "(91) due date 011331: month 13"},
    {"MonthZero", "9191234501234567890123456789010100310123000", "(91) due date 010031: month 0"},
    {"DayThirtyTwo", "9191234501234567890123456789010101320123000",
     "(91) due date 010132: day 32, month 1 of 2001 has 31 days"},
    {"DayZero", "9191234501234567890123456789010101000123000",
     "(91) due date 010100: day 0, month 1 of 2001 has 31 days"},
    {"AprilThirtyFirst", "9191234501234567890123456789010104310123000",
     "(91) due date 010431: day 31, month 4 of 2001 has 30 days"},
    {"FebruaryThirtyNonLeap", "9191234501234567890123456789010102300123000",
     "(91) due date 010230: day 30, month 2 of 2001 has 28 days"},
    {"LeapDayOfCommonYear", "9191234501234567890123456789010102290123000",
     "(91) due date 010229: day 29, month 2 of 2001 has 28 days"},
    // 999999 is the slip with no due date; 000000 is no such thing.
    {"ZeroDueDate", "9191234501234567890123456789010000000123000", "(91) due date 000000: month 0"},
    {"StampTwo", "9191234501234567890123456789010103312123000", "(91) stamp flag 2, should be 0 or 1"},
};

class PaymentSlipRefusals : public testing::TestWithParam<Refusal>
{
};

TEST_P(PaymentSlipRefusals, NamesTheBrokenRule)
{
    const Refusal &refusal = GetParam();
    try {
        const barcode::gs1::Form form = PaymentSlip(refusal.input);
        ADD_FAILURE() << "accepted as " << form.data;
    } catch (const Gs1Error &error) {
        EXPECT_EQ(error.what(), refusal.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, PaymentSlipRefusals, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

// 29 February 2000 is a leap day (a year divisible by 400), and the reissue count takes any digit.
TEST(PaymentSlipDueDate, AcceptsTheLeapDayOf2000AndEveryReissueCount)
{
    for (char reissue = '0'; reissue <= '9'; ++reissue) {
        std::string digits = "9191234501234567890123456789010002290123000";
        digits[29] = reissue;
        SCOPED_TRACE(digits);
        EXPECT_NO_THROW(PaymentSlip(digits));
    }
}

} // namespace
