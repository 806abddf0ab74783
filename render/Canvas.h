// The picture's canvas: the five raster operations the drawing needs, on a QImage, pixel-exact and clipped.
// Pixels are set one by one rather than through QPainter so that edges fall exactly where a GDI canvas puts
// them: rectangles without their right and bottom edges, lines without their end point.
#pragma once

#include <QImage>
#include <QPoint>
#include <QtGui/qrgb.h>

#include <functional>

namespace render {

class Canvas
{
public:
    // Draws on bitmap, which must outlive the canvas; changed runs after every operation that paints.
    explicit Canvas(QImage &bitmap, std::function<void()> changed = {});

    void SetBrushColor(QRgb color) { brush_ = color; }

    // Paints left <= x < right, top <= y < bottom in the brush colour. An empty rectangle paints nothing.
    void FillRect(int left, int top, int right, int bottom);

    void MoveTo(int x, int y) { pen_ = QPoint(x, y); }

    // Draws with the one-pixel black pen from the current point to (x, y), leaving (x, y) itself unpainted,
    // then makes (x, y) the current point. The program draws vertical lines only; sloped ones are kept because
    // line-to is the platform's general straight line, which the canvas stands in for.
    void LineTo(int x, int y);

private:
    void PaintRun(int y, int x0, int x1, QRgb color);
    void PaintColumn(int x, int y0, int y1, QRgb color);
    void StraightLineTo(long long x0, long long y0, long long x, long long y);
    void Changed();

    QImage &bitmap_;
    std::function<void()> changed_;
    QRgb brush_ = qRgb(255, 255, 255);
    QPoint pen_{0, 0};
};

} // namespace render
