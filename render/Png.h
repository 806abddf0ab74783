// PNG files written by the program itself. Symbols are black and white, and a row of 1-bit pixels is a twenty-fourth
// of a row of 24-bit ones to compress and check: a batch of image files spent most of its time in a general PNG
// writer's work on 24-bit rows. The compression is made for symbols' repeating rows; zlib gives the checksums.
#pragma once

#include <QByteArray>
#include <QImage>

namespace render {

// Pixels per metre for a resolution in dots per inch, rounded, as a PNG pHYs chunk counts them.
int DotsPerMetre(int dotsPerInch);

// The image as PNG in the smallest form that keeps every pixel: 1-bit greyscale for a bitmap (Bitmap.h) or when
// each pixel is black or white, 8-bit greyscale when each is grey, 8-bit RGB otherwise, RGBA when some pixel is not
// opaque. dotsPerMetre > 0 writes a pHYs chunk with that resolution both ways; 0 writes none. Raises
// std::invalid_argument for an empty image and std::bad_alloc when the memory cannot be had.
QByteArray PngData(const QImage &image, int dotsPerMetre);

} // namespace render
