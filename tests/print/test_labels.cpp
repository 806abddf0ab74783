// Address labels through the print library's interface: where each label lies on its sheet, the sheets refused with
// the numbers that say why, every label's text and barcode kept inside it whatever its length, and the PDF drawing
// each character from one shared outline. Sheet positions are worked out by hand from the sheet's measures.
#include "barcode/barcode.h"
#include "print/print.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using barcode::print::AddressLabel;
using barcode::print::Box;
using barcode::print::CheckLabels;
using barcode::print::LabelLayout;
using barcode::print::LabelOptions;
using barcode::print::LabelSheet;
using barcode::print::LabelsPdf;
using barcode::print::LayOutLabel;
using barcode::print::PlaceOfLabel;

constexpr double TOLERANCE = 1e-9;
// A dot at 600 dpi: the barcode's corner is rounded to the printer's dots.
constexpr double DOT = 25.4 / 600;
constexpr double POINTS_PER_MM = 72 / 25.4;

AddressLabel Kasumigaseki()
{
    return {"100-0013",
            {"東京都千代田区霞が関1丁目3番2号", "郵便プラザ503室"},
            "日本郵便株式会社",
            "郵便 太郎",
            barcode::EncodeCustomer("10000131-3-2-503     ")};
}

void ExpectBox(const Box &box, double left, double top, double right, double bottom)
{
    EXPECT_NEAR(box.left, left, TOLERANCE);
    EXPECT_NEAR(box.top, top, TOLERANCE);
    EXPECT_NEAR(box.right, right, TOLERANCE);
    EXPECT_NEAR(box.bottom, bottom, TOLERANCE);
}

bool Within(const Box &inner, const Box &outer)
{
    return inner.left >= outer.left - TOLERANCE && inner.top >= outer.top - TOLERANCE &&
           inner.right <= outer.right + TOLERANCE && inner.bottom <= outer.bottom + TOLERANCE;
}

// The default sheet: 2 x 6 labels of 86.4 x 42.3 mm edge to edge, centred on A4: (210 - 172.8) / 2 = 18.6 mm and
// (297 - 253.8) / 2 = 21.6 mm from the paper's edges.
TEST(LabelSheet, LabelsRunAcrossThenDownAndStartAgainOnEachPage)
{
    const LabelSheet sheet;
    ExpectBox(PlaceOfLabel(sheet, 0), 18.6, 21.6, 105.0, 63.9);
    ExpectBox(PlaceOfLabel(sheet, 1), 105.0, 21.6, 191.4, 63.9);
    ExpectBox(PlaceOfLabel(sheet, 2), 18.6, 63.9, 105.0, 106.2);
    ExpectBox(PlaceOfLabel(sheet, 11), 105.0, 233.1, 191.4, 275.4);
    ExpectBox(PlaceOfLabel(sheet, 12), 18.6, 21.6, 105.0, 63.9);

    LabelSheet given;
    given.paperWidth = 182;
    given.paperHeight = 257;
    given.labelWidth = 80;
    given.labelHeight = 40;
    given.columns = 2;
    given.rows = 5;
    given.originX = 10;
    given.originY = 15;
    given.pitchX = 84;
    given.pitchY = 46;
    ExpectBox(PlaceOfLabel(given, 3), 94, 61, 174, 101);
    ExpectBox(PlaceOfLabel(given, 9), 94, 199, 174, 239);
}

