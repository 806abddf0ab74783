// The picture control: the bitmap is made at the control's size when its canvas is first asked for.
#include "window/TImage.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent), canvas_(bitmap_, [this] { update(); }) {}

render::Canvas &TImage::GetCanvas()
{
    if (bitmap_.isNull()) {
        bitmap_ = QImage(size(), QImage::Format_RGB32);
        bitmap_.fill(Qt::white);
    }
    return canvas_;
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!bitmap_.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, bitmap_);
    }
}
