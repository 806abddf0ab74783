// The postal customer barcode: data positions, letters, skipped bytes, the 20-byte window and the check.
#include "barcode/barcode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Symbol characters, three bars each followed by a gap: 7 long, 6 up, 3 down, 2 timing, 0 gap.
const std::string START = "007030";
const std::string STOP = "307000";
const std::string D0 = "702020";
const std::string D1 = "707020";
const std::string D2 = "703060";
const std::string D3 = "307060";
const std::string D4 = "706030";
const std::string D5 = "702070";
const std::string D6 = "306070";
const std::string D7 = "607030";
const std::string D8 = "603070";
const std::string D9 = "207070";
const std::string HYPHEN = "207020"; // value 10
const std::string CC1 = "306020";    // 11
const std::string CC2 = "302060";    // 12
const std::string CC3 = "603020";    // 13
const std::string CC4 = "203060";    // 14, the blank
const std::string CC5 = "602030";    // 15
const std::string CC6 = "206030";    // 16
const std::string CC7 = "202070";    // 17
const std::string CC8 = "707070";    // 18

std::string Times(int n, const std::string &piece)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += piece;
    }
    return out;
}

// What the window passes: the text with blanks up to 21 characters.
std::string Padded(std::string_view text)
{
    std::string out(text);
    if (out.size() < 21) {
        out.append(21 - out.size(), ' ');
    }
    return out;
}

const std::string DIGITS_1_TO_9 = D1 + D2 + D3 + D4 + D5 + D6 + D7 + D8 + D9;

// 20 x CC4, sum 280 = 14 x 19 + 14, check 19 - 14 = 5; written out in full.
const std::string ALL_BLANKS = "007030"
                               "203060203060203060203060203060203060203060203060203060203060"
                               "203060203060203060203060203060203060203060203060203060203060"
                               "702070"
                               "307000";
// 1..7 (28) + 13 x CC4 (182) = 210 = 11 x 19 + 1, check 18 = CC8.
const std::string POSTAL_CODE = START + D1 + D2 + D3 + D4 + D5 + D6 + D7 + Times(13, CC4) + CC8 + STOP;
// CC3 (13) + 5 + 18 x CC4 (252) = 270 = 14 x 19 + 4, check 15 = CC5.
const std::string LETTER_Z = START + CC3 + D5 + Times(18, CC4) + CC5 + STOP;
// "a" skipped but read; 1 + 18 x CC4 (252) = 253 = 13 x 19 + 6, check 13 = CC3; 19 positions.
const std::string LOWER_CASE_SKIPPED = START + D1 + Times(18, CC4) + CC3 + STOP;
// Two bytes skipped, "1", then 17 blanks: 1 + 238 = 239 = 12 x 19 + 11, check 8; 18 positions.
const std::string TWO_SKIPPED_THEN_ONE = START + D1 + Times(17, CC4) + D8 + STOP;

struct CustomerCase
{
    const char *name;
    std::string data;
    std::string expected;
    int positions; // data positions written
    const char *source;
};

