// Both readers keep their defaults but for the symbologies they look for, the five swept, and are told nothing about
// check characters, as no symbol of the sweep carries one.
#include "sweep_readers.h"

#include "support/zxing_reader.h"

#include <QImage>

#include <zbar.h>

namespace sweep {
namespace {

class ZbarReader
{
public:
    ZbarReader()
    {
        scanner_.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
        for (const zbar::zbar_symbol_type_t type : {zbar::ZBAR_EAN13, zbar::ZBAR_EAN8, zbar::ZBAR_CODE39,
                                                    zbar::ZBAR_CODE128, zbar::ZBAR_CODABAR, zbar::ZBAR_I25}) {
            scanner_.set_config(type, zbar::ZBAR_CFG_ENABLE, 1);
        }
    }

    bool Reads(const cv::Mat &picture, const std::string &expected)
    {
        zbar::Image image(static_cast<unsigned>(picture.cols), static_cast<unsigned>(picture.rows), "Y800",
                          picture.data, picture.total());
        if (scanner_.scan(image) <= 0) {
            return false;
        }
        for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol) {
            if (symbol->get_data() != expected) {
                return false;
            }
        }
        return true;
    }

private:
    zbar::ImageScanner scanner_;
};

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
    // A fresh scanner for every picture: one that has scanned before can carry a half-read symbol over, and the
    // result would depend on which picture its thread read last.
    return ZbarReader().Reads(picture, expected);
}

} // namespace sweep
