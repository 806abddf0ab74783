// barcode-encode's two printing adjustments read back from the files it writes: --ratio (the wide-to-narrow ratio of
// Code 39, NW-7 and ITF) and --bar-reduction (bars thinner and spaces wider by whole dots). Each row's widths are
// worked out by hand from the symbology's narrow/wide patterns and the module in dots, and checked twice: as the
// SVG's rectangles and as the PNG's pixel runs. Symbols at every ratio must still decode (zxing-cpp).
#include "support/tool_run.h"
#include "support/zxing_reader.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::RunTool;
using support::ToolRun;

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string> &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Widths from the first bar to the last: bar, space, bar, ... in dots.
using Runs = std::vector<int>;

// The black rectangles of the SVG, left to right, as runs: each rectangle's width, then the gap to the next.
Runs SvgRuns(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no SVG written";
        return {};
    }
    QXmlStreamReader reader(&file);
    Runs runs;
    bool inBlack = false;
    int end = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("g")) {
            inBlack = reader.attributes().value("fill") == QStringLiteral("#000000");
        } else if (reader.isStartElement() && reader.name() == QStringLiteral("rect") && inBlack) {
            const int x = reader.attributes().value("x").toInt();
            if (end >= 0) {
                runs.push_back(x - end);
            }
            runs.push_back(reader.attributes().value("width").toInt());
            end = x + runs.back();
        }
    }
    return runs;
}

