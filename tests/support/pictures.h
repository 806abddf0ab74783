// Pictures of element strings drawn here from the rules of the two readings, independently of the program's own
// drawing, so that the pixels the programs make can be compared with them; and what any SVG renderer makes of an
// SVG file. Black is 0x000000 and white 0xFFFFFF; everything outside an image is clipped.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace support {

// The window's picture Image1: linear symbols start after a 30-column margin.
constexpr int PICTURE_WIDTH = 547;
constexpr int PICTURE_HEIGHT = 99;
constexpr int PICTURE_MARGIN = 30;

QImage WhiteImage(int width, int height);
QImage WhitePicture();

// The linear reading: digit v is v / 2 + 1 modules of m pixels, a bar over every row when v is odd, the first
// module at column left. Drawing stops at the first character that is not a digit.
QImage LinearImage(QByteArrayView elements, int m, int width, int height, int left);
QImage LinearPicture(QByteArrayView elements, int m);

// The four-state reading: position i covers columns left + i·m to left + (i + 1)·m - 1, and its digit is a mask
// over the thirds from the top (4, 2 and 1), each 2m rows high. Drawing stops at the first character that is not
// a digit.
QImage FourStateImage(QByteArrayView elements, int m, int width, int height, int left);
// In the window's picture position i covers columns (i - 1)·m on: position 0 lies left of the picture.
QImage FourStatePicture(QByteArrayView elements, int m);

// Empty when the two pictures agree pixel for pixel; otherwise where they first differ.
QString Difference(const QImage &actual, const QImage &expected);

// The SVG's black rectangles (those in a group filled #000000) drawn on a white canvas of its view box's size, one
// pixel a unit; a null image when the SVG does not parse.
QImage RasteriseSvg(QByteArrayView svg);

} // namespace support
