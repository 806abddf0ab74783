// Exported rasters are black and white, one bit a dot, in the order PNG and PBM keep their rows: eight dots to a
// byte, the first dot in the most significant bit, a set bit white. A symbol of 32-bit pixels was 32 times the
// memory to paint and to pack again, bit by bit, for the file.
#pragma once

#include <QImage>

namespace render {

// A white bitmap of width × height dots (QImage::Format_Mono, colour 0 black and 1 white). Raises std::bad_alloc
// when the memory cannot be had.
QImage WhiteBitmap(int width, int height);

// Whether image is a bitmap as WhiteBitmap makes them.
bool IsBitmap(const QImage &image);

// Paints runs of black on a bitmap, which must outlive the pen and keep its size; the bitmap's bits are found once,
// as a symbol's bars and characters are hundreds of runs.
class BlackPen
{
public:
    explicit BlackPen(QImage &bitmap);

    // Paints left <= x < right of row y black; what falls outside the bitmap is left out.
    void Run(int y, int left, int right) const;

private:
    uchar *bits_;
    qsizetype bytesPerLine_;
    int width_;
    int height_;
};

} // namespace render