// The runs of dark and light pixels along the PNG's middle row, from the first dark pixel to the last.
Runs PngRuns(const QImage &image)
{
    const int y = image.height() / 2;
    int first = 0;
    int last = image.width() - 1;
    const auto dark = [&](int x) { return qGray(image.pixel(x, y)) < 128; };
    while (first < image.width() && !dark(first)) {
        ++first;
    }
    while (last > first && !dark(last)) {
        --last;
    }
    Runs runs;
    for (int x = first; x <= last;) {
        int end = x;
        while (end <= last && dark(end) == dark(x)) {
            ++end;
        }
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

// --- Widths --------------------------------------------------------------------------------------------------------

struct WidthCase
{
    const char *name;
    std::vector<std::string> args;
    Runs runs;
    const char *source;
};

// ITF "12": start n n n n, the pair interleaving 1 (w n n n w) as bars with 2 (n w n n w) as spaces, stop w n n.
// Code 39 "*" n w n n w n w n n and "0" n n n w w n w n n, each followed by a narrow gap.
// NW-7 A n n w w n w n and "0" n n n n n w w, each followed by a narrow gap.
// Code 128 start B 2 1 1 2 1 4, "A" (33) 1 1 1 3 2 3, check 34 1 3 1 1 2 3, stop 2 3 3 1 1 1 2 (modules).
const WidthCase WIDTH_CASES[] = {
    {"ITF at X = 2 dots, default ratio: wide is 4 dots",
     {"-t", "itf", "-m", "2", "--no-text", "12"},
     {2, 2, 2, 2, 4, 2, 2, 4, 2, 2, 2, 2, 4, 4, 4, 2, 2},
     "ISO/IEC 16390 pair 12, wide = 2X"},
    {"ITF at X = 2 dots, ratio 3: wide is 6 dots",
     {"-t", "itf", "-m", "2", "--ratio", "3", "--no-text", "12"},
     {2, 2, 2, 2, 6, 2, 2, 6, 2, 2, 2, 2, 6, 6, 6, 2, 2},
     "wide = 3 × 2"},
    {"ITF at X = 3 dots, ratio 2.2: wide is the nearest whole number to 6.6",
     {"-t", "itf", "-m", "3", "--ratio=2.2", "--no-text", "12"},
     {3, 3, 3, 3, 7, 3, 3, 7, 3, 3, 3, 3, 7, 7, 7, 3, 3},
     "2.2 × 3 = 6.6 -> 7"},
    {"Code 39 at X = 1 dot, ratio 3",
     {"-t", "code39", "-m", "1", "--ratio", "3", "--no-text", "0"},
     {1, 3, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 3, 3, 1, 3, 1, 1, 1, 1, 3, 1, 1, 3, 1, 3, 1, 1},
     "ISO/IEC 16388 * 0 *, wide = 3 × 1"},
    {"NW-7 at X = 2 dots, ratio 2.5: wide is 5 dots",
     {"-t", "nw7", "-m", "2", "--ratio", "2.5", "--no-text", "0"},
     {2, 2, 5, 5, 2, 5, 2, 2, 2, 2, 2, 2, 2, 5, 5, 2, 2, 2, 5, 5, 2, 5, 2},
     "EN 798 A 0 A, wide = 2.5 × 2"},
    {"bar reduction of 1 dot: ITF at X = 3 dots",
     {"-t", "itf", "-m", "3", "--bar-reduction", "1", "--no-text", "12"},
     {2, 4, 2, 4, 5, 4, 2, 7, 2, 4, 2, 4, 5, 7, 5, 4, 2},
     "bars 3/6 -> 2/5, spaces 3/6 -> 4/7"},
    {"bar reduction with ratio 3: ITF at X = 2 dots",
     {"-t", "itf", "-m", "2", "--ratio", "3", "--bar-reduction", "1", "--no-text", "12"},
     {1, 3, 1, 3, 5, 3, 1, 7, 1, 3, 1, 3, 5, 7, 5, 3, 1},
     "bars 2/6 -> 1/5, spaces 2/6 -> 3/7"},
    {"bar reduction in millimetres: 0.127 mm at 400 dpi is 2 dots, X = 0.254 mm is 4 dots",
     {"-t", "itf", "--x-dim", "0.254", "--dpi", "400", "--bar-reduction", "0.127mm", "--no-text", "12"},
     {2, 6, 2, 6, 6, 6, 2, 10, 2, 6, 2, 6, 6, 10, 6, 6, 2},
     "bars 4/8 -> 2/6, spaces 4/8 -> 6/10"},
    {"bar reduction of a symbology without a ratio: Code 128 at X = 2 dots",
     {"-t", "code128", "--start", "B", "-m", "2", "--bar-reduction", "1", "--no-text", "A"},
     {3, 3, 1, 5, 1, 9, 1, 3, 1, 7, 3, 7, 1, 7, 1, 3, 3, 7, 3, 7, 5, 3, 1, 3, 3},
     "ISO/IEC 15417 widths × 2, bars -1, spaces +1"},
};

TEST(PrintOptionWidths, SvgRectanglesAndPngRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const WidthCase &row : WIDTH_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        const QString svg = dir.filePath("widths.svg");
        const QString png = dir.filePath("widths.png");
        ASSERT_EQ(RunTool(With(row.args, {"-o", svg.toStdString()})).status, 0);
        ASSERT_EQ(RunTool(With(row.args, {"-o", png.toStdString()})).status, 0);
        EXPECT_EQ(SvgRuns(svg), row.runs);
        EXPECT_EQ(PngRuns(QImage(png)), row.runs);
    }
}

// --- Decoding --------------------------------------------------------------------------------------------------------

struct DecodeCase
{
    const char *type;
    const char *data;
    std::string expected;
};

// Six ITF digits, the fewest zxing-cpp reads; NW-7 with the presets A and A.
const DecodeCase DECODE_CASES[] = {
    {"code39", "CODE-39", "CODE-39"},
    {"nw7", "123456", "A123456A"},
    {"itf", "123456", "123456"},
};

TEST(PrintOptionWidths, EveryRatioDecodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("ratio.png");
    for (const DecodeCase &row : DECODE_CASES) {
        for (const char *module : {"1", "2", "3"}) {
            for (const char *ratio : {"2", "2.25", "2.5", "2.75", "3"}) {
                SCOPED_TRACE(std::string(row.type) + " X = " + module + " dots, ratio " + ratio);
                ASSERT_EQ(
                    RunTool({"-t", row.type, "-m", module, "--ratio", ratio, "-o", png.toStdString(), row.data}).status,
                    0);
                const auto decoded = peer::ReadSymbol(QImage(png));
                EXPECT_EQ(decoded.text, row.expected) << peer::Describe(decoded);
            }
        }
    }
}

// --- Refusals --------------------------------------------------------------------------------------------------------

struct RefusalCase
{
    const char *name;
    std::vector<std::string> args;
    // A phrase of the usage error on standard error.
    const char *phrase;
};

const RefusalCase REFUSAL_CASES[] = {
    {"ratio below 2", {"-t", "itf", "--ratio", "1.9", "-o", "x.svg", "12"}, "--ratio takes a number from 2 to 3"},
    {"ratio above 3", {"-t", "itf", "--ratio", "3.5", "-o", "x.svg", "12"}, "--ratio takes a number from 2 to 3"},
    {"ratio of Code 128", {"-t", "code128", "--ratio", "3", "-o", "x.svg", "A"}, "--ratio applies to"},
    {"ratio of EAN", {"-t", "ean", "--ratio", "3", "-o", "x.svg", "4901234"}, "--ratio applies to"},
    {"ratio without a file", {"-t", "itf", "--ratio", "3", "12"}, "--ratio needs -o FILE"},
    {"reduction of the whole module",
     {"-t", "itf", "-m", "2", "--bar-reduction", "2", "-o", "x.svg", "12"},
     "must be less than the module"},
    {"reduction of the customer barcode",
     {"-t", "customer", "--bar-reduction", "1", "-o", "x.svg", "1050011"},
     "--bar-reduction applies to"},
};

TEST(PrintOptionWidths, RefusedAsUsageErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const RefusalCase &row : REFUSAL_CASES) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = row.args;
        for (std::string &arg : args) {
            arg = arg == "x.svg" ? dir.filePath("x.svg").toStdString() : arg;
        }
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(row.phrase), std::string::npos) << run.err;
        EXPECT_FALSE(QFile::exists(dir.filePath("x.svg")));
    }
}

} // namespace