TEST(LabelSheet, SheetsThatCannotBePrintedAreRefused)
{
    struct Case
    {
        const char *name;
        LabelSheet sheet;
        LabelOptions options;
        const char *message;
    };
    LabelSheet threeAcross;
    threeAcross.columns = 3;
    LabelSheet overlapping;
    overlapping.pitchY = 40;
    LabelSheet offThePaper;
    offThePaper.originX = 40;
    LabelSheet narrow;
    narrow.labelWidth = 70;
    narrow.columns = 3;
    LabelSheet low;
    low.labelHeight = 16;
    LabelOptions large;
    large.point = 11.5;
    LabelOptions skipAll;
    skipAll.skip = 12;
    LabelOptions tiny;
    tiny.point = 7.9;
    const std::vector<Case> cases = {
        {"three labels of 86.4 mm across A4", threeAcross, {}, "3 labels across take 259.2 mm"},
        {"rows closer than the labels are high", overlapping, {}, "labels 42.3 mm down at a pitch of 40 mm overlap"},
        {"a grid moved off the paper", offThePaper, {}, "they reach 212.8 mm, and the paper is 210 mm"},
        {"the barcode wider than the label", narrow, {}, "the customer barcode at 10 point takes 82.89 x 7.62 mm"},
        {"no room for text above the barcode", low, {}, "needs 16.62 mm of height with a line of text"},
        {"11.5 point wider than the common label", {}, large, "at 11.5 point takes 94.15 x"},
        {"a whole sheet skipped", {}, skipAll, "skipping 12 labels of a sheet of 12"},
        {"a point size below 8", {}, tiny, "a customer barcode of 7.9 point is outside 8 to 11.5"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        try {
            CheckLabels(row.sheet, row.options);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument &error) {
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
        }
    }
}

// Every line inside the label's padding, and the barcode with its quiet zones directly under the last line and
// inside the label, whatever the label says.
void ExpectInside(const LabelLayout &layout)
{
    for (const auto &line : layout.lines) {
        SCOPED_TRACE(line.box.top);
        EXPECT_TRUE(Within(line.box, layout.label));
        EXPECT_GE(line.box.left, layout.label.left + 3 - TOLERANCE);
        EXPECT_LE(line.box.right, layout.label.right - 3 + TOLERANCE);
    }
    if (layout.barcode) {
        EXPECT_TRUE(Within(layout.barcodeBox, layout.label));
        const double textBottom = layout.lines.empty() ? layout.label.top + 3 : layout.lines.back().box.bottom;
        EXPECT_GE(layout.barcodeBox.top, textBottom - TOLERANCE);
        EXPECT_LT(layout.barcodeBox.top, textBottom + DOT);
    }
}

TEST(LabelLayout, TextShrinksOrWrapsAndNeverLeavesTheLabel)
{
    const std::string longAddress = "東京都港区芝公園四丁目二番八号 東京タワービル本社別館第二会議室";
    std::string longer;
    for (int i = 0; i < 30; ++i) {
        longer += "長い住所";
    }
    struct Case
    {
        const char *name;
        AddressLabel label;
        std::vector<std::u32string> lines;
        bool shrunk;
    };
    const std::string elements = barcode::EncodeCustomer("10500114-2-8          ");
    const std::vector<Case> cases = {
        {"every field",
         Kasumigaseki(),
         {U"〒100-0013", U"東京都千代田区霞が関1丁目3番2号", U"郵便プラザ503室", U"日本郵便株式会社", U"郵便 太郎 様"},
         false},
        {"a company without a name",
         {"105-0011", {"東京都港区芝公園4-2-8"}, "株式会社郵便", "", elements},
         {U"〒105-0011", U"東京都港区芝公園4-2-8", U"株式会社郵便 御中"},
         false},
        {"blanks round the fields are not printed",
         {" 105-0011 ", {"\u3000芝公園4-2-8 ", "  "}, "", "　花子　", {}},
         {U"〒105-0011", U"芝公園4-2-8", U"花子 様"},
         false},
        {"honorifics the list already wrote are not doubled",
         {"105-0011", {"芝公園4-2-8"}, "株式会社郵便 御中", "郵便 太郎様", {}},
         {U"〒105-0011", U"芝公園4-2-8", U"株式会社郵便 御中", U"郵便 太郎様"},
         false},
        {"nothing but the barcode", {"", {}, "", "", elements}, {}, false},
        {"an address too long for one line wraps between words",
         {"105-0011", {longAddress}, "", "芝 次郎", elements},
         {U"〒105-0011", U"東京都港区芝公園四丁目二番八号", U"東京タワービル本社別館第二会議室", U"芝 次郎 様"},
         false},
        {"an address of 120 characters shrinks", {"105-0011", {longer}, "", "芝 次郎", elements}, {}, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        for (const std::size_t position : {std::size_t{0}, std::size_t{7}, std::size_t{12}}) {
            const LabelLayout layout = LayOutLabel({}, row.label, position, {});
            EXPECT_EQ(layout.page, static_cast<int>(position / 12));
            ExpectInside(layout);
            EXPECT_EQ(layout.barcode.has_value(), !row.label.customerElements.empty());
            EXPECT_EQ(layout.textScale < 1, row.shrunk) << layout.textScale;
            if (row.shrunk) {
                EXPECT_GT(layout.textScale, 0);
                continue;
            }
            std::vector<std::u32string> texts;
            for (const auto &line : layout.lines) {
                texts.push_back(line.text);
            }
            EXPECT_EQ(texts, row.lines);
        }
    }
}

// 6 point is 6 / 72 inch, 2.1167 mm: no line is printed smaller. Text that fits only smaller is left out of the
// label, which says so by a scale of 0; the barcode keeps its place.
TEST(LabelLayout, TextIsNeverSmallerThanSixPoint)
{
    constexpr double SIX_POINT_MM = 6 * 25.4 / 72;
    struct Case
    {
        const char *name;
        int repeats;
        bool printed;
    };
    // 長い住所 is four full-width characters: 30 of them fill six lines of 80.4 mm at 4 mm, 200 would need some
    // 21 lines at 6 point, and a label has room for about 11.
    const std::vector<Case> cases = {
        {"120 characters", 30, true}, {"800 characters", 200, false}, {"200,000 characters", 50000, false}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string address;
        for (int i = 0; i < row.repeats; ++i) {
            address += "長い住所";
        }
        const AddressLabel label{"105-0011", {address}, "", "芝 次郎", barcode::EncodeCustomer("10500114-2-8")};
        const LabelLayout layout = LayOutLabel({}, label, 0, {});
        ExpectInside(layout);
        EXPECT_TRUE(layout.barcode.has_value());
        EXPECT_EQ(layout.textScale > 0, row.printed) << layout.textScale;
        EXPECT_EQ(layout.lines.empty(), !row.printed);
        for (const auto &line : layout.lines) {
            EXPECT_GE(line.em, SIX_POINT_MM - 1e-9);
        }
    }
}

// A character the face has no glyph for is named once, in the order met; the face's own are not.
TEST(LabelLayout, CharactersTheFaceLacksAreNamed)
{
    const AddressLabel label{"105-0011", {"芝公園4-2-8 \U0001F600", "\U0001F3E2"}, "", "芝 \U0001F600", {}};
    EXPECT_EQ(LayOutLabel({}, label, 0, {}).missing, U"\U0001F600\U0001F3E2");
    EXPECT_EQ(LayOutLabel({}, Kasumigaseki(), 0, {}).missing, U"");
}

// A number in the address is never split across lines, though a line is broken anywhere else.
TEST(LabelLayout, WrappingKeepsNumbersWhole)
{
    // 18 characters of 4 mm leave 8.4 mm of the line, room for 1234 in half-width digits.
    const AddressLabel label{"", {"東京都千代田区霞が関一丁目三番地二号12345-67890号室"}, "", "", {}};
    const LabelLayout layout = LayOutLabel({}, label, 0, {});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, U"東京都千代田区霞が関一丁目三番地二号");
    EXPECT_EQ(layout.lines[1].text, U"12345-67890号室");
}

// Each glyph's outline is one form object however often it is drawn; pages as the labels and the skipped ones need.
TEST(LabelsPdf, EachGlyphIsWrittenOnceAndPagesFollowTheLabels)
{
    LabelOptions options;
    options.skip = 3;
    const std::string pdf = LabelsPdf({}, std::vector<AddressLabel>(25, Kasumigaseki()), options);
    EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_NE(pdf.find("/Count 3 >>"), std::string::npos) << "28 places on sheets of 12";
    std::size_t forms = 0;
    for (std::size_t at = pdf.find("/Subtype /Form"); at != std::string::npos;
         at = pdf.find("/Subtype /Form", at + 1)) {
        ++forms;
    }
    // The characters with ink, each counted once: 〒 1 0 - 3, 東京都千代田区霞が関 丁目 番 2 号, 郵便プラザ 5 室,
    // 日本 株式会社, 太郎様.
    EXPECT_EQ(forms, 5u + 15u + 7u + 6u + 3u);
}

// The drawings of a PDF's pages, inflated, in the order they are written: the streams whose dictionary says no more
// than their length and filter (the glyphs' forms say what they are).
std::vector<std::string> PageDrawings(const std::string &pdf)
{
    constexpr std::string_view OPENING = "<< /Length ";
    constexpr std::string_view FILTER = " /Filter /FlateDecode >>\nstream\n";
    std::vector<std::string> drawings;
    for (std::size_t at = pdf.find(OPENING); at != std::string::npos; at = pdf.find(OPENING, at + 1)) {
        const std::size_t lengthEnd = pdf.find(' ', at + OPENING.size());
        if (pdf.compare(lengthEnd, FILTER.size(), FILTER) != 0) {
            continue;
        }
        const std::size_t length = std::stoul(pdf.substr(at + OPENING.size(), lengthEnd - at - OPENING.size()));
        z_stream stream{};
        EXPECT_EQ(inflateInit(&stream), Z_OK);
        std::string drawing(std::size_t(1) << 24, '\0');
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(pdf.data() + lengthEnd + FILTER.size()));
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = reinterpret_cast<Bytef *>(drawing.data());
        stream.avail_out = static_cast<uInt>(drawing.size());
        EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
        drawing.resize(stream.total_out);
        inflateEnd(&stream);
        drawings.push_back(drawing);
    }
    return drawings;
}

