// Digit reading, the conversion error's message and the modulo-10 check digit.
#include "barcode/barcode.h"

#include <gtest/gtest.h>

namespace {

using barcode::EConvertError;

struct CheckDigitCase
{
    const char *name;
    std::string_view body;
    std::string_view expected;
    const char *source;
};

const CheckDigitCase CHECK_DIGIT_CASES[] = {
    {"EanThirteenBody", "490123456789", "4901234567894", "weighted sum 126 worked by hand"},
    {"EanEightBody", "4901234", "49012347", "weighted sum 43 worked by hand"},
    {"ItfBody", "12345", "123457", "weighted sum 33 worked by hand"},
    {"EmptyBody", "", "0", "sum 0"},
    {"SumMultipleOfTen", "1234567", "12345670", "weighted sum 60: check 0, never 10"},
    {"SingleDigit", "5", "55", "5 x 3 = 15"},
};

TEST(Mod10CheckDigit, AppendsTheCheckDigit)
{
    for (const auto &row : CHECK_DIGIT_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        EXPECT_EQ(barcode::Mod10CheckDigit(row.body), row.expected);
    }
}

TEST(Mod10CheckDigit, NamesTheRightmostNonDigit)
{
    try {
        barcode::Mod10CheckDigit("A12B3");
        FAIL() << "no error raised";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.text(), "B");
        EXPECT_STREQ(e.what(), "'B' は整数ではありません");
    }
}

TEST(DigitReading, AcceptsExactlyTheTenDigits)
{
    for (int c = -128; c < 128; ++c) {
        const char ch = static_cast<char>(c);
        SCOPED_TRACE(c);
        if (ch >= '0' && ch <= '9') {
            EXPECT_EQ(barcode::ReadDigit(ch), ch - '0');
            EXPECT_EQ(barcode::ReadZeroDigit(ch), ch - '0');
        } else {
            EXPECT_THROW(barcode::ReadDigit(ch), EConvertError);
            EXPECT_THROW(barcode::ReadZeroDigit(ch), EConvertError);
        }
    }
}

struct MessageCase
{
    const char *name;
    char character;
    std::string_view oneCharacterMessage;
    std::string_view twoCharacterMessage;
};

// Texts the digit reading can meet: ASCII, a half-width katakana byte, a lone lead byte of a double-byte
// character (no character on its own), NUL from an empty field.
const MessageCase MESSAGE_CASES[] = {
    {"Letter", 'A', "'A' は整数ではありません", "'0A' は整数ではありません"},
    {"Blank", ' ', "' ' は整数ではありません", "'0 ' は整数ではありません"},
    {"HalfWidthKatakana", '\xB1', "'ｱ' は整数ではありません", "'0ｱ' は整数ではありません"},
    {"LoneLeadByte", '\x82', "'・' は整数ではありません", "'0・' は整数ではありません"},
    {"Nul", '\0', "'・' は整数ではありません", "'0・' は整数ではありません"},
};

TEST(DigitReading, MessageQuotesTheConvertedTextAsUtf8)
{
    for (const auto &row : MESSAGE_CASES) {
        SCOPED_TRACE(row.name);
        try {
            barcode::ReadDigit(row.character);
            ADD_FAILURE() << "no error from the one-character form";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.what(), row.oneCharacterMessage);
            EXPECT_EQ(e.text(), std::string(1, row.character));
        }
        try {
            barcode::ReadZeroDigit(row.character);
            ADD_FAILURE() << "no error from the two-character form";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.what(), row.twoCharacterMessage);
            EXPECT_EQ(e.text(), (std::string{'0', row.character}));
        }
    }
}

TEST(ShiftJisToUtf8, DecodesDoubleByteTextAndMarksBrokenBytes)
{
    EXPECT_EQ(barcode::ShiftJisToUtf8("\x82\xA0\x83\x65"), "あテ");
    EXPECT_EQ(barcode::ShiftJisToUtf8("a\x82"), "a・");
    EXPECT_EQ(barcode::ShiftJisToUtf8("\xFF"
                                      "b"),
              "・b");
    EXPECT_EQ(barcode::ShiftJisToUtf8(""), "");
}

} // namespace
