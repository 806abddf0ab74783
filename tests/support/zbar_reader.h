// Reading a picture with ZBar, a second independent barcode reader beside zxing-cpp: a symbol that two readers
// with separate histories agree on is read the way scanners read it. Test-only: the program never links it.
#pragma once

#include <QImage>

#include <string>

namespace peer {

// What ZBar found in a picture.
struct ZbarDecoded
{
    // ZBar's name of the symbology: "EAN-13", "EAN-8", "CODE-39", "CODE-128", "Codabar" or "I2/5"; empty when
    // nothing was read.
    std::string format;
    // The data as ZBar gives it: Code 39 and ITF with their check character as data (ZBar validates none), NW-7
    // with its start and stop characters.
    std::string text;

    bool Found() const { return !format.empty(); }
};

// Reads the one linear symbol in picture, upright, any length; the first symbol when ZBar finds several.
ZbarDecoded ReadWithZbar(const QImage &picture);

} // namespace peer