// The corners a page's drawing moves to, in order: the last two numbers of each "q a 0 0 d e f cm" that places a
// line of text or a barcode; a glyph's own "q 1 0 0 1 pen 0 cm" is left out.
std::vector<std::pair<double, double>> Corners(const std::string &drawing)
{
    std::vector<std::pair<double, double>> corners;
    std::istringstream lines(drawing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string q;
        std::string cm;
        double a = 0;
        double b = 0;
        double c = 0;
        double d = 0;
        double e = 0;
        double f = 0;
        if (words >> q >> a >> b >> c >> d >> e >> f >> cm && q == "q" && cm == "cm" && !(words >> cm) &&
            !(a == 1 && d == 1 && f == 0)) {
            corners.emplace_back(e, f);
        }
    }
    return corners;
}

// A page of a thousand labels in a hundred rows: more places, and so more different numbers, than a page of the
// common sheet has, each line and barcode written where its layout puts it, to nine digits.
TEST(LabelsPdf, EveryLineAndBarcodeIsDrawnWhereItsLayoutPutsIt)
{
    LabelSheet sheet;
    sheet.paperWidth = 900;
    sheet.paperHeight = 3000;
    sheet.labelWidth = 90;
    sheet.labelHeight = 30;
    sheet.columns = 10;
    sheet.rows = 100;
    LabelOptions options;
    options.point = 8;
    std::vector<LabelLayout> layouts;
    std::vector<std::pair<double, double>> expected;
    const double pageHeight = sheet.paperHeight * POINTS_PER_MM;
    for (std::size_t i = 0; i < 1000; ++i) {
        AddressLabel label = Kasumigaseki();
        // Names short and long, the longest wrapped: the labels' lines and barcodes do not stand at the same heights
        // in every label of a row.
        const std::array<const char *, 3> names = {"太郎", "郵便 太郎",
                                                   "郵便局気付 郵便 太郎 次郎 三郎 四郎 五郎 六郎"};
        label.name = names[i % names.size()];
        layouts.push_back(LayOutLabel(sheet, label, i, options));
        for (const auto &line : layouts.back().lines) {
            expected.emplace_back(line.x * POINTS_PER_MM, pageHeight - line.baseline * POINTS_PER_MM);
        }
        expected.emplace_back(layouts.back().barcodeBox.left * POINTS_PER_MM,
                              pageHeight - layouts.back().barcodeBox.top * POINTS_PER_MM);
    }
    const std::vector<std::string> drawings = PageDrawings(LabelsPdf(sheet, layouts, options));
    ASSERT_EQ(drawings.size(), 1u);
    const std::vector<std::pair<double, double>> corners = Corners(drawings.front());
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corners[i].first, expected[i].first, std::abs(expected[i].first) * 1e-8);
        EXPECT_NEAR(corners[i].second, expected[i].second, std::abs(expected[i].second) * 1e-8);
    }
}

} // namespace
