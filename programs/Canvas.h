// The picture's canvas: the five raster operations the drawing needs, on a plain buffer of 32-bit pixels,
// pixel-exact and clipped. Edges fall exactly where a GDI canvas puts them: rectangles without their right and
// bottom edges, lines without their end point.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace programs {

// A pixel as 0xAARRGGBB, opaque: the layout of Qt's RGB32 images, so the window shows the buffer without a copy.
using Rgb = std::uint32_t;
constexpr Rgb RgbOf(int red, int green, int blue)
{
    return 0xFF000000u | static_cast<Rgb>(red) << 16 | static_cast<Rgb>(green) << 8 | static_cast<Rgb>(blue);
}
constexpr Rgb WHITE = RgbOf(255, 255, 255);
constexpr Rgb BLACK = RgbOf(0, 0, 0);

// Rows of pixels, top row first, each row width pixels with nothing between rows. Raises std::bad_alloc when the
// memory cannot be had.
class PixelBuffer
{
public:
    PixelBuffer(int width, int height, Rgb fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb *Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const Rgb *Row(int y) const
    {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    Rgb Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, Rgb color) { Row(y)[x] = color; }

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

class Canvas
{
public:
    // Draws on pixels, which must outlive the canvas and keep its size; changed runs after every operation that
    // paints.
    explicit Canvas(PixelBuffer &pixels, std::function<void()> changed = {});

    void SetBrushColor(Rgb color) { brush_ = color; }

    // Paints left <= x < right, top <= y < bottom in the brush colour. An empty rectangle paints nothing.
    void FillRect(int left, int top, int right, int bottom);

    void MoveTo(int x, int y)
    {
        penX_ = x;
        penY_ = y;
    }

    // Draws with the one-pixel black pen from the current point to (x, y), leaving (x, y) itself unpainted,
    // then makes (x, y) the current point. The program draws vertical lines only; sloped ones are kept because
    // line-to is the platform's general straight line, which the canvas stands in for.
    void LineTo(int x, int y);

private:
    void PaintRun(int y, int x0, int x1, Rgb color);
    void PaintColumn(int x, int y0, int y1, Rgb color);
    void StraightLineTo(long long x0, long long y0, long long x, long long y);
    void Changed();

    PixelBuffer &pixels_;
    std::function<void()> changed_;
    Rgb brush_ = WHITE;
    int penX_ = 0;
    int penY_ = 0;
};

} // namespace programs
