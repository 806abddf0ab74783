// The GS1 forms of barcode-encode as a scanner takes them: GS1-128 (the payment slip among them), ITF-14 with its
// bearer bars and EAN with an add-on, exported as PNG at 300 dpi and read by zxing-cpp and ZBar; and the same data
// encoded by Zint, whose bars must be ours wherever its choice of code sets is as short.
#include "support/tool_run.h"
#include "support/zbar_reader.h"
#include "support/zint_encoder.h"
#include "support/zxing_reader.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zint.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A GS1-128 case: the data as typed, in parentheses, and the element string a reader gives back, the application
// identifiers' digits and data run together with GS (byte 29) where a variable-length field ends before the last.
struct Gs1128Case
{
    const char *name;
    // "-t TYPE" and the data; "--no-requisites" where the data tests the symbol's structure without the identifiers it
    // would need on a real label.
    std::vector<std::string> args;
    std::string elementString;
    const char *zintData; // the same data in Zint's bracket syntax
};

const Gs1128Case GS1_128_CASES[] = {
    {"GTIN, expiry and lot",
     {"-t", "gs1-128", "(01)04912345678904(17)261231(10)ABC123"},
     "01049123456789041726123110ABC123",
     "[01]04912345678904[17]261231[10]ABC123"},
    {"SSCC", {"-t", "gs1-128", "(00)349123451234567898"}, "00349123451234567898", "[00]349123451234567898"},
    {"lot before expiry",
     {"-t", "gs1-128", "--no-requisites", "(10)ABC123(17)261231"},
     "10ABC123\x1d"
     "17261231",
     "[10]ABC123[17]261231"},
    {"two variable-length fields",
     {"-t", "gs1-128", "--no-requisites", "(21)12345(10)A1"},
     "2112345\x1d"
     "10A1",
     "[21]12345[10]A1"},
    {"lower case serial",
     {"-t", "gs1-128", "(01)04912345678904(21)abc-xyz"},
     "010491234567890421abc-xyz",
     "[01]04912345678904[21]abc-xyz"},
    {"lower case lot not last",
     {"-t", "gs1-128", "(10)abc12(01)04912345678904"},
     "10abc12\x1d"
     "0104912345678904",
     "[10]abc12[01]04912345678904"},
    // The 43 digits as the slip's issuer gives them; the 44th is the modulo-10 check digit, weights 3 and 1 from
    // the right: 3.
    {"payment slip",
     {"-t", "payment", "9191234501234567890123456789010103310123000"},
     "91912345012345678901234567890101033101230003",
     "[91]912345012345678901234567890101033101230003"},
};

struct Itf14Case
{
    const char *name;
    std::vector<std::string> args;
    std::string digits; // with the check digit
};

const Itf14Case ITF14_CASES[] = {
    {"13 digits, frame", {"-t", "itf14", "--bearer", "frame", "1234567890123"}, "12345678901231"},
    {"13 digits, bars", {"-t", "itf14", "--bearer", "bars", "1234567890123"}, "12345678901231"},
    {"14 digits, frame", {"-t", "itf14", "--bearer", "frame", "14912345678901"}, "14912345678901"},
    {"14 digits, bars", {"-t", "itf14", "--bearer", "bars", "04912345678904"}, "04912345678904"},
    {"14 digits, no bearer", {"-t", "itf14", "--bearer", "none", "14912345678901"}, "14912345678901"},
};

struct AddOnCase
{
    const char *name;
    std::string data; // as typed: the number, "+" and the add-on
    std::string zxingFormat;
    // "]E3", the combined packet, for EAN-13; zxing-cpp 1.4 keeps EAN-8's own "]E4" when it has an add-on.
    std::string zxingIdentifier;
    std::string main; // the main symbol's digits with its check digit
    std::string addOn;
};

const AddOnCase ADD_ON_CASES[] = {
    {"EAN-13+2", "490123456789+12", "EAN-13", "]E3", "4901234567894", "12"},
    {"EAN-13+5", "4901234567894+52495", "EAN-13", "]E3", "4901234567894", "52495"},
    {"EAN-8+2", "4901234+99", "EAN-8", "]E4", "49012347", "99"},
    {"EAN-8+5", "4901234+00000", "EAN-8", "]E4", "49012347", "00000"},
};

