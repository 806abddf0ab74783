// barcode-encode run as a user runs it: arguments, standard input, and what comes back on standard output, standard
// error, in the exit status and in the files written. Expected element strings are written out by hand from the
// symbologies' worked examples and standards; pictures are checked against the window itself, driven with the same
// settings, and image files are read back with an independent decoder (zxing-cpp).
#include "programs/Request.h"
#include "window/ErrorReport.h"
#include "window/Test1.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "support/pictures.h"
#include "support/tool_run.h"
#include "support/worked_examples.h"
#include "support/zxing_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace support;
using peer::ReadSummary;
using programs::Symbology;

// --- Running the tool ------------------------------------------------------------------------------------------

std::string ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// --- Image files read back -------------------------------------------------------------------------------------

// The black rectangles of an SVG as "x,y,w,h" in document order.
std::vector<std::string> SvgBars(const std::string &svg)
{
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    std::vector<std::string> bars;
    bool inBlack = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("g")) {
            inBlack = reader.attributes().value("fill") == QStringLiteral("#000000");
        } else if (reader.isStartElement() && reader.name() == QStringLiteral("rect") && inBlack) {
            const auto a = reader.attributes();
            bars.push_back(QStringLiteral("%1,%2,%3,%4")
                               .arg(a.value("x"), a.value("y"), a.value("width"), a.value("height"))
                               .toStdString());
        }
    }
    return bars;
}

