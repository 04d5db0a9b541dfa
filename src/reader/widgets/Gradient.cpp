/*
 * Paints a two-colour linear gradient. Setters rebuild the 256-step image when a value changes and
 * schedule a repaint. GetGradientBitmap builds the image on first use, since the constructor does
 * not. Each paint stretches the image over the whole widget.
 */
#include "reader/widgets/Gradient.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Reader {

TGradient::TGradient(QWidget* parent)
    : QWidget(parent), MFromColor(palette().color(QPalette::Dark)), MToColor(palette().color(QPalette::Button)) {
    resize(256, 20);
}

void TGradient::SetFromColor(const QColor& colour) {
    if (colour == MFromColor)
        return;
    MFromColor = colour;
    CreateGradientBitmap();
    update();
}

void TGradient::SetToColor(const QColor& colour) {
    if (colour == MToColor)
        return;
    MToColor = colour;
    CreateGradientBitmap();
    update();
}

void TGradient::SetDirection(TGradientDirection direction) {
    if (direction == MDirection)
        return;
    MDirection = direction;
    CreateGradientBitmap();
    update();
}

const QImage& TGradient::GetGradientBitmap() {
    if (MBitmap.isNull())
        CreateGradientBitmap();
    return MBitmap;
}

void TGradient::CreateGradientBitmap() {
    const int from[3] = {MFromColor.red(), MFromColor.green(), MFromColor.blue()};
    const int to[3] = {MToColor.red(), MToColor.green(), MToColor.blue()};
    MBitmap = MDirection == gdHorizontal ? QImage(256, 1, QImage::Format_RGB32) : QImage(1, 256, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i) {
        int channel[3];
        for (int c = 0; c < 3; ++c) {
            // From 0 to 100, the step is 100 / 255, so pixel 128 gets 50 and pixel 255 gets
            // exactly 100.
            double step = (to[c] - from[c]) / 255.0;
            // Ties go to the even neighbour.
            channel[c] = std::clamp(from[c] + static_cast<int>(std::nearbyint(i * step)), 0, 255);
        }
        QRgb pixel = qRgb(channel[0], channel[1], channel[2]);
        if (MDirection == gdHorizontal)
            MBitmap.setPixel(i, 0, pixel);
        else
            MBitmap.setPixel(0, i, pixel);
    }
}

void TGradient::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawImage scales the 256-pixel strip to the widget's size, stretching it across the other
    // axis.
    painter.drawImage(rect(), GetGradientBitmap());
}

} // namespace Reader
