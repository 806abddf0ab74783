// Our pictures come from the print layout that barcode-encode -o writes; Zint's from ZBarcode_Buffer, whose raster
// has 2 × scale pixels per module. Both are cropped to their bars and framed the same way, so that quiet zones and
// margins never differ between the two.
#include "sweep_symbols.h"

#include "print/Layout.h"
#include "programs/Request.h"
#include "support/zint_encoder.h"

#include <QImage>

#include <opencv2/imgproc.hpp>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace sweep {
namespace {

using programs::Symbology;

// Our requests leave the check characters off; Code 128 starts in set B, which Zint also picks for these texts, and
// NW-7 runs from A to B. The EAN check digits are the worked examples' (4901234 -> 7, 490123456789 -> 4) and the
// ISBN 0-201-37962-7's EAN form (9780201379624).
SymbolCase Case(Symbology symbology, const char *name, const std::string &data, int zintSymbology,
                const std::string &expected)
{
    const bool nw7 = symbology == Symbology::Nw7;
    const std::string start = symbology == Symbology::Code128 ? "B" : nw7 ? "A" : "";
    const std::string stop = nw7 ? "B" : "";
    return {symbology, name, {data, false, start, stop}, zintSymbology, nw7 ? "A" + data + "B" : data, expected};
}

std::vector<SymbolCase> MakeCases()
{
    return {
        Case(Symbology::Jan, "ean", "4901234", BARCODE_EANX, "49012347"),
        Case(Symbology::Jan, "ean", "490123456789", BARCODE_EANX, "4901234567894"),
        Case(Symbology::Jan, "ean", "978020137962", BARCODE_EANX, "9780201379624"),
        Case(Symbology::Code39, "code39", "A1", BARCODE_CODE39, "A1"),
        Case(Symbology::Code39, "code39", "CODE-39", BARCODE_CODE39, "CODE-39"),
        Case(Symbology::Code39, "code39", "PRINT AND SCAN 2024-12", BARCODE_CODE39, "PRINT AND SCAN 2024-12"),
        Case(Symbology::Code128, "code128", "Ab", BARCODE_CODE128, "Ab"),
        Case(Symbology::Code128, "code128", "Barcode-128", BARCODE_CODE128, "Barcode-128"),
        Case(Symbology::Code128, "code128", "Print and scan test 7b", BARCODE_CODE128, "Print and scan test 7b"),
        Case(Symbology::Nw7, "nw7", "12", BARCODE_CODABAR, "A12B"),
        Case(Symbology::Nw7, "nw7", "123456", BARCODE_CODABAR, "A123456B"),
        Case(Symbology::Nw7, "nw7", "0123456789-$:/.+", BARCODE_CODABAR, "A0123456789-$:/.+B"),
        Case(Symbology::Itf, "itf", "123456", BARCODE_C25INTER, "123456"),
        Case(Symbology::Itf, "itf", "12345678901234", BARCODE_C25INTER, "12345678901234"),
        Case(Symbology::Itf, "itf", "12345678901234567890", BARCODE_C25INTER, "12345678901234567890"),
    };
}

// A tilt of 5 degrees moves the ends of a symbol up or down by sin 5° ≈ 0.044 of its width, and its top and bottom
// sideways by as much of its height; the margin gives 0.05 of each and two modules more.
constexpr double ROTATION_ROOM = 0.05;
constexpr int EXTRA_MODULES = 2;

struct ZintDelete
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

int Index(const SymbolCase &symbol)
{
    return static_cast<int>(symbol.symbology);
}

std::string Elements(const SymbolCase &symbol)
{
    return programs::EncodeRequest(Index(symbol), symbol.request);
}

// The bars only, cropped, then the quiet zones of our layout for this symbol and the margin for rotation.
cv::Mat Framed(const cv::Mat &drawn, const SymbolCase &symbol, int moduleDots)
{
    const cv::Rect bars = cv::boundingRect(drawn < 128);
    const barcode::print::QuietZone quiet = barcode::print::QuietZoneOf(
        symbol.symbology, static_cast<long long>(peer::LinearModules(Elements(symbol)).size()));
    const int width = bars.width + (quiet.left + quiet.right) * moduleDots;
    const int marginX = static_cast<int>(std::ceil(ROTATION_ROOM * bars.height)) + EXTRA_MODULES * moduleDots;
    const int marginY = static_cast<int>(std::ceil(ROTATION_ROOM * width)) + EXTRA_MODULES * moduleDots;
    cv::Mat framed;
    cv::copyMakeBorder(drawn(bars), framed, marginY, marginY, quiet.left * moduleDots + marginX,
                       quiet.right * moduleDots + marginX, cv::BORDER_CONSTANT, cv::Scalar(255));
    return framed;
}

barcode::print::Symbol Layout(const SymbolCase &symbol, const barcode::print::Options &size)
{
    return barcode::print::LayOut(symbol.symbology, Elements(symbol), "", size);
}

// Our default bar height at 2:1: the shortest bar, as EAN's guard bars reach further down.
int DefaultBarHeight(const SymbolCase &symbol, int moduleDots)
{
    barcode::print::Options size;
    size.moduleDots = moduleDots;
    const barcode::print::Symbol layout = Layout(symbol, size);
    return std::min_element(layout.bars.begin(), layout.bars.end(),
                            [](const auto &a, const auto &b) { return a.bottom - a.top < b.bottom - b.top; })
        ->bottom;
}

// The runs of dark and light pixels along the middle row, from the first dark pixel to the last.
std::vector<int> MiddleRuns(const cv::Mat &picture)
{
    const cv::Mat row = picture.row(picture.rows / 2);
    std::vector<int> runs;
    int first = -1;
    int last = -1;
    for (int x = 0; x < row.cols; ++x) {
        if (row.at<uchar>(x) < 128) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    for (int x = first; first >= 0 && x <= last;) {
        const bool dark = row.at<uchar>(x) < 128;
        int end = x;
        while (end <= last && (row.at<uchar>(end) < 128) == dark) {
            ++end;
        }
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

} // namespace

const std::vector<SymbolCase> &SymbolCases()
{
    static const std::vector<SymbolCase> cases = MakeCases();
    return cases;
}

cv::Mat DrawOurs(const SymbolCase &symbol, int moduleDots, const Adjustment &adjustment)
{
    barcode::print::Options size;
    size.moduleDots = moduleDots;
    size.barHeightDots = DefaultBarHeight(symbol, moduleDots);
    size.wideRatio = adjustment.wideRatio;
    size.barReductionDots = adjustment.barReductionDots;
    const barcode::print::Bitmap bitmap = barcode::print::Raster(Layout(symbol, size));
    cv::Mat grey(bitmap.Height(), bitmap.Width(), CV_8UC1);
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            grey.at<uchar>(y, x) = bitmap.IsBlack(x, y) ? 0 : 255;
        }
    }
    return Framed(grey, symbol, moduleDots);
}

cv::Mat DrawZints(const SymbolCase &symbol, int moduleDots)
{
    const std::unique_ptr<zint_symbol, ZintDelete> zint(ZBarcode_Create());
    zint->symbology = symbol.zintSymbology;
    zint->show_hrt = 0;
    zint->scale = static_cast<float>(moduleDots) / 2;
    zint->height = static_cast<float>(DefaultBarHeight(symbol, moduleDots)) / static_cast<float>(moduleDots);
    const int status =
        ZBarcode_Encode_and_Buffer(zint.get(), reinterpret_cast<const unsigned char *>(symbol.zintData.data()),
                                   static_cast<int>(symbol.zintData.size()), 0);
    if (status >= ZINT_ERROR) {
        throw std::runtime_error("Zint refused " + symbol.zintData + ": " + zint->errtxt);
    }
    const cv::Mat rgb(zint->bitmap_height, zint->bitmap_width, CV_8UC3, zint->bitmap);
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    return Framed(grey, symbol, moduleDots);
}

double WideRatio(const cv::Mat &picture)
{
    const std::vector<int> runs = MiddleRuns(picture);
    const auto [narrow, wide] = std::minmax_element(runs.begin(), runs.end());
    return static_cast<double>(*wide) / *narrow;
}

int BarCount(const cv::Mat &picture)
{
    return static_cast<int>(MiddleRuns(picture).size() + 1) / 2;
}

} // namespace sweep
