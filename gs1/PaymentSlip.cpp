// The convenience-store payment slip (コンビニ収納用バーコード): one GS1-128 symbol of AI (91) and 42 digits, laid
// out by GS1 Japan's "GS1-128による標準料金代理収納ガイドライン" (流通システム開発センター, April 2014 edition,
// chapter 2 "バーコードの表示", pages 9 to 14; the sixth edition of March 2024 is the current one).
#include "barcode/barcode.h"
#include "gs1/Characters.h"
#include "gs1/gs1.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace barcode::gs1 {
namespace {

// The slip's 44 digits as printed under the symbol, field by field, with their first place (from 0) and length.
struct Field
{
    std::string_view name;
    std::size_t start;
    std::size_t length;
};

constexpr Field AI = {"application identifier", 0, 2};
// 請求書発行企業コード: the issuer's 7-digit JAN company code without its leading "4"; a company with an older
// 5-digit code writes the second digit of its country flag (9 or 5) and its 5 digits.
constexpr Field COMPANY = {"company code", 2, 6};
// 企業任意 / 自由使用欄: the issuer's own reference, padded with zeros to its 21 digits.
constexpr Field OWN = {"company's own field", 8, 21};
// 再発行区分: how many times the slip has been issued again, 0 for the first issue.
constexpr Field REISSUE = {"reissue count", 29, 1};
// 支払期限日: the last day the store takes the payment, YYMMDD; 999999 when the slip has none.
constexpr Field DUE_DATE = {"due date", 30, 6};
// 印紙フラグ: 1 when the store's receipt must carry a revenue stamp, 0 when it need not.
constexpr Field STAMP = {"stamp flag", 36, 1};
// 支払金額: the amount in yen, zero-padded to its 6 digits.
constexpr Field AMOUNT = {"amount", 37, 6};
// The check digit over the 43 digits before it, AI included: modulo 10, weights 3, 1, 3, ... from its left
// neighbour, so the AI's "9" weighs 3.
constexpr Field CHECK = {"check digit", 43, 1};

constexpr std::array<Field, 8> FIELDS = {AI, COMPANY, OWN, REISSUE, DUE_DATE, STAMP, AMOUNT, CHECK};
constexpr std::size_t SLIP_DIGITS = 44;
static_assert(CHECK.start + CHECK.length == SLIP_DIGITS);

constexpr std::string_view SLIP_AI = "91";
constexpr std::string_view NO_DUE_DATE = "999999";
// The first digit of a Japanese JAN company code once its "4" is gone: prefixes 45 and 49.
constexpr std::string_view COMPANY_FIRST_DIGITS = "59";

[[noreturn]] void Refuse(const std::string &message)
{
    throw Gs1Error("(91) " + message);
}

std::string_view Of(std::string_view slip, const Field &field)
{
    return slip.substr(field.start, field.length);
}

int Number(std::string_view digits)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

void RequireLength(std::string_view digits)
{
    const std::size_t n = CharacterCount(digits);
    if (n != SLIP_DIGITS && n != SLIP_DIGITS - 1) {
        Refuse(std::to_string(n) + " characters, should be 44 digits with the check digit or 43 without it");
    }
}

void RequireDigits(std::string_view digits)
{
    if (const std::string fault = NotDigits(digits, 0, digits.size()); !fault.empty()) {
        Refuse(fault);
    }
}

void RequireAi(std::string_view slip)
{
    if (Of(slip, AI) != SLIP_AI) {
        Refuse("the slip starts " + std::string(Of(slip, AI)) + ", should start 91");
    }
}

void RequireCompany(std::string_view slip)
{
    const std::string_view company = Of(slip, COMPANY);
    if (COMPANY_FIRST_DIGITS.find(company.front()) == std::string_view::npos) {
        Refuse(std::string(COMPANY.name) + " " + std::string(company) + ": first digit " + company.front() +
               ", should be 9 or 5");
    }
}

bool LeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : DAYS[month - 1];
}

// YY is a year of this century: slips are due within months of their issue.
void RequireDueDate(std::string_view slip)
{
    const std::string_view date = Of(slip, DUE_DATE);
    if (date == NO_DUE_DATE) {
        return;
    }
    const std::string prefix = std::string(DUE_DATE.name) + " " + std::string(date) + ": ";
    const int year = 2000 + Number(date.substr(0, 2));
    const int month = Number(date.substr(2, 2));
    const int day = Number(date.substr(4, 2));
    if (month < 1 || month > 12) {
        Refuse(prefix + "month " + std::to_string(month));
    }
    if (day < 1 || day > DaysInMonth(year, month)) {
        Refuse(prefix + "day " + std::to_string(day) + ", month " + std::to_string(month) + " of " +
               std::to_string(year) + " has " + std::to_string(DaysInMonth(year, month)) + " days");
    }
}

void RequireStamp(std::string_view slip)
{
    const char flag = Of(slip, STAMP).front();
    if (flag != '0' && flag != '1') {
        Refuse(std::string(STAMP.name) + " " + flag + ", should be 0 or 1");
    }
}

// The 44 digits of a slip given with or without its check digit; a given one must be the computed one.
std::string WithCheckDigit(std::string_view digits)
{
    const std::string_view body = digits.substr(0, SLIP_DIGITS - 1);
    const char computed = static_cast<char>('0' + barcode::Mod10CheckValue(body));
    if (digits.size() == SLIP_DIGITS && digits.back() != computed) {
        Refuse(std::string(CHECK.name) + " " + digits.back() + ", should be " + computed);
    }
    return std::string(body) + computed;
}

// The Code 128 input: FNC1, then every digit pair as its own set C character, "<91><91><23>...".
std::string Code128Input(std::string_view slip)
{
    std::string data = "<FNC1>";
    for (std::size_t i = 0; i < slip.size(); i += 2) {
        data += "<" + std::string(slip.substr(i, 2)) + ">";
    }
    return data;
}

// The line under the symbol: the AI in brackets, then the fields apart by hyphens so that a clerk can read the due
// date and the amount off the slip.
std::string PrintedText(std::string_view slip)
{
    std::string text = "(" + std::string(Of(slip, AI)) + ")";
    for (std::size_t i = 1; i < FIELDS.size(); ++i) {
        text += i > 1 ? "-" : "";
        text += Of(slip, FIELDS[i]);
    }
    return text;
}

} // namespace

Form PaymentSlip(std::string_view digits)
{
    RequireLength(digits);
    RequireDigits(digits);
    RequireAi(digits);
    RequireCompany(digits);
    RequireDueDate(digits);
    RequireStamp(digits);
    const std::string slip = WithCheckDigit(digits);

    Form form;
    form.encoder = Encoder::Code128;
    // 44 digits make 22 pairs of code set C after FNC1, the AI's "91" the first of them.
    form.data = Code128Input(slip);
    form.start = 'C';
    form.text = PrintedText(slip);
    return form;
}

} // namespace barcode::gs1
