// The symbol dot for dot: bars set straight into a bitmap as whole dots, the text's characters stamped as runs of
// dots; and the bitmap as PNG and PBM.
#include "print/Bitmap.h"
#include "print/Png.h"
#include "print/TextFace.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace barcode::print {
namespace {

// Rows between the same bar ends are alike: each band's first row is painted and copied down the band, so a linear
// symbol's bars cost a row or two of painting and a few hundred row copies.
void PaintBars(Bitmap &bitmap, const std::vector<Rect> &bars)
{
    std::vector<int> edges;
    for (const Rect &bar : bars) {
        edges.push_back(std::clamp(bar.top, 0, bitmap.Height()));
        edges.push_back(std::clamp(bar.bottom, 0, bitmap.Height()));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const BlackPen pen(bitmap);
    const std::size_t rowBytes = bitmap.BytesPerRow();
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int bottom = edges[band + 1];
        bool painted = false;
        for (const Rect &bar : bars) {
            if (bar.top <= top && bar.bottom >= bottom && bar.left < bar.right) {
                pen.Run(top, bar.left, bar.right);
                painted = true;
            }
        }
        for (int y = top + 1; painted && y < bottom; ++y) {
            std::memcpy(bitmap.Row(y), bitmap.Row(top), rowBytes);
        }
    }
}

} // namespace

Bitmap Raster(const Symbol &symbol)
{
    Bitmap bitmap(symbol.width, symbol.height);
    PaintBars(bitmap, symbol.bars);
    if (!symbol.texts.empty()) {
        const TextFace &face = TextFace::At(symbol.textPixels);
        const BlackPen pen(bitmap);
        for (const TextLine &line : symbol.texts) {
            face.Stamp(pen, line.text, line.centreX - face.Advance(line.text) / 2, line.baseline);
        }
    }
    return bitmap;
}

std::string Png(const Bitmap &bitmap, int dpi)
{
    return PngData(bitmap, dpi > 0 ? DotsPerMetre(dpi) : 0);
}

std::string Png(const Symbol &symbol)
{
    return Png(Raster(symbol), symbol.dpi);
}

// Binary PBM: rows of bits, most significant first, 1 for black, each row padded to whole bytes with zeros. A
// bitmap's rows are the same bits the other way round.
std::string Pbm(const Bitmap &bitmap)
{
    std::string data = "P4\n" + std::to_string(bitmap.Width()) + ' ' + std::to_string(bitmap.Height()) + '\n';
    const std::size_t rowBytes = bitmap.BytesPerRow();
    const unsigned char lastByteDots = LastByteDots(bitmap.Width());
    std::size_t at = data.size();
    data.resize(at + rowBytes * static_cast<std::size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        const unsigned char *bits = bitmap.Row(y);
        for (std::size_t byte = 0; byte < rowBytes; ++byte) {
            data[at + byte] = static_cast<char>(~bits[byte]);
        }
        data[at + rowBytes - 1] = static_cast<char>(data[at + rowBytes - 1] & lastByteDots);
        at += rowBytes;
    }
    return data;
}

std::string Pbm(const Symbol &symbol)
{
    return Pbm(Raster(symbol));
}

} // namespace barcode::print
