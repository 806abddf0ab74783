// Customer barcode data from addresses: the worked examples of Japan Post's 郵便番号・バーコードマニュアル
// (https://www.post.japanpost.jp/zipcode/zipmanual/, pages p17 to p22, "バーコードに必要な文字情報の抜き出し法"
// 1/9 to 6/9), then our own decisions around them: where the number part of a whole address starts, the forms of a
// postal code, the characters folded and the numerals read. Every row's data is also handed to the encoder.
#include "address/address.h"
#include "barcode/barcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using barcode::address::AddressError;
using barcode::address::ExtractCustomerData;

struct ExtractCase
{
    const char *name;
    const char *postalCode;
    const char *address;
    // The data, or nullptr when the extraction refuses the input.
    const char *expected;
    const char *source;
};

// The manual's own examples. Where the manual shows the address without its postal code, the code is the town's.
const ExtractCase MANUAL_CASES[] = {
    // p17 (1/9): the outline, address A and B, then the data.
    {"Kasumigaseki", "100-0013", "東京都千代田区霞が関1丁目3番2号 郵便プラザ503室", "10000131-3-2-503",
     "p17 1/9, worked through"},
    // p18 (2/9): splitting the address; the data follows from the rules of p19.
    {"Midoricho", "263-0023", "千葉県千葉市稲毛区緑町3丁目30-8 郵便ビル403号", "26300233-30-8-403",
     "p18 2/9, postal code 263-0023 given"},
    {"KitaRokujoHigashi4", "060-0906", "北海道札幌市東区北六条東4丁目 郵便センター6号館", "06009064-6",
     "p18 2/9: 六条 is no marker, so the number part starts at 4"},
    {"KitaRokujoHigashi8", "065-0006", "北海道札幌市東区北六条東8丁目 郵便センター10号館", "06500068-10", "p18 2/9"},
    // p19 (3/9): the basic rules worked through, then the supplementary rules.
    {"Ukyozuka", "273-0102", "千葉県鎌ケ谷市右京塚 東3丁目-20-5 郵便・A&bコーポB604号", "27301023-20-5B604",
     "p19 3/9: & and ・ deleted, so A&b is the pair AB and a hyphen; B604 kept, its hyphen dropped"},
    {"KabechoKanjiNumerals", "198-0036", "東京都青梅市河辺町十一丁目六番地一号 郵便タワー601", "198003611-6-1-601",
     "p19 3/9 supplementary: numerals before 丁目, 番地, 号"},
    {"Chiwari", "027-0203", "岩手県宮古市大字津軽石第二十一地割大淵世412", "027020321-412",
     "p19 3/9 supplementary: numerals before 地割"},
    {"NakadaideichoCho", "590-0016", "大阪府堺市堺区中田出井町四丁六番十九号", "59000164-6-19",
     "p19 3/9 supplementary: numerals before 丁 and 番"},
    {"InadachoSen", "080-0831", "北海道帯広市稲田町南七線 西28", "08008317-28",
     "p19 3/9 supplementary: numerals before 線"},
    {"TaitoFloor", "110-0016", "東京都台東区台東5-6-3 ABCビル10F", "11000165-6-3-10",
     "p19 3/9 supplementary: F after digits is the floor; ABC is a run"},
    {"MinatojimaFloorBetweenNumbers", "650-0046", "兵庫県神戸市中央区港島中町9丁目7-6 郵便シティA棟1F1号",
     "65000469-7-6A1-1", "p19 3/9 supplementary: 1F1 is floor 1, number 1"},
    {"AobachoLetters", "623-0011", "京都府綾部市青野町綾部6-7 LプラザB106", "62300116-7LB106",
     "p19 3/9 supplementary: single letters kept, their hyphens dropped"},
    {"Horiminai", "014-0113", "秋田県大仙市堀見内 南田茂木 添60-1", "014011360-1", "p19 3/9"},
    {"Nirasaki", "407-0033", "山梨県韮崎市龍岡町下條南割 韮崎400", "4070033400", "p19 3/9"},
    // p20 (4/9): joining the postal code and the number part, and the 20 positions.
    {"Miyatacho", "317-0055", "茨城県日立市宮田町6丁目7-14 ABCビル2F", "31700556-7-14-2", "p20 4/9"},
    {"CutAtTwenty", "064-0804", "北海道札幌市中央区南四条西29丁目1524-23 第2郵便ハウス501", "064080429-1524-23-2-",
     "p20 4/9: 20th position a hyphen, the rest cut"},
    {"LetterAtTwenty", "910-0067", "福井県福井市新田塚3丁目80-25 J1ビル2-B", "91000673-80-25J1-2B",
     "p20 4/9: B's control code falls on the 20th position; the manual keeps it, the encoder writes a blank"},
    // p22 (6/9): a business's own postal code, and a post-office box under the offices' shared code.
    {"BusinessOwnCode", "100-8792", "", "1008792", "p22 6/9: the individual number alone"},
    {"PostOfficeBox", "980-8691", "宮城県仙台市青葉区 仙台中央郵便局 私書箱第215号", "9808691215",
     "p22 6/9: shared code 980-8691 and box 215; the address text is ours"},
};

