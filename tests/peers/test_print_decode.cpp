// Exported symbols as a printer and a scanner would take them: every linear symbology written by barcode-encode as
// PNG, SVG and PDF at three module widths and two resolutions, the vector files rasterised by Debian's own
// renderers (rsvg-convert, pdftoppm) at the printer's resolution, and each picture read by two independent readers,
// zxing-cpp and ZBar. Human-readable text included: it must not disturb either reader.
#include "support/tool_run.h"
#include "support/zbar_reader.h"
#include "support/zxing_reader.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct PrintCase
{
    const char *name;
    std::vector<std::string> args; // "-t TYPE", options, the data last
    peer::ReadOptions zxingOptions;
    std::string zxingFormat;
    std::string zxingText;
    std::string zbarFormat;
    std::string zbarText;
    const char *source;
};

// zxing-cpp validates the check characters it is told of; ZBar validates none and gives them as data. Both keep
// NW-7's start and stop and give a Code 128 FNC1 after the first position as GS.
const PrintCase CASES[] = {
    {"EAN-13",
     {"-t", "ean", "490123456789"},
     {},
     "EAN-13",
     "4901234567894",
     "EAN-13",
     "4901234567894",
     "check digit 4"},
    {"EAN-8", {"-t", "ean", "4901234"}, {}, "EAN-8", "49012347", "EAN-8", "49012347", "check digit 7"},
    {"Code 39",
     {"-t", "code39", "--check", "CODE39"},
     {true, false},
     "Code39",
     "CODE39",
     "CODE-39",
     "CODE39W",
     "check character W (75 mod 43 = 32)"},
    {"Code 128",
     {"-t", "code128", "--start", "B", "Barcode <FNC1>128"},
     {},
     "Code128",
     "Barcode \x1d"
     "128",
     "CODE-128",
     "Barcode \x1d"
     "128",
     "FNC1 after the first position is GS"},
    {"NW-7",
     {"-t", "nw7", "--start", "A", "--stop", "B", "--check", "123456"},
     {},
     "Codabar",
     "A123456$B",
     "Codabar",
     "A123456$B",
     "check character $ (21 + 11 = 32)"},
    {"ITF", {"-t", "itf", "--check", "1234567"}, {false, true}, "ITF", "12345670", "I2/5", "12345670", "check digit 0"},
};

class PrintDecode : public ::testing::Test
{
protected:
    // The picture of an exported file at dpi, one pixel a dot: PNG as written, SVG and PDF rasterised.
    QImage Rasterise(const QString &path, const std::string &format, int dpi)
    {
        if (format == "png") {
            return QImage(path);
        }
        const QString out = dir_.filePath(QStringLiteral("raster"));
        const QString resolution = QString::number(dpi);
        QProcess process;
        if (format == "svg") {
            process.start(QStringLiteral("rsvg-convert"),
                          {QStringLiteral("--dpi-x"), resolution, QStringLiteral("--dpi-y"), resolution,
                           QStringLiteral("-o"), out + QStringLiteral(".png"), path});
        } else {
            process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), resolution, QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), path, out});
        }
        EXPECT_TRUE(process.waitForFinished(60000)) << process.program().toStdString() << " did not finish";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(out + QStringLiteral(".png"));
    }

    QTemporaryDir dir_;
};

TEST_F(PrintDecode, EveryFormatSizeAndResolutionReadsByBothReaders)
{
    int read = 0;
    for (const PrintCase &row : CASES) {
        for (const std::string format : {"png", "svg", "pdf"}) {
            for (const char *xDim : {"0.25", "0.33", "0.5"}) {
                for (const int dpi : {300, 600}) {
                    SCOPED_TRACE(std::string(row.name) + " " + format + " X " + xDim + " mm at " + std::to_string(dpi) +
                                 " dpi (" + row.source + ")");
                    const QString path = dir_.filePath(QString::fromStdString("symbol." + format));
                    std::vector<std::string> args = row.args;
                    args.insert(args.end() - 1,
                                {"--x-dim", xDim, "--dpi", std::to_string(dpi), "-o", path.toStdString()});
                    const support::ToolRun run = support::RunTool(args);
                    ASSERT_EQ(run.status, 0) << run.err;
                    const QImage picture = Rasterise(path, format, dpi);
                    ASSERT_FALSE(picture.isNull());

                    const peer::Decoded zxing = peer::ReadSymbol(picture, row.zxingOptions);
                    EXPECT_EQ(zxing.format, row.zxingFormat) << peer::Describe(zxing);
                    EXPECT_EQ(peer::Printable(zxing.text), peer::Printable(row.zxingText));
                    const peer::ZbarDecoded zbar = peer::ReadWithZbar(picture);
                    EXPECT_EQ(zbar.format, row.zbarFormat);
                    EXPECT_EQ(peer::Printable(zbar.text), peer::Printable(row.zbarText));
                    read += zxing.Found() + zbar.Found();
                }
            }
        }
    }
    std::printf("print decode: %d readings of %zu files\n", read, std::size(CASES) * 3 * 3 * 2);
}

} // namespace
