// The picture control of the window, Image1's kind.
#pragma once

#include "render/Canvas.h"

#include <QImage>
#include <QWidget>

// The picture control: it owns the bitmap, creates it at the control's size the first time its canvas is asked
// for, and shows whatever the canvas paints without being asked to repaint.
class TImage : public QWidget
{
public:
    explicit TImage(QWidget *parent = nullptr);

    render::Canvas &GetCanvas();
    // Null until the canvas is first used.
    const QImage &Bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage bitmap_;
    render::Canvas canvas_;
};
