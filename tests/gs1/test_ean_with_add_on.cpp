// EAN-13 and EAN-8 with an add-on: the split at "+", the main number with or without its check digit (a typed one
// verified, never replaced), the add-on's length, and the messages of each refusal.
#include "gs1/gs1.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using barcode::gs1::Encoder;
using barcode::gs1::Form;
using barcode::gs1::Gs1Error;

struct EanCase
{
    const char *name;
    std::string_view text;
    // The form's encoder input, the text under the symbol and the add-on; or the message when it is refused.
    std::string data;
    std::string printed;
    std::string addOn;
    std::string error;
    const char *source;
};

// Check digits worked by hand, weights 3, 1, 3, ... from the digit before the check digit:
// 490123456789: 3 × (9 + 7 + 5 + 3 + 1 + 9) + (8 + 6 + 4 + 2 + 0 + 4) = 102 + 24 = 126, check 4.
// 4901234: 3 × (4 + 2 + 0 + 4) + (3 + 1 + 9) = 30 + 13 = 43, check 7.
// 1234567: 3 × (7 + 5 + 3 + 1) + (6 + 4 + 2) = 48 + 12 = 60, check 0.
const EanCase CASES[] = {
    // Accepted: EAN-13 and EAN-8, with and without a typed check digit, with a 2- or 5-digit add-on or none.
    {"Ean13TwoDigitAddOn", "490123456789+12", "490123456789", "4901234567894", "12", "", "check 4 computed"},
    {"Ean13FiveDigitAddOn", "490123456789+52495", "490123456789", "4901234567894", "52495", "", "book price"},
    {"Ean13CheckDigitTyped", "4901234567894+12", "490123456789", "4901234567894", "12", "", "check 4 verified"},
    {"Ean13NoAddOn", "490123456789", "490123456789", "4901234567894", "", "", "no '+', no add-on"},
    {"Ean13TypedNoAddOn", "4901234567894", "490123456789", "4901234567894", "", "", "check 4 verified"},
    {"Ean8FiveDigitAddOn", "4901234+52495", "4901234", "49012347", "52495", "", "check 7 computed"},
    {"Ean8TypedTwoDigitAddOn", "49012347+05", "4901234", "49012347", "05", "", "check 7 verified"},
    {"Ean8CheckZero", "12345670", "1234567", "12345670", "", "", "weighted sum 60, check 0"},
    {"AddOnLeadingZeros", "490123456789+00000", "490123456789", "4901234567894", "00000", "", "zeros kept"},
    // The main number refused: its length, a character, a check digit that is not the computed one.
    {"Empty", "", "", "", "", "EAN: 0 digits, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8", "nothing"},
    {"OneDigit", "4", "", "", "", "EAN: 1 digit, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8", "singular"},
    {"OnlyAddOn", "+12", "", "", "", "EAN: 0 digits, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8", "no main"},
    {"SixDigits", "490123+12", "", "", "", "EAN: 6 digits, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8",
     "one short of EAN-8"},
    {"NineDigits", "490123456", "", "", "", "EAN: 9 digits, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8",
     "between the forms"},
    {"FourteenDigits", "49012345678940", "", "", "", "EAN: 14 digits, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8",
     "a GTIN-14 is ITF-14's"},
    {"LetterInNumber", "49012A456789+12", "", "", "", "EAN: number: character 'A' at position 6 is not a digit",
     "place from 1"},
    {"BlankInNumber", "4901234 +12", "", "", "", "EAN: number: character ' ' at position 8 is not a digit",
     "a typed check digit's place"},
    {"Ean13WrongCheckDigit", "4901234567890+12", "", "", "", "EAN: check digit 0, should be 4",
     "the encoder alone would replace it"},
    {"Ean8WrongCheckDigit", "49012340", "", "", "", "EAN: check digit 0, should be 7", "EAN-8 as well"},
    // The add-on refused: its length, a character, a second "+".
    {"EmptyAddOn", "490123456789+", "", "", "", "EAN: add-on of 0 digits, should be 2 or 5", "'+' and nothing"},
    {"OneDigitAddOn", "490123456789+1", "", "", "", "EAN: add-on of 1 digit, should be 2 or 5", "too short"},
    {"ThreeDigitAddOn", "490123456789+123", "", "", "", "EAN: add-on of 3 digits, should be 2 or 5", "neither"},
    {"SixDigitAddOn", "4901234+524950", "", "", "", "EAN: add-on of 6 digits, should be 2 or 5", "too long"},
    {"LetterInAddOn", "490123456789+5A495", "", "", "", "EAN: add-on: character 'A' at position 15 is not a digit",
     "place in the whole text"},
    // Full-width characters are three bytes each in UTF-8 and one character each; the command line folds them.
    {"FullWidthNumber", "４９０１２３４５６７８９+12", "", "", "",
     "EAN: number: character '４' at position 1 is not a digit", "12 characters, 36 bytes"},
    {"FullWidthShortNumber", "４９０１２３", "", "", "",
     "EAN: 6 digits, should be 12 or 13 for EAN-13, 7 or 8 for EAN-8", "6 characters, 18 bytes"},
    {"FullWidthAddOn", "490123456789+５２", "", "", "", "EAN: add-on: character '５' at position 14 is not a digit",
     "2 characters, 6 bytes"},
    {"FullWidthAddOnOfThree", "490123456789+５２４", "", "", "", "EAN: add-on of 3 digits, should be 2 or 5",
     "3 characters, 9 bytes"},
    {"TwoMarks", "490123456789+12+34", "", "", "", "EAN: more than one '+', an EAN takes one add-on", "one add-on"},
};

TEST(EanWithAddOn, Cases)
{
    for (const EanCase &row : CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        if (!row.error.empty()) {
            try {
                const Form form = barcode::gs1::EanWithAddOn(row.text);
                ADD_FAILURE() << "no error raised, got " << form.data << " / " << form.text << " + " << form.addOn;
            } catch (const Gs1Error &e) {
                EXPECT_EQ(std::string(e.what()), row.error);
            }
            continue;
        }
        const Form form = barcode::gs1::EanWithAddOn(row.text);
        EXPECT_EQ(form.encoder, Encoder::Jan);
        EXPECT_EQ(form.data, row.data);
        EXPECT_EQ(form.start, 0);
        EXPECT_EQ(form.text, row.printed);
        EXPECT_EQ(form.addOn, row.addOn);
    }
}

} // namespace