class Gs1Decode : public ::testing::Test
{
protected:
    // The PNG barcode-encode writes for args ("-t TYPE", options, the data last) at 300 dpi with module width xDim.
    QImage Export(std::vector<std::string> args, const char *xDim)
    {
        const std::string path = dir_.filePath(QStringLiteral("symbol.png")).toStdString();
        args.insert(args.end() - 1, {"--x-dim", xDim, "--dpi", "300", "-o", path});
        const support::ToolRun run = support::RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return QImage(QString::fromStdString(path));
    }

    QTemporaryDir dir_;
};

// Every symbol ZBar finds in picture.
std::vector<peer::ZbarDecoded> ReadAllWithZbar(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    std::string pixels;
    for (int y = 0; y < grey.height(); ++y) {
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), static_cast<std::size_t>(grey.width()));
    }
    return peer::ReadAllWithZbar(grey.width(), grey.height(), reinterpret_cast<const unsigned char *>(pixels.data()));
}

std::string Describe(const std::vector<peer::ZbarDecoded> &symbols)
{
    std::string out;
    for (const peer::ZbarDecoded &symbol : symbols) {
        out += symbol.format + " \"" + peer::Printable(symbol.text) + "\"; ";
    }
    return out.empty() ? "nothing read" : out;
}

// zxing-cpp gives a GS1-128 symbol its identifier "]C1" and leaves the leading FNC1 out of the text; ZBar reads it
// as CODE-128 with its GS1 modifier and the leading FNC1 likewise left out. Both give a later FNC1 as GS.
TEST_F(Gs1Decode, Gs1128ReadsAsGs1ByBothReaders)
{
    for (const Gs1128Case &row : GS1_128_CASES) {
        SCOPED_TRACE(row.name);
        const QImage picture = Export(row.args, "0.33");
        ASSERT_FALSE(picture.isNull());

        const peer::Decoded zxing = peer::ReadSymbol(picture);
        EXPECT_EQ(zxing.format, "Code128") << peer::Describe(zxing);
        EXPECT_EQ(zxing.identifier, "]C1") << peer::Describe(zxing);
        EXPECT_EQ(peer::Printable(zxing.text), peer::Printable(row.elementString));

        const peer::ZbarDecoded zbar = peer::ReadWithZbar(picture);
        EXPECT_EQ(zbar.format, "CODE-128");
        EXPECT_TRUE(zbar.gs1);
        EXPECT_EQ(peer::Printable(zbar.text), peer::Printable(row.elementString));
    }
}

// ITF-14 is read as ITF with its check digit validated, whichever bearer is drawn: a bearer frame or bars that
// reached into the quiet zone, or touched the bars, would be read as a bar.
TEST_F(Gs1Decode, Itf14ReadsWithItsCheckDigitThroughItsBearers)
{
    for (const Itf14Case &row : ITF14_CASES) {
        SCOPED_TRACE(row.name);
        const QImage picture = Export(row.args, "0.5");
        ASSERT_FALSE(picture.isNull());

        peer::ReadOptions options;
        options.itfCheck = true;
        const peer::Decoded zxing = peer::ReadSymbol(picture, options);
        EXPECT_EQ(zxing.format, "ITF") << peer::Describe(zxing);
        EXPECT_EQ(zxing.identifier, "]I1") << peer::Describe(zxing);
        EXPECT_EQ(zxing.text, row.digits);

        const peer::ZbarDecoded zbar = peer::ReadWithZbar(picture);
        EXPECT_EQ(zbar.format, "I2/5");
        EXPECT_EQ(zbar.text, row.digits);
    }
}

// zxing-cpp reads an add-on with its main symbol as one text, the two separated by a blank; ZBar, whose EAN-2 and
// EAN-5 decoders are enabled with all the others, gives one COMPOSITE symbol with the digits run together. Neither
// reads a main symbol alone when its add-on is there.
TEST_F(Gs1Decode, EanAddOnReadsWithItsMainSymbol)
{
    for (const AddOnCase &row : ADD_ON_CASES) {
        SCOPED_TRACE(row.name);
        const QImage picture = Export({"-t", "ean", row.data}, "0.33");
        ASSERT_FALSE(picture.isNull());

        peer::ReadOptions options;
        options.eanAddOn = true;
        const peer::Decoded zxing = peer::ReadSymbol(picture, options);
        EXPECT_EQ(zxing.format, row.zxingFormat) << peer::Describe(zxing);
        EXPECT_EQ(zxing.identifier, row.zxingIdentifier) << peer::Describe(zxing);
        EXPECT_EQ(zxing.text, row.main + " " + row.addOn);

        const std::vector<peer::ZbarDecoded> zbar = ReadAllWithZbar(picture);
        ASSERT_EQ(zbar.size(), 1U) << Describe(zbar);
        EXPECT_EQ(zbar.front().format, "COMPOSITE");
        EXPECT_EQ(zbar.front().text, row.main + row.addOn);
    }
}