// Our decisions, each row with the reason its expectation holds.
const ExtractCase OUR_CASES[] = {
    // The postal code.
    {"PostalCodeWithoutHyphen", "1000013", "1丁目3番2号", "10000131-3-2", "7 digits as they are"},
    {"PostalCodeFullWidth", "１００－００１３", "1丁目3番2号", "10000131-3-2", "full-width digits and hyphen"},
    {"PostalCodeWithMark", "〒 100-0013 ", "1丁目3番2号", "10000131-3-2", "〒 and blanks around it"},
    {"PostalCodeShort", "100-001", "1丁目", nullptr, "6 digits"},
    {"PostalCodeLong", "10000134", "1丁目", nullptr, "8 digits"},
    {"PostalCodeHyphenMisplaced", "1000-013", "1丁目", nullptr, "the hyphen stands after the third digit"},
    {"PostalCodeLetters", "ABC-DEFG", "1丁目", nullptr, "not digits"},
    {"PostalCodeEmpty", "", "1丁目", nullptr, "nothing"},
    // Address B alone gives what the whole address gives.
    {"AddressBAlone", "100-0013", "1丁目3番2号 郵便プラザ503室", "10000131-3-2-503", "same as p17's whole address"},
    {"NoNumber", "100-0013", "東京都千代田区霞が関 郵便センター", "1000013", "nothing to extract"},
    // Town names with kanji numerals before a marker that does not carry on with a number.
    {"Hatchobori", "104-0032", "東京都中央区八丁堀3丁目5-1", "10400323-5-1", "八丁堀: 丁 followed by 堀"},
    {"Sanbancho", "102-0075", "東京都千代田区三番町6-1", "10200756-1", "三番町: 番 followed by 町"},
    {"Minowa", "110-0011", "東京都台東区三ノ輪1丁目2-3", "11000111-2-3", "三ノ輪: ノ followed by 輪"},
    {"Yotsuya", "160-0004", "東京都新宿区四谷1丁目", "16000041", "四谷: no marker at all"},
    {"LetterBeforeNumber", "540-0005", "大阪府大阪市中央区上町A-7", "5400005A7",
     "a single letter just before the first digit is part of the number"},
    {"LetterBeforeBuildingWord", "100-0013", "F棟2", "1000013F2",
     "p19 3/9 keeps single letters; an F after no digit is no floor"},
    {"LetterAfterTown", "100-0013", "東京都千代田区霞が関A棟2号室", "1000013A2",
     "a town name holds no letter standing alone, so A is the number part's"},
    {"FullWidthLetterBeforeNumber", "100-0013", "Ａ棟２", "1000013A2", "full-width A and 2 folded, A kept"},
    {"LettersInARunBeforeNumber", "110-0016", "ABC棟2", "11000162", "ABC is a run, made a hyphen and dropped"},
    {"LetterWithoutNumber", "100-0013", "霞が関B棟", "1000013B", "a single letter is kept with no number after it"},
    // Characters.
    {"FullWidthAddress", "100-0013", "１丁目３－２　ｂ６０４", "10000131-3-2B604",
     "full-width digits, hyphen, blank and small letter"},
    {"DashLookAlikes", "100-0013", "1‐3―2−4", "10000131-3-2-4", "hyphen, horizontal bar and minus as hyphens"},
    {"FullStopDeleted", "100-0013", "1.2番", "100001312", "the full stop is deleted, not a break"},
    {"SlashJoinsLetters", "100-0013", "5番 A/B棟", "10000135", "A/B closes up to a run of two letters"},
    {"BrokenUtf8", "100-0013",
     "1\xff"
     "2",
     "10000131-2", "a broken byte is a character like any other"},
    {"TrailingHyphen", "100-0013", "5-6-", "10000135-6", "a hyphen at the end carries nothing"},
    // Kanji numerals.
    {"HundredOne", "100-0013", "百一番地", "1000013101", "百一 is 101"},
    {"DigitByDigit", "100-0013", "一〇五番地", "1000013105", "一〇五 is 105"},
    {"ThousandsAndTens", "100-0013", "千二百三十四番地の二十号", "10000131234-20", "千二百三十四 and 二十"},
    {"NumeralWithoutMarker", "100-0013", "5番 第二ビル", "10000135", "二 before ビル stays kanji: a hyphen"},
    {"BoxInKanji", "980-8691", "私書箱二一五号", "9808691215", "the box number in kanji numerals"},
};

