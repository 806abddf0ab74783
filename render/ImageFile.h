// Symbols as image files: the window's picture or an image sized to the symbol, as PNG, SVG or PBM. Rasters are
// drawn by Drawing.h; the SVG rectangles come from the same geometry and cover exactly those pixels.
#pragma once

#include "render/Drawing.h"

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

// Quiet zones of a sized image, each side: ten modules of a linear symbol, two positions of a four-state one.
constexpr int QUIET_MODULES = 10;
constexpr int QUIET_POSITIONS = 2;
// Linear bars are as high as in the window's picture unless asked otherwise.
constexpr int DEFAULT_BAR_HEIGHT = PICTURE_HEIGHT;
// The largest canvas drawn: 2^28 pixels, 1 GiB of 32-bit pixels.
constexpr long long MAX_IMAGE_PIXELS = 1LL << 28;

// The window's 547 × 99 picture, the symbol placed as Disp places it.
Layout PictureLayout(ElementReading reading);

// The symbol with its quiet zones and nothing more: linear bars barHeight rows high, four-state bars 6m.
// Raises std::length_error when the canvas would exceed MAX_IMAGE_PIXELS (or the int range), and EConvertError
// for a character of the element string that is not a digit.
Layout SizedLayout(const Symbol &symbol, int barHeight);

enum class ImageFormat { Png, Svg, Pbm };

// The format a file name's extension names (".png", ".svg", ".pbm", in any case), or nothing.
std::optional<ImageFormat> FormatOfFileName(std::string_view name);

// A white canvas of the layout's size with the symbol drawn on it. Raises std::length_error past MAX_IMAGE_PIXELS
// and std::bad_alloc when the pixels cannot be had.
QImage DrawImage(const Symbol &symbol, const Layout &layout);

// The symbol at layout as SVG: a white background and one black rectangle per bar (a run of dark modules of a
// linear symbol, a run of dark thirds of a four-state position), in whole pixels, clipped to the canvas.
std::string SvgDocument(const Symbol &symbol, const Layout &layout);

// The image as PNG (32-bit pixels as 8-bit RGB, unchanged) and as binary PBM (black where the pixel is dark).
QByteArray PngData(const QImage &image);
QByteArray PbmData(const QImage &image);

// The file contents of the symbol at layout in format.
QByteArray ImageFile(const Symbol &symbol, const Layout &layout, ImageFormat format);

} // namespace render