// Runs as bars and spaces in modules, for messages.
std::string Show(const std::vector<int> &runs)
{
    std::string out;
    for (const int run : runs) {
        out += std::to_string(run);
    }
    return out;
}

// Zint, given the same GS1 data, draws the same bars as we do wherever its code sets are as short as ours; where
// they differ, ours must be the shorter symbol.
TEST(Gs1Agreement, Gs1128BarsAreZintsOrShorter)
{
    int same = 0;
    int shorter = 0;
    for (const Gs1128Case &row : GS1_128_CASES) {
        SCOPED_TRACE(row.name);
        const support::ToolRun run = support::RunTool(row.args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<int> ours = peer::Runs(peer::LinearModules(run.out.substr(0, run.out.find('\n'))));
        const peer::ZintSymbol zint = peer::ZintEncode(BARCODE_GS1_128, row.zintData, 0, GS1_MODE);
        ASSERT_TRUE(zint.Made()) << zint.message;
        const std::vector<int> theirs = peer::Runs(zint.rows.front());
        int ourModules = 0;
        int theirModules = 0;
        for (const int run : ours) {
            ourModules += run;
        }
        for (const int run : theirs) {
            theirModules += run;
        }
        if (ourModules == theirModules) {
            EXPECT_EQ(Show(ours), Show(theirs));
            same += ours == theirs;
        } else {
            EXPECT_LT(ourModules, theirModules) << "ours " << Show(ours) << "\nZint " << Show(theirs);
            if (ourModules < theirModules) {
                ++shorter;
                std::printf("agreement GS1-128 %s: ours %d modules, Zint's %d\n", row.name, ourModules, theirModules);
            }
        }
    }
    std::printf("agreement GS1-128: %d the same as Zint's, %d shorter\n", same, shorter);
}

// ITF-14's bars, bearers aside, are Zint's narrow for narrow and wide for wide (Zint 2.11 takes the 13 digits and
// adds the check digit itself); the wide-to-narrow ratio is each
// encoder's own choice within the symbology's range.
TEST(Gs1Agreement, Itf14BarsAreZints)
{
    for (const Itf14Case &row : ITF14_CASES) {
        SCOPED_TRACE(row.name);
        const support::ToolRun run = support::RunTool({"-t", "itf14", row.args.back()});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string ours =
            peer::NarrowWide(peer::Runs(peer::LinearModules(run.out.substr(0, run.out.find('\n')))));
        const peer::ZintSymbol zint = peer::ZintEncode(BARCODE_ITF14, row.digits.substr(0, 13));
        ASSERT_TRUE(zint.Made()) << zint.message;
        EXPECT_FALSE(ours.empty());
        EXPECT_EQ(ours, peer::NarrowWide(peer::Runs(zint.rows.front())));
    }
}

// An EAN symbol with its add-on: Zint's row holds the main symbol, the gap and the add-on; the main symbol's bars
// and the add-on's are ours module for module.
TEST(Gs1Agreement, EanAddOnBarsAreZints)
{
    for (const AddOnCase &row : ADD_ON_CASES) {
        SCOPED_TRACE(row.name);
        const support::ToolRun run = support::RunTool({"-t", "ean", row.data});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string line = run.out.substr(0, run.out.find('\n'));
        const std::size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const std::vector<int> main = peer::Runs(peer::LinearModules(line.substr(0, blank)));
        const std::vector<int> addOn = peer::Runs(peer::LinearModules(line.substr(blank + 1)));
        const peer::ZintSymbol zint = peer::ZintEncode(BARCODE_EANX, row.data);
        ASSERT_TRUE(zint.Made()) << zint.message;
        const std::vector<int> theirs = peer::Runs(zint.rows.front());
        ASSERT_EQ(theirs.size(), main.size() + 1 + addOn.size()) << Show(theirs);
        EXPECT_EQ(Show(std::vector<int>(theirs.begin(), theirs.begin() + static_cast<long>(main.size()))), Show(main));
        EXPECT_EQ(Show(std::vector<int>(theirs.end() - static_cast<long>(addOn.size()), theirs.end())), Show(addOn));
        std::printf("agreement %s: Zint's gap %d modules\n", row.name, theirs[main.size()]);
    }
}

} // namespace