const CustomerCase CUSTOMER_CASES[] = {
    {"EmptyField", Padded(""), ALL_BLANKS, 20, "21 blanks, worked example"},
    {"PostalCode", Padded("1234567"), POSTAL_CODE, 20, "worked example: check CC8"},
    {"LetterZ", Padded("Z"), LETTER_Z, 20, "worked example: Z is CC3 5, check CC5"},
    {"TwentyZeros", std::string(20, '0'), START + Times(21, D0) + STOP, 20, "sum 0 gives check 0, not 19"},
    {"TwentyNines", std::string(20, '9'), START + Times(20, D9) + HYPHEN + STOP, 20,
     "sum 180 = 9 x 19 + 9, check 10 written as the hyphen"},
    {"LetterInLastTwoPositions", Padded("123456789012345678A"),
     START + DIGITS_1_TO_9 + D0 + D1 + D2 + D3 + D4 + D5 + D6 + D7 + D8 + CC1 + D0 + D3 + STOP, 20,
     "81 + CC1 11 + 0 = 92 = 4 x 19 + 16, check 3"},
    {"LetterInLastPosition", Padded("1234567890123456789Z"),
     START + DIGITS_1_TO_9 + D0 + DIGITS_1_TO_9 + CC4 + HYPHEN + STOP, 20,
     "letter with one position left is CC4: 90 + 14 = 104 = 5 x 19 + 9, check 10"},
    {"TwentyLetters", Padded("ABCDEFGHIJKLMNOPQRST"),
     START + CC1 + D0 + CC1 + D1 + CC1 + D2 + CC1 + D3 + CC1 + D4 + CC1 + D5 + CC1 + D6 + CC1 + D7 + CC1 + D8 + CC1 +
         D9 + CC6 + STOP,
     20, "A to J fill 20 positions: 10 x 11 + 45 = 155 = 8 x 19 + 3, check 16"},
    {"LetterGroups", Padded("AJKTUZ"),
     START + CC1 + D0 + CC1 + D9 + CC2 + D0 + CC2 + D9 + CC3 + D0 + CC3 + D5 + Times(8, CC4) + D2 + STOP, 20,
     "each group's ends: 11 + 20 + 12 + 21 + 13 + 18 + 8 x 14 = 207 = 10 x 19 + 17, check 2"},
    {"HyphenAndDigits", Padded("1234567-8"),
     START + D1 + D2 + D3 + D4 + D5 + D6 + D7 + HYPHEN + D8 + Times(11, CC4) + D9 + STOP, 20,
     "28 + 10 + 8 + 11 x 14 = 200 = 10 x 19 + 10, check 9"},
    {"LowerCaseSkipped", Padded("a1"), LOWER_CASE_SKIPPED, 19, "worked example: 132 digits"},
    {"CountStopsAtTwenty", "12345678901234567890999", START + DIGITS_1_TO_9 + D0 + DIGITS_1_TO_9 + D0 + D5 + STOP, 20,
     "bytes after 20 positions ignored: 90 = 4 x 19 + 14, check 5"},
    {"ReadStopsAtTwentyBytes", "abc" + std::string(17, ' ') + "123Z", START + Times(17, CC4) + D9 + STOP, 17,
     "3 skipped + 17 blanks are the 20 bytes read: 238 = 12 x 19 + 10, check 9"},
    {"DoubleByteSkipped",
     Padded("\x82\xA0"
            "1"),
     TWO_SKIPPED_THEN_ONE, 18, "Shift_JIS あ: both bytes skipped but read"},
    {"HighBytesSkipped",
     Padded("\xB1\xFF"
            "1"),
     TWO_SKIPPED_THEN_ONE, 18, "half-width katakana and 0xFF skipped"},
    {"ControlAndSignSkipped", Padded("\0#1"sv), TWO_SKIPPED_THEN_ONE, 18, "NUL and # skipped"},
    // Shorter than the window's padding: the missing bytes read as blanks.
    {"ShortPostalCode", "1234567", POSTAL_CODE, 20, "same as the padded text"},
    {"ShortEmpty", "", ALL_BLANKS, 20, "same as 21 blanks"},
    {"ShortLetter", "Z", LETTER_Z, 20, "same as the padded text"},
    {"ShortSkipped", "a1", LOWER_CASE_SKIPPED, 19, "same as the padded text"},
};

TEST(EncodeCustomer, Cases)
{
    for (const auto &row : CUSTOMER_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        // Exactly the row's bytes on the heap, so a read past the data shows under AddressSanitizer.
        const std::vector<char> buffer(row.data.begin(), row.data.end());
        const std::string result = barcode::EncodeCustomer(std::string_view(buffer.data(), buffer.size()));
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(result.size(), static_cast<std::size_t>(6 * (row.positions + 3)));
        EXPECT_EQ(result.find_first_not_of("02367"), std::string::npos) << result;
    }
}

} // namespace
