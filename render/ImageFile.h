// Symbols as image files. Two kinds: the window's 547 × 99 picture, pixel for pixel (PNG, PBM), and the exported
// symbol ready to print (PNG, SVG, PDF, PBM), drawn from its print layout: bars as rectangles of whole dots, and
// the human-readable text in OCR-B.
#pragma once

#include "render/Drawing.h"
#include "render/Png.h"
#include "render/PrintLayout.h"

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>
#include <string_view>

namespace render {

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
QImage DrawImage(const Symbol &symbol, const Layout &layout);

enum class ImageFormat { Png, Svg, Pdf, Pbm };

// The format a file name's extension names (".png", ".svg", ".pdf", ".pbm", in any case), or nothing.
std::optional<ImageFormat> FormatOfFileName(std::string_view name);

// The print layout as a bitmap (Bitmap.h) of its size, one bit a dot, its resolution recorded in the image. Raises
// std::bad_alloc when the bits cannot be had.
QImage DrawPrint(const PrintLayout &layout);

// The print layout as SVG, sized in millimetres: a white background, one black rectangle per bar, the text.
std::string SvgDocument(const PrintLayout &layout);

// The print layout as a one-page vector PDF, the page the symbol's size in millimetres.
QByteArray PdfDocument(const PrintLayout &layout);

// The image as binary PBM (black where the pixel is dark). PNG files come from Png.h.
QByteArray PbmData(const QImage &image);

// The file contents of the print layout in format.
QByteArray PrintFile(const PrintLayout &layout, ImageFormat format);

} // namespace render
