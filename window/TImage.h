// The picture control of the window, Image1's kind.
#pragma once

#include "programs/Canvas.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The picture control: it owns the pixels, creates them at the control's size the first time its canvas is asked
// for, and shows whatever the canvas paints without being asked to repaint. The canvas draws on a plain pixel
// buffer; the control shows it through an image that wraps the buffer's pixels without copying them.
class TImage : public QWidget
{
public:
    explicit TImage(QWidget *parent = nullptr);

    programs::Canvas &GetCanvas();
    // Null until the canvas is first used.
    const QImage &Bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<programs::PixelBuffer> pixels_;
    std::optional<programs::Canvas> canvas_;
    QImage bitmap_;
};