// Binary PBM read back: 1 bits are black.
QImage ReadPbm(const std::string &data)
{
    int width = 0;
    int height = 0;
    int offset = 0;
    if (std::sscanf(data.c_str(), "P4\n%d %d\n%n", &width, &height, &offset) != 2 || offset == 0) {
        ADD_FAILURE() << "not a binary PBM";
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    const int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto byte = static_cast<unsigned char>(data[offset + y * rowBytes + x / 8]);
            image.setPixel(x, y, (byte & (0x80 >> (x % 8))) != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

// --- Element strings -------------------------------------------------------------------------------------------

struct ElementCase
{
    const char *name;
    std::vector<std::string> args;
    std::string expected;
    const char *source;
};

const ElementCase ELEMENT_CASES[] = {
    {"EAN-13", {"-t", "ean", "490123456789"}, EAN13_490123456789, "EAN-13 worked example"},
    {"EAN-13 typed wrong check digit", {"-t", "ean", "4901234567890"}, EAN13_490123456789, "check digit replaced"},
    {"EAN-8", {"-t", "ean", "4901234"}, EAN8_4901234, "EAN-8 worked example"},
    {"Code 39", {"-t", "code39", "0"}, CODE39_STAR + CODE39_0 + CODE39_STAR, "Code 39 \"0\" example"},
    {"Code 39 --check",
     {"-t", "code39", "--check", "0"},
     CODE39_STAR + CODE39_0 + CODE39_0 + CODE39_STAR,
     "check value 0"},
    {"Code 128 starts in set A",
     {"-t", "code128", "A"},
     CODE128_START_A + CODE128_33 + CODE128_33 + CODE128_STOP,
     "(103 + 33) mod 103 = 33"},
    {"Code 128 --start B",
     {"-t", "code128", "--start", "B", "A"},
     CODE128_START_B + CODE128_33 + CODE128_34 + CODE128_STOP,
     "(104 + 33) mod 103 = 34"},
    {"Code 128 --start=C",
     {"-t", "code128", "--start=C", "<12>"},
     CODE128_START_C + CODE128_12 + CODE128_14 + CODE128_STOP,
     "(105 + 12) mod 103 = 14"},
    {"NW-7 presets A and A", {"-t", "nw7", "0"}, NW7_A + NW7_0 + NW7_A, "EN 798 A, 0"},
    {"NW-7 --check", {"-t", "nw7", "--check", "0"}, NW7_A + NW7_0 + NW7_0 + NW7_A, "check value 0"},
    {"NW-7 --start B --stop D",
     {"-t", "nw7", "--start", "B", "--stop", "D", "0"},
     NW7_B + NW7_0 + NW7_D,
     "EN 798 B, D"},
    {"ITF", {"-t", "itf", "12"}, ITF_START + ITF_12 + ITF_STOP, "ISO/IEC 16390 pair 12"},
    {"ITF --check", {"-t", "itf", "--check", "1"}, ITF_START + ITF_17 + ITF_STOP, "1 gets check digit 7"},
    {"customer barcode padded to 21 bytes",
     {"-t", "customer", "1234567"},
     CUSTOMER_1234567,
     "worked example, check CC8"},
    {"customer barcode of an empty text", {"-t", "customer", ""}, CUSTOMER_EMPTY, "worked example, 21 blanks"},
    // "ｱ" is three bytes of UTF-8 but one of Shift_JIS: 20 blanks pad it, the byte is skipped, 19 × CC4 remain,
    // sum 266 = 14 × 19, check value 0.
    {"customer barcode counts Shift_JIS bytes",
     {"-t", "customer", "ｱ"},
     CUSTOMER_START + Repeat(CC4, 19) + "702020" + CUSTOMER_STOP,
     "padding counts Shift_JIS bytes"},
    // A Japanese keyboard types digits full-width: the numeric types take them as the digits they are.
    {"EAN-13 typed full-width", {"-t", "ean", "４９０１２３４５６７８９"}, EAN13_490123456789, "EAN-13 worked example"},
    // Add-on 12: 12 = 3 × 4 + 0, both digits of set A (1 0011001, 2 0010011) after the guard 1011 and separator 01.
    {"EAN-13 with a full-width plus",
     {"-t", "ean", "490123456789＋12"},
     EAN13_490123456789 + " 1011" + "0011001" + "01" + "0010011",
     "EAN-13 worked example, add-on 12 by hand"},
    {"ITF typed full-width", {"-t", "itf", "１２"}, ITF_START + ITF_12 + ITF_STOP, "ISO/IEC 16390 pair 12"},
    {"customer barcode typed full-width",
     {"-t", "customer", "１２３４５６７"},
     CUSTOMER_1234567,
     "worked example, check CC8"},
    {"magnification does not change the element string",
     {"-t", "ean", "-m", "4", "4901234"},
     EAN8_4901234,
     "EAN-8 worked example"},
};

TEST(CliElements, EachSymbologyAndOption)
{
    for (const ElementCase &row : ELEMENT_CASES) {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.source);
        const ToolRun run = RunTool(row.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, row.expected + "\n");
        EXPECT_EQ(run.err, "");
    }
}

// The forms read full-width digits and the full-width plus as the ASCII ones: the same symbol, and nothing dropped.
TEST(CliElements, FullWidthFormsAreTheAsciiOnes)
{
    const struct
    {
        const char *name;
        std::string type;
        std::string fullWidth;
        std::string ascii;
    } rows[] = {
        {"EAN-13 and a 5-digit add-on", "ean", "978491234567＋52495", "978491234567+52495"},
        {"EAN-8 all full-width", "ean", "４９０１２３４＋０５", "4901234+05"},
        {"ITF-14", "itf14", "１４９１２３４５６７８９０", "1491234567890"},
        {"payment slip", "payment", "９１912345012345678901234567890101033101230003",
         "91912345012345678901234567890101033101230003"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun ascii = RunTool({"-t", row.type, row.ascii});
        ASSERT_EQ(ascii.status, 0) << ascii.err;
        const ToolRun fullWidth = RunTool({"-t", row.type, row.fullWidth});
        EXPECT_EQ(fullWidth.status, 0) << fullWidth.err;
        EXPECT_EQ(fullWidth.out, ascii.out);
        EXPECT_EQ(fullWidth.err, "");
    }
}

// --- Failures --------------------------------------------------------------------------------------------------

struct FailureCase
{
    const char *name;
    std::vector<std::string> args;
    int status;
    // The whole of standard error for status 1; for status 2 (usage) a phrase it contains.
    std::string err;
};

const FailureCase FAILURE_CASES[] = {
    {"EAN digit error", {"-t", "ean", "49012345678A"}, 1, "'A' は整数ではありません.\n"},
    {"EAN names the rightmost non-digit", {"-t", "ean", "A9012345678B"}, 1, "'B' は整数ではありません.\n"},
    {"-- passes a DATA that starts with -", {"-t", "ean", "--", "-1234567"}, 1, "'-' は整数ではありません.\n"},
    {"character without a Shift_JIS form", {"-t", "ean", "12😀"}, 1, "'😀' は Shift_JIS で表せない文字です.\n"},
    // The payment slip's messages count characters: 43 of them, though the first takes three bytes.
    {"payment slip with a full-width letter",
     {"-t", "payment", "Ｘ191234501234567890123456789010103310123000"},
     1,
     "(91) character 'X' at position 1 is not a digit\n"},
    {"ITF-14 with a kanji numeral",
     {"-t", "itf14", "一491234567890"},
     1,
     "ITF-14: character '一' at position 1 is not a digit\n"},
    {"Code 128 refuses double-byte characters",
     {"-t", "code128", "日本"},
     1,
     "refused: code128 cannot encode this input\n"},
    {"Code 128 refuses start letter a",
     {"-t", "code128", "--start", "a", "AB"},
     1,
     "refused: code128 cannot encode this input\n"},
    {"Code 128 with an emptied start field",
     {"-t", "code128", "--start", "", "AB"},
     1,
     "refused: code128 cannot encode this input\n"},
    {"Code 39 refuses lower case", {"-t", "code39", "abc"}, 1, "refused: code39 cannot encode this input\n"},
    {"NW-7 refuses start Z", {"-t", "nw7", "--start", "Z", "123"}, 1, "refused: nw7 cannot encode this input\n"},
    {"no type", {"490123456789"}, 2, "-t TYPE is required"},
    {"unknown type", {"-t", "qr", "1"}, 2, "unknown type 'qr'"},
    {"unknown option", {"-t", "ean", "--colour", "1"}, 2, "unknown option '--colour'"},
    {"a DATA that looks like an option", {"-t", "ean", "-1234567"}, 2, "unknown option '-1234567'"},
    {"no DATA", {"-t", "ean"}, 2, "DATA is missing"},
    {"two DATA", {"-t", "ean", "1", "2"}, 2, "one DATA only"},
    {"-m 0", {"-t", "ean", "-m", "0", "1"}, 2, "-m takes a whole number from 1 to 4"},
    {"-m 5", {"-t", "ean", "-m", "5", "1"}, 2, "-m takes a whole number from 1 to 4"},
    {"-m 2x", {"-t", "ean", "-m", "2x", "1"}, 2, "-m takes a whole number from 1 to 4"},
    {"-m without a value", {"-t", "ean", "1", "-m"}, 2, "-m needs a value"},
    {"--check for EAN", {"-t", "ean", "--check", "1"}, 2, "--check applies to code39, nw7 and itf only"},
    {"--check for the customer barcode", {"-t", "customer", "--check", "1"}, 2, "--check applies to"},
    {"--start for ITF", {"-t", "itf", "--start", "A", "1"}, 2, "--start applies to code128 and nw7 only"},
    {"--start for Code 39", {"-t", "code39", "--start", "*", "1"}, 2, "--start applies to code128 and nw7 only"},
    {"--stop for Code 128", {"-t", "code128", "--stop", "A", "1"}, 2, "--stop applies to nw7 only"},
    {"--start of two characters", {"-t", "nw7", "--start", "AB", "1"}, 2, "--start takes one character"},
    {"-o with an unknown extension",
     {"-t", "ean", "-o", "x.gif", "1"},
     2,
     "must end in .png, .svg, .pdf, .eps or .pbm"},
    {"--picture without -o", {"-t", "ean", "--picture", "1"}, 2, "--picture needs -o FILE"},
    {"--height without -o", {"-t", "ean", "--height", "40", "1"}, 2, "--height needs -o FILE"},
    {"--height 0", {"-t", "ean", "-o", "x.png", "--height", "0", "1"}, 2, "--height takes a whole number"},
    {"--picture with --height", {"-t", "ean", "-o", "x.png", "--picture", "--height", "40", "1"}, 2, "drop --height"},
    {"--picture with --x-dim", {"-t", "ean", "-o", "x.png", "--picture", "--x-dim", "0.33", "1"}, 2, "drop --x-dim"},
    {"--picture as SVG", {"-t", "ean", "-o", "x.svg", "--picture", "1"}, 2, "the name must end in .png or .pbm"},
    {"--no-text without -o", {"-t", "ean", "--no-text", "1"}, 2, "--no-text needs -o FILE"},
    {"--x-dim 0", {"-t", "ean", "-o", "x.png", "--x-dim", "0", "1"}, 2, "--x-dim takes a number from 0.001 to 100"},
    {"--x-dim 0.3mm", {"-t", "ean", "-o", "x.png", "--x-dim", "0.3mm", "1"}, 2, "--x-dim takes a number"},
    {"-m and --x-dim",
     {"-t", "ean", "-o", "x.png", "-m", "2", "--x-dim", "0.33", "1"},
     2,
     "-m and --x-dim both set the module width"},
    {"--dpi 71", {"-t", "ean", "-o", "x.png", "--dpi", "71", "1"}, 2, "--dpi takes a whole number from 72 to 4800"},
    {"--height 0 mm",
     {"-t", "ean", "-o", "x.png", "--x-dim", "0.33", "--height", "0", "1"},
     2,
     "--height takes a number from 0.1 to 1000"},
    {"--point for EAN", {"-t", "ean", "-o", "x.png", "--point", "10", "1"}, 2, "--point applies to customer only"},
    {"--point 12", {"-t", "customer", "-o", "x.png", "--point", "12", "1"}, 2, "--point takes a number from 8 to 11.5"},
    {"--point and --x-dim",
     {"-t", "customer", "-o", "x.png", "--point", "10", "--x-dim", "0.6", "1"},
     2,
     "--x-dim and --point both set the bar width"},
    {"--batch with DATA", {"-t", "ean", "--batch", "1"}, 2, "--batch reads DATA from standard input"},
    {"--batch -o without {n}", {"-t", "ean", "--batch", "-o", "x.png"}, 2, "needs {n}"},
    {"GS1-128 serial without its item's key",
     {"-t", "gs1-128", "(21)ABC123"},
     1,
     "(21) needs (01) or (03) or (8006) in the same data\n"},
    {"--no-requisites for Code 128",
     {"-t", "code128", "--no-requisites", "A"},
     2,
     "--no-requisites applies to gs1-128 only"},
};

TEST(CliFailures, MessagesAndExitStatus)
{
    for (const FailureCase &row : FAILURE_CASES) {
        SCOPED_TRACE(row.name);
        const ToolRun run = RunTool(row.args);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, "") << "a failure prints no element string, not even an empty line";
        if (row.status == 2) {
            EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
            EXPECT_EQ(run.err.rfind("barcode-encode: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find("Usage: barcode-encode"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, row.err);
        }
    }
}

// --no-requisites: a serial number whose GTIN stands in another symbol of the label is the Code 128 symbol of its
// element string alone, FNC1 first, all in set B as the GS1 table's "(10)ABC123" is.
TEST(CliGs1_128, NoRequisitesLeavesThePartnersToTheLabel)
{
    const ToolRun run = RunTool({"-t", "gs1-128", "--no-requisites", "(21)ABC123"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, RunTool({"-t", "code128", "--start", "B", "<FNC1>21ABC123"}).out);
}

TEST(CliFailures, UnwritableFileIsReportedAndNothingIsLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that is a file cannot hold anything, whoever runs the test.
    const std::string path = dir.filePath("file/symbol.png").toStdString();
    const ToolRun run = RunTool({"-t", "ean", "-o", path, "490123456789"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("cannot write '" + path + "': ", 0), 0u) << run.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST(CliFailures, ImageTooLargeIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("tall.png").toStdString();
    const ToolRun run = RunTool({"-t", "ean", "-o", path, "--no-text", "--height", "2000000000", "490123456789"});
    EXPECT_EQ(run.status, 1);
    // 11 + 95 + 7 modules of 2 dots; the guards 5 modules longer than the bars.
    EXPECT_NE(run.err.find("the image would be 226 x 2000000010 dots"), std::string::npos) << run.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST(CliHelp, DocumentsEveryOptionWithAnExamplePerSymbology)
{
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char *text :
         {"-t TYPE",    "--check",         "--start C",  "--stop C",   "-m N",      "-o FILE",
          "--x-dim MM", "--dpi N",         "--point P",  "--height H", "--ratio R", "--bar-reduction D",
          "--no-text",  "--no-requisites", "--picture",  "--batch",    "-j N",      "{n}",
          "--help",     "--version",       "Exit status"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
    for (const char *type : {"ean", "code39", "code128", "nw7", "itf", "customer"}) {
        EXPECT_NE(run.out.find(std::string("  barcode-encode -t ") + type + " "), std::string::npos) << type;
    }
}

// Every example of --help that takes no standard input runs and succeeds, so the help cannot drift from the tool.
TEST(CliHelp, ExamplesRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string help = RunTool({"--help"}).out;
    const std::string prefix = "  barcode-encode ";
    int examples = 0;
    for (std::size_t at = help.find(prefix); at != std::string::npos; at = help.find(prefix, at + 1)) {
        const std::string line = help.substr(at + prefix.size(), help.find('\n', at) - at - prefix.size());
        // A batch reads its standard input, an address list its file: their tests run them.
        if ((line.find('<') != std::string::npos && line.find("--batch") != std::string::npos) ||
            line.find("--addresses") != std::string::npos) {
            continue;
        }
        // Words split at blanks, a '...' quote kept whole.
        std::vector<std::string> args;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == ' ') {
                ++i;
            } else if (line[i] == '\'') {
                const std::size_t end = line.find('\'', i + 1);
                args.push_back(line.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                const std::size_t end = std::min(line.find(' ', i), line.size());
                args.push_back(line.substr(i, end - i));
                i = end;
            }
        }
        SCOPED_TRACE(line);
        const ToolRun run = RunTool(args, {}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        ++examples;
    }
    EXPECT_GE(examples, 6);
}

// --- Batch -----------------------------------------------------------------------------------------------------

// A bad line in the middle does not stop the batch: its error carries its line number, its output line stays
// empty so that the lines still pair up, and the exit status says that something failed.
TEST(CliBatch, BadLinesInTheMiddle)
{
    const ToolRun run =
        RunTool({"-t", "ean", "--batch"}, "4901234\n49012345678A\n\n490123456789\r\n4901234567890\r\n12😀\n4901234");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              EAN8_4901234 + "\n\n\n" + EAN13_490123456789 + "\n" + EAN13_490123456789 + "\n\n" + EAN8_4901234 + "\n");
    EXPECT_NE(run.err.find("line 2: 'A' は整数ではありません.\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 3: '' は"), std::string::npos) << "an empty line is an empty DATA: " << run.err;
    EXPECT_NE(run.err.find("line 6: '😀' は Shift_JIS で表せない文字です.\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("line 1:"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("line 4:"), std::string::npos) << "a CR before LF is dropped: " << run.err;
    EXPECT_EQ(run.err.find("line 7:"), std::string::npos) << run.err;
}

TEST(CliBatch, OptionsApplyToEveryLineAndRefusalsAreCounted)
{
    const ToolRun run = RunTool({"-t", "code128", "--batch", "--start", "B"}, "A\nA\x7f\nA\n");
    EXPECT_EQ(run.status, 1);
    const std::string symbol = CODE128_START_B + CODE128_33 + CODE128_34 + CODE128_STOP;
    EXPECT_EQ(run.out, symbol + "\n\n" + symbol + "\n");
    EXPECT_NE(run.err.find("line 2: refused"), std::string::npos) << run.err;
}

TEST(CliBatch, AllGoodAndEmptyInput)
{
    const ToolRun good = RunTool({"-t", "itf", "--batch", "--check"}, "1\n12\n");
    EXPECT_EQ(good.status, 0);
    // "12" and its check digit make three digits; the unpaired last one is left out.
    EXPECT_EQ(good.out, ITF_START + ITF_17 + ITF_STOP + "\n" + ITF_START + ITF_12 + ITF_STOP + "\n");
    EXPECT_EQ(good.err, "");

    const ToolRun empty = RunTool({"-t", "ean", "--batch"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

TEST(CliBatch, OneImagePerLineNamedByLineNumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pattern = dir.filePath("ean-{n}-{n}.png").toStdString();
    const ToolRun run = RunTool({"-t", "ean", "--batch", "-o", pattern}, "4901234\n123\n490123456789\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("line 2: '123' は"), std::string::npos) << run.err;
    EXPECT_EQ(ReadSummary(QImage(dir.filePath("ean-1-1.png"))), "EAN-8 49012347");
    EXPECT_FALSE(QFile::exists(dir.filePath("ean-2-2.png")));
    EXPECT_EQ(ReadSummary(QImage(dir.filePath("ean-3-3.png"))), "EAN-13 4901234567894");
}

// --- Image files -----------------------------------------------------------------------------------------------

struct ImageCase
{
    const char *name;
    std::vector<std::string> args;
    std::string elements;
    int magnification;
    // What an independent reader finds in the sized PNG, told of a check character where there is one; empty for
    // the customer barcode, which it cannot read.
    std::string decoded;
    peer::ReadOptions check = {};
};

const ImageCase IMAGE_CASES[] = {
    {"EAN-13 x2", {"-t", "ean", "490123456789"}, EAN13_490123456789, 2, "EAN-13 4901234567894"},
    {"EAN-8 x3", {"-t", "ean", "-m", "3", "4901234"}, EAN8_4901234, 3, "EAN-8 49012347"},
    {"Code 39 x1 with check",
     {"-t", "code39", "-m", "1", "--check", "0"},
     CODE39_STAR + CODE39_0 + CODE39_0 + CODE39_STAR,
     1,
     "Code39 00"},
    {"Code 128 set B x2",
     {"-t", "code128", "--start", "B", "A"},
     CODE128_START_B + CODE128_33 + CODE128_34 + CODE128_STOP,
     2,
     "Code128 A"},
    {"Code 128 set C x4",
     {"-t", "code128", "-m", "4", "--start", "C", "<12>"},
     CODE128_START_C + CODE128_12 + CODE128_14 + CODE128_STOP,
     4,
     "Code128 12"},
    {"NW-7 B ... D x2",
     {"-t", "nw7", "--start", "B", "--stop", "D", "123456"},
     NW7_B + NW7_123456 + NW7_D,
     2,
     "Codabar B123456D"},
    {"ITF x2 with check", {"-t", "itf", "--check", "1234567"}, ITF_START + ITF_12345670 + ITF_STOP, 2, "ITF 12345670"},
    {"customer barcode x1", {"-t", "customer", "-m", "1", "1234567"}, CUSTOMER_1234567, 1, ""},
    {"customer barcode x3", {"-t", "customer", "-m", "3", "1234567"}, CUSTOMER_1234567, 3, ""},
};

bool IsFourState(const ImageCase &row)
{
    return row.args[1] == "customer";
}

// The module just past the last bar: a symbol's trailing gap lies in its right quiet zone.
int SymbolModules(const std::string &elements)
{
    int modules = 0;
    int end = 0;
    for (const char c : elements) {
        modules += (c - '0') / 2 + 1;
        end = (c - '0') % 2 == 1 ? modules : end;
    }
    return end;
}

// The guards of an EAN element string, one character a module: start, centre and end guard, the rest blank.
std::string EanGuards(const std::string &elements)
{
    const bool ean13 = elements.size() == EAN13_490123456789.size();
    const int centre = ean13 ? 45 : 31;
    const int end = ean13 ? 92 : 64;
    std::string guards(elements.size(), '0');
    for (const auto &[first, last] : {std::pair{0, 3}, std::pair{centre, centre + 5}, std::pair{end, end + 3}}) {
        guards.replace(first, last - first, elements.substr(first, last - first));
    }
    return guards;
}

QImage Overlay(QImage image, const QImage &over, int top)
{
    for (int y = 0; y < over.height(); ++y) {
        for (int x = 0; x < over.width(); ++x) {
            if (qGray(over.pixel(x, y)) < 128) {
                image.setPixel(x, y + top, qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

// The exported symbol without its text, worked out by hand: EAN-13 with quiet zones of 11 and 7 modules, EAN-8 of 7
// and 7, the others of 10, bars barHeight rows high and EAN's guards 5 modules longer; the customer barcode with 2 mm
// (24 dots at 300 dpi) all round its bars and 6m rows.
QImage ExpectedExport(const ImageCase &row, int barHeight)
{
    const int m = row.magnification;
    if (IsFourState(row)) {
        constexpr int QUIET = 24;
        const std::size_t first = row.elements.find_first_not_of('0');
        const std::size_t last = row.elements.find_last_not_of('0');
        const int width = 2 * QUIET + static_cast<int>(last - first + 1) * m;
        const QImage bars = FourStateImage(row.elements, m, width, 6 * m, QUIET - static_cast<int>(first) * m);
        return Overlay(WhiteImage(width, 2 * QUIET + 6 * m), bars, QUIET);
    }
    const bool ean = row.args[1] == "ean";
    const bool ean13 = row.elements.size() == EAN13_490123456789.size();
    const int quietLeft = ean ? (ean13 ? 11 : 7) : 10;
    const int quietRight = ean ? 7 : 10;
    const int width = (quietLeft + SymbolModules(row.elements) + quietRight) * m;
    const QImage bars = LinearImage(row.elements, m, width, barHeight, quietLeft * m);
    if (!ean) {
        return bars;
    }
    const QImage guards = LinearImage(EanGuards(row.elements), m, width, barHeight + 5 * m, quietLeft * m);
    return Overlay(guards, bars, 0);
}

std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more)
{
    args.insert(args.end() - 1, more);
    return args;
}

TEST(CliImages, PngIsSizedToTheSymbolAndDecodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ImageCase &row : IMAGE_CASES) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath("symbol.png");
        const ToolRun run = RunTool(With(row.args, {"-o", path.toStdString(), "--no-text", "--height", "99"}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const QImage image(path);
        EXPECT_EQ(Difference(image, ExpectedExport(row, 99)).toStdString(), "");
        if (!row.decoded.empty()) {
            EXPECT_EQ(ReadSummary(image, row.check), row.decoded);
        }
    }
}

TEST(CliImages, HeightChangesLinearBarsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ImageCase &row : IMAGE_CASES) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath("symbol.png");
        const ToolRun run = RunTool(With(row.args, {"-o", path.toStdString(), "--no-text", "--height", "40"}));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Difference(QImage(path), ExpectedExport(row, 40)).toStdString(), "");
    }
}

// One black rectangle per bar: for a linear symbol a run of dark modules, x and width in modules times m.
TEST(CliImages, SvgBarsMatchTheElementString)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ean8.svg");
    ASSERT_EQ(
        RunTool({"-t", "ean", "-m", "3", "-o", path.toStdString(), "--no-text", "--height", "99", "4901234"}).status,
        0);
    // EAN-8 4901234 from its element string: 101 0100011 0001011 ..., runs of 1s after 7 quiet modules; the guards
    // (modules 0 to 2, 31 to 35, 64 to 66) 5 modules longer.
    std::vector<std::string> expected;
    int module = 0;
    for (std::size_t i = 0; i < EAN8_4901234.size();) {
        const std::size_t end = std::min(EAN8_4901234.find_first_not_of(EAN8_4901234[i], i), EAN8_4901234.size());
        const int run = static_cast<int>(end - i);
        const bool guard = module < 3 || (module >= 31 && module < 36) || module >= 64;
        if (EAN8_4901234[i] == '1') {
            expected.push_back(std::to_string((module + 7) * 3) + ",0," + std::to_string(run * 3) + "," +
                               (guard ? "114" : "99"));
        }
        module += run;
        i = end;
    }
    const std::string svg = ReadFile(path);
    EXPECT_EQ(SvgBars(svg), expected);
    EXPECT_NE(svg.find("viewBox=\"0 0 243 114\""), std::string::npos)
        << "7 + 67 + 7 modules × 3, bars of 99 and guards of 99 + 15";
    // At 300 dpi: 243 dots are 20.574 mm, 114 dots 9.652 mm.
    EXPECT_NE(svg.find("width=\"20.574mm\" height=\"9.652mm\""), std::string::npos);
}

TEST(CliImages, SvgCustomerBarsAreOnePerBar)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("customer.svg");
    ASSERT_EQ(RunTool({"-t", "customer", "-m", "2", "-o", path.toStdString(), "1234567"}).status, 0);
    const std::vector<std::string> bars = SvgBars(ReadFile(path));
    // Start 007030: its long bar at position 2 after the 24-dot (2 mm at 300 dpi) quiet zone, a bar reaching down
    // at position 4; the quiet zone above them too.
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(bars[0], "24,24,2,12");
    EXPECT_EQ(bars[1], "28,28,2,8");
    // Then "1" = 707020: long, long, timing.
    EXPECT_EQ(bars[2], "32,24,2,12");
    // Two bars of the start, three for each of the 20 data characters and the check character, two of the stop.
    EXPECT_EQ(bars.size(), 67u);
}

// The SVG's rectangles and the raster formats show the same pixels: the exported symbol (its text left out, as
// the SVG's text is drawn by the viewer's font) and the window's picture.
TEST(CliImages, SvgPbmAndPngAgree)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const ImageCase &row : IMAGE_CASES) {
        for (const bool picture : {false, true}) {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(picture ? "--picture" : "exported");
            const std::vector<std::string> args = With(row.args, {picture ? "--picture" : "--no-text"});
            const QString png = dir.filePath("s.png");
            const QString pbm = dir.filePath("s.PBM");
            ASSERT_EQ(RunTool(With(args, {"-o", png.toStdString()})).status, 0);
            ASSERT_EQ(RunTool(With(args, {"-o", pbm.toStdString()})).status, 0);
            const QImage raster(png);
            EXPECT_EQ(Difference(ReadPbm(ReadFile(pbm)), raster).toStdString(), "");
            if (!picture) {
                const QString svg = dir.filePath("s.svg");
                ASSERT_EQ(RunTool(With(args, {"-o", svg.toStdString()})).status, 0);
                EXPECT_EQ(Difference(RasteriseSvg(ReadFile(svg)), raster).toStdString(), "");
            }
        }
    }
}

// --- Agreement with the window ---------------------------------------------------------------------------------

struct WindowSettings
{
    const char *name;
    Symbology symbology;
    const char *type;
    std::string data;
    bool check;
    std::optional<std::string> start;
    std::optional<std::string> stop;
    int magnification;
};

const WindowSettings SETTINGS[] = {
    {"EAN-13 x2", Symbology::Jan, "ean", "490123456789", false, {}, {}, 2},
    {"EAN-8 x4", Symbology::Jan, "ean", "4901234", false, {}, {}, 4},
    {"Code 39 x1 with check", Symbology::Code39, "code39", "CODE39", true, {}, {}, 1},
    {"Code 39 x4 wider than the picture", Symbology::Code39, "code39", "0000000000", false, {}, {}, 4},
    {"Code 128 set B x2", Symbology::Code128, "code128", "Barcode <FNC1>128", false, "B", {}, 2},
    {"Code 128 set C x3", Symbology::Code128, "code128", "<12><34>", false, "C", {}, 3},
    {"NW-7 B/D x2 with check", Symbology::Nw7, "nw7", "123456", true, "B", "D", 2},
    {"ITF x4 with check", Symbology::Itf, "itf", "1234567", true, {}, {}, 4},
    {"customer barcode x1", Symbology::Customer, "customer", "1234567", false, {}, {}, 1},
    {"customer barcode x4, one position past the edge", Symbology::Customer, "customer", "", false, {}, {}, 4},
    {"customer barcode of a half-width katakana x2", Symbology::Customer, "customer", "ｱ1", false, {}, {}, 2},
    {"EAN digit error", Symbology::Jan, "ean", "49012345678A", false, {}, {}, 2},
    {"EAN-13 too short", Symbology::Jan, "ean", "1234567890", false, {}, {}, 2},
    {"EAN-8 too short", Symbology::Jan, "ean", "", false, {}, {}, 2},
    {"NW-7 start without Shift_JIS form", Symbology::Nw7, "nw7", "123", false, "€", {}, 2},
    {"NW-7 data is read before the start", Symbology::Nw7, "nw7", "😀", false, "€", {}, 2},
    {"customer barcode with a euro sign", Symbology::Customer, "customer", "123€", false, {}, {}, 2},
};

class WindowAgreement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window::SetExceptionReport([this](const std::string &text) { reports_.push_back(text); });
        form_.show();
    }
    void TearDown() override { window::SetExceptionReport({}); }

    // The settings entered as a user would leave them, then Disp pressed.
    void Press(const WindowSettings &s)
    {
        form_.CB01->setCurrentIndex(static_cast<int>(s.symbology));
        form_.CB01Change(form_.CB01);
        form_.CB02->setCurrentIndex(s.magnification - 1);
        form_.Edit1->setText(QString::fromStdString(s.data));
        form_.CHB1->setChecked(s.check);
        if (s.start) {
            form_.Edit2->setText(QString::fromStdString(*s.start));
        }
        if (s.stop) {
            form_.Edit3->setText(QString::fromStdString(*s.stop));
        }
        form_.Disp->click();
    }

    static std::vector<std::string> Args(const WindowSettings &s)
    {
        std::vector<std::string> args = {"-t", s.type, "-m", std::to_string(s.magnification)};
        if (s.check) {
            args.push_back("--check");
        }
        if (s.start) {
            args.insert(args.end(), {"--start", *s.start});
        }
        if (s.stop) {
            args.insert(args.end(), {"--stop", *s.stop});
        }
        return args;
    }

    TForm1 form_;
    std::vector<std::string> reports_;
};

// --picture is pixel for pixel what Disp shows; an error is the error box's text on standard error.
TEST_F(WindowAgreement, PictureAndErrorsAreTheWindows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const WindowSettings &s : SETTINGS) {
        SCOPED_TRACE(s.name);
        reports_.clear();
        Press(s);
        const QString path = dir.filePath("picture.png");
        QFile::remove(path);
        std::vector<std::string> args = Args(s);
        args.insert(args.end(), {"--picture", "-o", path.toStdString(), "--", s.data});
        const ToolRun run = RunTool(args);
        if (reports_.empty()) {
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(Difference(QImage(path), form_.Image1->Bitmap()).toStdString(), "");
            EXPECT_EQ(QImage(path).size(), QSize(547, 99));
        } else {
            ASSERT_EQ(reports_.size(), 1u);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, reports_.front() + "\n");
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The window half of the agreement tests needs a QApplication; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
