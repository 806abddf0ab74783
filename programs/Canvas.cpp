// Raster operations of the picture's canvas. Coordinates may lie anywhere in the int range: every loop runs only
// over the part that falls inside the buffer, so a huge or far-away shape costs no more than a visible one.
#include "programs/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace programs {
namespace {

// The pen of a fresh canvas, which the program never changes.
constexpr Rgb PEN_COLOR = BLACK;

long long Clamp(long long value, long long low, long long high)
{
    return std::min(std::max(value, low), high);
}

// round(step * minor / major) for a non-negative step; the product can exceed 64 bits when the end points are
// far apart in the int range, hence the wider type.
long long RoundedOffset(long long step, long long minor, long long major)
{
    const __int128 twice = 2 * static_cast<__int128>(step) * minor + major;
    return static_cast<long long>(twice / (2 * static_cast<__int128>(major)));
}

} // namespace

PixelBuffer::PixelBuffer(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{
}

Canvas::Canvas(PixelBuffer &pixels, std::function<void()> changed) : pixels_(pixels), changed_(std::move(changed)) {}

void Canvas::FillRect(int left, int top, int right, int bottom)
{
    const int x0 = static_cast<int>(Clamp(left, 0, pixels_.Width()));
    const int x1 = static_cast<int>(Clamp(right, 0, pixels_.Width()));
    const int y0 = static_cast<int>(Clamp(top, 0, pixels_.Height()));
    const int y1 = static_cast<int>(Clamp(bottom, 0, pixels_.Height()));
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        PaintRun(y, x0, x1, brush_);
    }
    Changed();
}

// Pixels x0 <= x < x1 of row y, all inside the buffer, written a row at a time: setting pixels one by one would
// cost a hundred times as much for the picture's clearing.
void Canvas::PaintRun(int y, int x0, int x1, Rgb color)
{
    Rgb *row = pixels_.Row(y);
    std::fill(row + x0, row + x1, color);
}

// Pixels y0 <= y < y1 of column x, all inside the buffer.
void Canvas::PaintColumn(int x, int y0, int y1, Rgb color)
{
    for (int y = y0; y < y1; ++y) {
        pixels_.Row(y)[x] = color;
    }
}

// The straight lines the drawing makes: every bar column is a vertical line. Pixels from the current point up to
// (x, y), which is left out, clipped to the buffer; a column beside the buffer costs nothing.
void Canvas::StraightLineTo(long long x0, long long y0, long long x, long long y)
{
    const bool vertical = x0 == x;
    const long long across = vertical ? x0 : y0;
    const long long acrossLimit = vertical ? pixels_.Width() : pixels_.Height();
    if (across < 0 || across >= acrossLimit) {
        return;
    }
    const long long from = vertical ? y0 : x0;
    const long long to = vertical ? y : x;
    // The end point is left out, so a line drawn upwards or leftwards covers (to, from].
    const long long low = Clamp(from <= to ? from : to + 1, 0, vertical ? pixels_.Height() : pixels_.Width());
    const long long high = Clamp(from <= to ? to : from + 1, 0, vertical ? pixels_.Height() : pixels_.Width());
    if (low >= high) {
        return;
    }
    if (vertical) {
        PaintColumn(static_cast<int>(across), static_cast<int>(low), static_cast<int>(high), PEN_COLOR);
    } else {
        PaintRun(static_cast<int>(across), static_cast<int>(low), static_cast<int>(high), PEN_COLOR);
    }
    Changed();
}

// Bresenham's line as a closed form: step i along the major axis moves the minor axis by the rounded i * minor /
// major, which lets the step range be cut to the buffer before the loop instead of walking off-picture steps.
void Canvas::LineTo(int x, int y)
{
    const long long x0 = penX_;
    const long long y0 = penY_;
    MoveTo(x, y);
    const long long dx = x - x0;
    const long long dy = y - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    if (dx == 0 || dy == 0) {
        StraightLineTo(x0, y0, x, y);
        return;
    }
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const long long majorStart = xMajor ? x0 : y0;
    const long long majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const long long minorStart = xMajor ? y0 : x0;
    const long long minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const long long majorLimit = xMajor ? pixels_.Width() : pixels_.Height();

    // Steps 0 .. major - 1 are painted; only those whose major coordinate lies in [0, majorLimit) can show.
    long long first = majorStep > 0 ? -majorStart : majorStart - (majorLimit - 1);
    long long last = majorStep > 0 ? majorLimit - 1 - majorStart : majorStart;
    first = std::max(first, 0LL);
    last = std::min(last, major - 1);
    bool painted = false;
    for (long long i = first; i <= last; ++i) {
        const long long along = majorStart + i * majorStep;
        const long long across = minorStart + RoundedOffset(i, minor, major) * minorStep;
        const long long px = xMajor ? along : across;
        const long long py = xMajor ? across : along;
        if (px >= 0 && px < pixels_.Width() && py >= 0 && py < pixels_.Height()) {
            pixels_.SetPixel(static_cast<int>(px), static_cast<int>(py), PEN_COLOR);
            painted = true;
        }
    }
    if (painted) {
        Changed();
    }
}

void Canvas::Changed()
{
    if (changed_) {
        changed_();
    }
}

} // namespace programs
