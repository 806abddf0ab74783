// Both readers keep their defaults but for the symbologies they look for, the five swept, and are told nothing about
// check characters, as no symbol of the sweep carries one.
#include "sweep_readers.h"

#include "support/zbar_reader.h"
#include "support/zxing_reader.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace sweep {
namespace {

bool ZbarReads(const cv::Mat &picture, const std::string &expected)
{
    const std::vector<peer::ZbarDecoded> symbols =
        peer::ReadAllWithZbar(picture.cols, picture.rows, picture.data, {.allSymbologies = false, .anyLength = false});
    return !symbols.empty() && std::all_of(symbols.begin(), symbols.end(),
                                           [&](const peer::ZbarDecoded &symbol) { return symbol.text == expected; });
}

bool ZxingReads(const cv::Mat &picture, const std::string &expected)
{
    const QImage view(picture.data, picture.cols, picture.rows, static_cast<qsizetype>(picture.step),
                      QImage::Format_Grayscale8);
    const auto decoded = peer::ReadSymbol(view);
    return decoded.Found() && decoded.text == expected;
}

} // namespace

const char *ReaderName(Reader reader)
{
    return reader == Reader::Zxing ? "zxing-cpp" : "zbar";
}

bool Reads(Reader reader, const cv::Mat &picture, const std::string &expected)
{
    if (reader == Reader::Zxing) {
        return ZxingReads(picture, expected);
    }
    return ZbarReads(picture, expected);
}

} // namespace sweep
