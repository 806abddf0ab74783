// Exported symbols as a printer and a scanner would take them: every linear symbology written by barcode-encode as
// PNG, SVG, PDF and EPS at three module widths and two resolutions, the vector files rasterised by Debian's own
// renderers (rsvg-convert, pdftoppm, Ghostscript) at the printer's resolution, and each picture read by two
// independent readers, zxing-cpp and ZBar. Human-readable text included: it must not disturb either reader. The
// vector files' bars are the PNG's dot for dot, their characters are outlines that need no font where they are
// drawn, and every PDF passes qpdf's check.
#include "support/tool_run.h"
#include "support/zbar_reader.h"
#include "support/zxing_reader.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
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

const char *const FORMATS[] = {"png", "svg", "pdf", "eps"};

class PrintDecode : public ::testing::Test
{
protected:
    // The picture of an exported file at dpi, one pixel a dot: PNG as written, SVG, PDF and EPS rasterised, with
    // the process environment given (the font configuration, say).
    QImage Rasterise(const QString &path, const std::string &format, int dpi,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        if (format == "png") {
            return QImage(path);
        }
        const QString out = dir_.filePath(QStringLiteral("raster"));
        const QString resolution = QString::number(dpi);
        QProcess process;
        process.setProcessEnvironment(environment);
        if (format == "svg") {
            process.start(QStringLiteral("rsvg-convert"),
                          {QStringLiteral("--dpi-x"), resolution, QStringLiteral("--dpi-y"), resolution,
                           QStringLiteral("-o"), out + QStringLiteral(".png"), path});
        } else if (format == "pdf") {
            process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), resolution, QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), path, out});
        } else {
            process.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"),
                                                 QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                                                 QStringLiteral("-dEPSCrop"), QStringLiteral("-dGraphicsAlphaBits=4"),
                                                 QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r") + resolution,
                                                 QStringLiteral("-o"), out + QStringLiteral(".png"), path});
        }
        EXPECT_TRUE(process.waitForFinished(60000)) << process.program().toStdString() << " did not finish";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(out + QStringLiteral(".png"));
    }

    // The file barcode-encode writes for a case's arguments with the options given before its data.
    QString Export(const PrintCase &row, const std::string &format, std::vector<std::string> options)
    {
        const QString path = dir_.filePath(QString::fromStdString("symbol." + format));
        std::vector<std::string> args = row.args;
        options.insert(options.end(), {"-o", path.toStdString()});
        args.insert(args.end() - 1, options.begin(), options.end());
        const support::ToolRun run = support::RunTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return path;
    }

    QTemporaryDir dir_;
};

// Dark and opaque: a renderer leaves what lies outside a drawing transparent.
bool IsDark(const QImage &picture, int x, int y)
{
    const QRgb pixel = picture.pixel(x, y);
    return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
}

TEST_F(PrintDecode, EveryFormatSizeAndResolutionReadsByBothReaders)
{
    int read = 0;
    for (const PrintCase &row : CASES) {
        for (const std::string format : FORMATS) {
            for (const char *xDim : {"0.25", "0.33", "0.5"}) {
                for (const int dpi : {300, 600}) {
                    SCOPED_TRACE(std::string(row.name) + " " + format + " X " + xDim + " mm at " + std::to_string(dpi) +
                                 " dpi (" + row.source + ")");
                    const QString path = Export(row, format, {"--x-dim", xDim, "--dpi", std::to_string(dpi)});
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
    std::printf("print decode: %d readings of %zu files\n", read, std::size(CASES) * std::size(FORMATS) * 3 * 2);
}

// At the symbol's own resolution every bar edge of a vector file falls on a pixel's edge, so the rows of the bars,
// above the text, are the PNG's pixel for pixel once the renderer's grey is cut at half.
TEST_F(PrintDecode, VectorBarsAreThePngsDotForDotAt600Dpi)
{
    const std::vector<std::string> size = {"--x-dim", "0.33", "--dpi", "600"};
    for (const PrintCase &row : CASES) {
        const QImage png(Export(row, "png", size));
        ASSERT_FALSE(png.isNull());
        // The shortest bar's bottom: EAN's guard bars reach down beside the digits.
        int barRows = png.height();
        for (int x = 0; x < png.width(); ++x) {
            if (IsDark(png, x, 0)) {
                int y = 0;
                while (y < png.height() && IsDark(png, x, y)) {
                    ++y;
                }
                barRows = std::min(barRows, y);
            }
        }
        for (const std::string format : {"svg", "pdf", "eps"}) {
            SCOPED_TRACE(std::string(row.name) + " " + format);
            const QImage picture = Rasterise(Export(row, format, size), format, 600);
            ASSERT_GE(picture.width(), png.width());
            ASSERT_GE(picture.height(), png.height());
            // PDF centres the symbol on a page of whole points, a whole number of dots from its corner: the symbol
            // is looked for at every such place.
            int differing = png.width() * barRows;
            for (int top = 0; top <= picture.height() - png.height(); ++top) {
                for (int left = 0; left <= picture.width() - png.width(); ++left) {
                    int here = 0;
                    for (int y = 0; y < barRows && here < differing; ++y) {
                        for (int x = 0; x < png.width(); ++x) {
                            here += IsDark(png, x, y) != IsDark(picture, left + x, top + y);
                        }
                    }
                    differing = std::min(differing, here);
                }
            }
            EXPECT_EQ(differing, 0) << "pixels of the bars' " << barRows << " rows differ from the PNG";
        }
    }
}

// The characters are outlines: a font configuration that knows only DejaVu, without OCR-B, draws the same pixels.
TEST_F(PrintDecode, SvgTextNeedsNoFontWhereItIsDrawn)
{
    QFile config(dir_.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                 "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<cachedir>" +
                 dir_.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
    config.close();
    QProcessEnvironment dejaVuOnly = QProcessEnvironment::systemEnvironment();
    dejaVuOnly.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    for (const PrintCase &row : CASES) {
        SCOPED_TRACE(row.name);
        const QString svg = Export(row, "svg", {"-m", "3"});
        const QImage withOcrB = Rasterise(svg, "svg", 300);
        const QImage withoutOcrB = Rasterise(svg, "svg", 300, dejaVuOnly);
        ASSERT_FALSE(withOcrB.isNull());
        EXPECT_TRUE(withOcrB == withoutOcrB) << "the text changes with the fonts installed";
        // The text is there: ink below the longest bar, which hangs from the top edge.
        int barsEnd = 0;
        for (int x = 0; x < withOcrB.width(); ++x) {
            int y = 0;
            while (IsDark(withOcrB, x, 0) && y < withOcrB.height() && IsDark(withOcrB, x, y)) {
                ++y;
            }
            barsEnd = std::max(barsEnd, y);
        }
        bool inked = false;
        for (int y = barsEnd; y < withOcrB.height() && !inked; ++y) {
            for (int x = 0; x < withOcrB.width() && !inked; ++x) {
                inked = IsDark(withOcrB, x, y);
            }
        }
        EXPECT_TRUE(inked) << "no text under the bars";
    }
}

TEST_F(PrintDecode, EveryPdfPassesQpdfsCheck)
{
    for (const PrintCase &row : CASES) {
        SCOPED_TRACE(row.name);
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), Export(row, "pdf", {"--x-dim", "0.33"})});
        ASSERT_TRUE(qpdf.waitForFinished(60000));
        EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString()
                                      << qpdf.readAllStandardError().toStdString();
    }
}

} // namespace