// What the window and the command line hand the encoder: the data with blanks up to 21 characters.
std::string Padded(std::string_view data)
{
    std::string out(data);
    out.resize(std::max<std::size_t>(out.size(), 21), ' ');
    return out;
}

constexpr std::size_t PATTERN = 6;
// Start, 20 data positions, check character and stop.
constexpr std::size_t SYMBOL_LENGTH = PATTERN * 23;

void CheckRows(const ExtractCase *rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const ExtractCase &row = rows[i];
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        if (row.expected == nullptr) {
            EXPECT_THROW(ExtractCustomerData(row.postalCode, row.address), AddressError);
            continue;
        }
        const auto extraction = ExtractCustomerData(row.postalCode, row.address);
        EXPECT_EQ(extraction.data, row.expected);
        ASSERT_FALSE(extraction.steps.empty());
        EXPECT_EQ(extraction.steps.back(), std::string("data: ") + row.expected);
        const std::string symbol = barcode::EncodeCustomer(Padded(extraction.data));
        EXPECT_EQ(symbol.size(), SYMBOL_LENGTH);
    }
}

TEST(ExtractCustomerData, ManualExamples)
{
    CheckRows(MANUAL_CASES, std::size(MANUAL_CASES));
}

TEST(ExtractCustomerData, OurDecisions)
{
    CheckRows(OUR_CASES, std::size(OUR_CASES));
}

// The symbols of two worked examples, at the positions the manual shows.
TEST(ExtractCustomerData, EncodedAsTheManualShows)
{
    // p21 (5/9): 1000013 1-3-2-503 has the check character 9.
    const std::string kasumigaseki =
        barcode::EncodeCustomer(Padded(ExtractCustomerData("100-0013", "1丁目3番2号 郵便プラザ503室").data));
    EXPECT_EQ(kasumigaseki.substr(PATTERN * 21, PATTERN), "207070"); // 9

    // p20 (4/9): 9100067 3-80-25 J1-2 and B's control code CC1 on the 20th position. Our encoder writes CC4
    // there, as for any letter with one position left (known difference manual-customer-letter-at-last-position).
    const std::string fukui =
        barcode::EncodeCustomer(Padded(ExtractCustomerData("910-0067", "3丁目80-25 J1ビル2-B").data));
    EXPECT_EQ(fukui.substr(PATTERN * 15, PATTERN), "306020"); // CC1 of J
    EXPECT_EQ(fukui.substr(PATTERN * 16, PATTERN), "207070"); // 9 of J
    EXPECT_EQ(fukui.substr(PATTERN * 19, PATTERN), "703060"); // 2
    EXPECT_EQ(fukui.substr(PATTERN * 20, PATTERN), "203060"); // CC4 where the manual has CC1
}

// The steps name each rule that changed the text, in order.
TEST(ExtractCustomerData, Steps)
{
    const auto extraction = ExtractCustomerData("198-0036", "東京都青梅市河辺町十一丁目六番地一号 郵便タワー601");
    const std::vector<std::string> expected = {
        "postal code: 198-0036 -> 1980036",
        "number part: 十一丁目六番地一号 郵便タワー601 (after the town, 東京都青梅市河辺町)",
        "kanji numerals: 十一丁目 -> 11丁目",
        "kanji numerals: 六番地 -> 6番地",
        "kanji numerals: 一号 -> 1号",
        "kept digits, hyphens and single letters: 11丁目6番地1号 郵便タワー601 -> 11-6-1-601",
        "data: 198003611-6-1-601",
    };
    EXPECT_EQ(extraction.steps, expected);
}

} // namespace
