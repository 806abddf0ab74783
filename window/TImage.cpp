// The picture control: the pixels are made at the control's size when its canvas is first asked for.
#include "window/TImage.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

programs::Canvas &TImage::GetCanvas()
{
    if (!canvas_) {
        pixels_.emplace(width(), height(), programs::WHITE);
        canvas_.emplace(*pixels_, [this] { update(); });
        bitmap_ = QImage(reinterpret_cast<const uchar *>(pixels_->Row(0)), pixels_->Width(), pixels_->Height(),
                         static_cast<qsizetype>(pixels_->Width()) * static_cast<qsizetype>(sizeof(programs::Rgb)),
                         QImage::Format_RGB32);
    }
    return *canvas_;
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!bitmap_.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, bitmap_);
    }
}
