#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace Reader {

// Fills its rectangle with a two-colour linear gradient from FromColor to
// ToColor, left to right or top to bottom. The 256 steps are computed once
// into a small image, which each paint stretches over the control.
class TGradient : public QWidget {
    Q_OBJECT
public:
    enum TGradientDirection { gdHorizontal, gdVertical };

    explicit TGradient(QWidget* parent = nullptr);

    QColor GetFromColor() const { return MFromColor; }
    void SetFromColor(const QColor& colour);
    QColor GetToColor() const { return MToColor; }
    void SetToColor(const QColor& colour);
    TGradientDirection GetDirection() const { return MDirection; }
    void SetDirection(TGradientDirection direction);

    // 256 x 1 (horizontal) or 1 x 256 (vertical): pixel i is FromColor +
    // round(i x (ToColor - FromColor) / 255) per channel.
    const QImage& GetGradientBitmap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateGradientBitmap();

    QColor MFromColor;
    QColor MToColor;
    TGradientDirection MDirection = gdHorizontal;
    QImage MBitmap;
};

} // namespace Reader
