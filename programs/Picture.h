// The window's 547 × 99 picture as an image file, pixel for pixel (PNG, PBM): the symbol drawn through the canvas
// exactly as Disp draws it.
#pragma once

#include "programs/Drawing.h"
#include "programs/Request.h"

#include "print/print.h"

#include <string>

namespace programs {

// A canvas size and where the symbol lies on it.
struct Layout
{
    int width;
    int height;
    Placement placement;
};

// The window's 547 × 99 picture, the symbol placed as Disp places it.
Layout PictureLayout(ElementReading reading);

// A white canvas of the layout's size with the symbol drawn on it as the window draws its picture.
PixelBuffer DrawImage(const Symbol &symbol, const Layout &layout);

// The pixels as a bitmap: black where a pixel is darker than mid grey.
barcode::print::Bitmap BitmapOf(const PixelBuffer &pixels);

// The picture of symbol as a PNG (without a resolution) or PBM file; any other format is written as PNG.
std::string PictureFile(const Symbol &symbol, barcode::print::Format format);

} // namespace programs
