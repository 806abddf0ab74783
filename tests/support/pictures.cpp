#include "support/pictures.h"

#include <QRect>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

namespace support {
namespace {

const QRgb WHITE = qRgb(255, 255, 255);
const QRgb BLACK = qRgb(0, 0, 0);

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Black over left <= x < right, top <= y < bottom, clipped. Wide coordinates, so that a symbol running far past
// the image cannot wrap round.
void FillBlack(QImage &image, long long left, long long top, long long right, long long bottom)
{
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, static_cast<long long>(image.width()));
    bottom = std::min(bottom, static_cast<long long>(image.height()));
    for (long long y = top; y < bottom && left < right; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(y)));
        std::fill(row + left, row + right, BLACK);
    }
}

} // namespace

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(WHITE);
    return image;
}

QImage WhitePicture()
{
    return WhiteImage(PICTURE_WIDTH, PICTURE_HEIGHT);
}

QImage LinearImage(QByteArrayView elements, int m, int width, int height, int left)
{
    QImage image = WhiteImage(width, height);
    long long x = left;
    for (const char c : elements) {
        if (!IsDigit(c) || x >= width) {
            break;
        }
        const int v = c - '0';
        const long long modules = v / 2 + 1;
        if (v % 2 == 1) {
            FillBlack(image, x, 0, x + modules * m, height);
        }
        x += modules * m;
    }
    return image;
}

QImage LinearPicture(QByteArrayView elements, int m)
{
    return LinearImage(elements, m, PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_MARGIN);
}

QImage FourStateImage(QByteArrayView elements, int m, int width, int height, int left)
{
    QImage image = WhiteImage(width, height);
    const int bits[] = {4, 2, 1};
    for (qsizetype i = 0; i < elements.size() && IsDigit(elements[i]); ++i) {
        const long long x = left + static_cast<long long>(i) * m;
        if (m > 0 && x >= width) {
            break;
        }
        for (int third = 0; third < 3; ++third) {
            if (((elements[i] - '0') & bits[third]) != 0) {
                FillBlack(image, x, 2LL * third * m, x + m, 2LL * (third + 1) * m);
            }
        }
    }
    return image;
}

QImage FourStatePicture(QByteArrayView elements, int m)
{
    return FourStateImage(elements, m, PICTURE_WIDTH, PICTURE_HEIGHT, -m);
}

QString Difference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("picture is %1 x %2, expected %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y) & 0xFFFFFF;
            const QRgb e = expected.pixel(x, y) & 0xFFFFFF;
            if (a != e) {
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 6, 16, QLatin1Char('0'))
                    .arg(e, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

QImage RasteriseSvg(QByteArrayView svg)
{
    QXmlStreamReader reader(svg.toByteArray());
    QImage image;
    bool inBlack = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto a = reader.attributes();
        if (reader.isStartElement() && reader.name() == QStringLiteral("svg")) {
            // The view box counts the image's pixels; width and height give its printed size.
            const QStringList box = a.value("viewBox").toString().split(QLatin1Char(' '));
            image = box.size() == 4 ? WhiteImage(box[2].toInt(), box[3].toInt()) : QImage();
        } else if (reader.isStartElement() && reader.name() == QStringLiteral("g")) {
            inBlack = a.value("fill") == QStringLiteral("#000000");
        } else if (reader.isEndElement() && reader.name() == QStringLiteral("g")) {
            inBlack = false;
        } else if (reader.isStartElement() && reader.name() == QStringLiteral("rect") && inBlack) {
            const QRect bar(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                            a.value("height").toInt());
            FillBlack(image, bar.left(), bar.top(), bar.left() + bar.width(), bar.top() + bar.height());
        }
    }
    return reader.hasError() ? QImage() : image;
}

} // namespace support
