/*
 * Draws the program's pictures in code with QPainter: the splash picture, 16-pixel action icons
 * and a small animation widget. Scramble supplies repeatable pseudo-random values, so the matrix
 * shades and cell digits come out the same on every run. TAnimation's timer steps MFrame from the
 * start frame up to the stop frame and wraps back, and each paint renders the current frame afresh
 * through Frame.
 */
#include "reader/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace Reader {
namespace {

// A small deterministic scramble of three numbers, for the matrix pictures.
unsigned Scramble(unsigned a, unsigned b, unsigned c) {
    // Mixes the three inputs with multiplications, exclusive-ors and shifts; the same inputs
    // always give the same result.
    unsigned h = a * 73856093u ^ b * 19349663u ^ c * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Fills only whole cells that fit inside the area, with 2-pixel gaps; QRect's right and bottom
// edges are inclusive, hence the +1. For the splash area (236, 18, 170×120) with 8-pixel cells, x
// runs 236 to 396 and y runs 18 to 128, which gives 17 columns by 12 rows.
void DrawMatrix(QPainter& painter, const QRect& area, int cell, unsigned seed, const QColor& colour) {
    for (int y = area.top(); y + cell <= area.bottom() + 1; y += cell + 2)
        for (int x = area.left(); x + cell <= area.right() + 1; x += cell + 2) {
            unsigned value = Scramble(unsigned(x), unsigned(y), seed) % 100;
            QColor shade = colour;
            // value is 0 to 99, so alpha runs from 40 to 40 + int(158.4) = 198.
            shade.setAlpha(40 + int(value * 1.6));
            painter.fillRect(QRect(x, y, cell, cell), shade);
        }
}

} // namespace

// A fixed 420×262 picture; every coordinate below is absolute within it.
QPixmap SplashPicture() {
    const int width = 420, height = 262;
    QPixmap picture(width, height);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0.0, QColor(11, 37, 69));
    background.setColorAt(1.0, QColor(19, 101, 112));
    painter.fillRect(picture.rect(), background);

    // A data matrix of cases and variables fading in from the right.
    DrawMatrix(painter, QRect(236, 18, 170, 120), 8, 7, QColor(140, 220, 210));

    // Frequencies of one variable.
    const int bars[] = {38, 64, 92, 71, 47, 28};
    const QColor barColours[] = {QColor(246, 174, 45), QColor(242, 100, 25), QColor(246, 174, 45),
                                 QColor(242, 100, 25), QColor(246, 174, 45), QColor(242, 100, 25)};
    // The bars stand on the baseline at y 232 and are 25 pixels apart. The third bar, 92 high,
    // spans y 140 to 231.
    for (int i = 0; i < 6; ++i)
        painter.fillRect(QRect(250 + i * 25, 232 - bars[i], 18, bars[i]), barColours[i]);
    painter.fillRect(QRect(244, 232, 156, 2), QColor(230, 240, 240));

    // A study as a tree of documentation and datasets.
    painter.setPen(QPen(QColor(230, 240, 240), 2));
    painter.drawLine(34, 150, 34, 222);
    // Three branches 26 pixels apart, at y 166, 192 and 218. Even branches get a 60-pixel bar, the
    // odd one an 85-pixel bar.
    for (int i = 0; i < 3; ++i) {
        int y = 166 + i * 26;
        painter.drawLine(34, y, 50, y);
        painter.fillRect(QRect(54, y - 5, 60 + 25 * (i % 2), 10), QColor(230, 240, 240, 150));
    }

    QFont title = painter.font();
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 26, 300, 48), Qt::AlignLeft | Qt::AlignVCenter, "Dravono");
    QFont subtitle = title;
    subtitle.setPixelSize(26);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(246, 174, 45));
    painter.drawText(QRect(26, 72, 300, 34), Qt::AlignLeft | Qt::AlignVCenter, "Rivaravi");
    QFont line = subtitle;
    line.setPixelSize(13);
    painter.setFont(line);
    painter.setPen(QColor(210, 228, 230));
    painter.drawText(QRect(26, 110, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, "Survey study reader");
    painter.end();
    return picture;
}

QIcon ActionIcon(TActionPicture picture) {
    // A picture without a case in the switch yields a fully transparent icon.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor ink(40, 60, 90);
    painter.setPen(ink);
    switch (picture) {
    case TActionPicture::Open:
        painter.fillRect(QRect(1, 4, 13, 10), QColor(246, 190, 70));
        painter.fillRect(QRect(1, 2, 6, 3), QColor(246, 190, 70));
        painter.drawRect(QRect(1, 4, 13, 10));
        break;
    case TActionPicture::Copy:
        painter.fillRect(QRect(1, 1, 9, 11), Qt::white);
        painter.drawRect(QRect(1, 1, 9, 11));
        painter.fillRect(QRect(5, 4, 9, 11), Qt::white);
        painter.drawRect(QRect(5, 4, 9, 11));
        break;
    case TActionPicture::ExportDataset:
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                painter.fillRect(QRect(1 + column * 4, 2 + row * 4, 3, 3),
                                 row == 0 ? QColor(19, 101, 112) : QColor(140, 200, 200));
        painter.fillRect(QRect(12, 7, 3, 3), QColor(242, 100, 25));
        painter.drawLine(13, 4, 13, 13);
        break;
    case TActionPicture::ExportDDI: {
        QFont font = painter.font();
        font.setPixelSize(9);
        font.setBold(true);
        painter.setFont(font);
        painter.fillRect(QRect(0, 2, 16, 12), QColor(19, 101, 112));
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 2, 16, 12), Qt::AlignCenter, "</>");
        break;
    }
    }
    painter.end();
    return QIcon(pixmap);
}

TAnimation::TAnimation(QWidget* parent) : QWidget(parent), MTimer(new QTimer(this)) {
    setFixedSize(Width, Height);
    // FrameMicroseconds is turned into the timer's milliseconds by integer division.
    MTimer->setInterval(FrameMicroseconds / 1000);
    connect(MTimer, &QTimer::timeout, this, &TAnimation::NextFrame);
}

void TAnimation::SetStopFrame(int frame) {
    // The stop frame is kept between MStartFrame and FrameCount. A current frame beyond the new
    // stop restarts from the start frame.
    MStopFrame = std::clamp(frame, MStartFrame, FrameCount);
    if (MFrame > MStopFrame)
        MFrame = MStartFrame;
    update();
}

void TAnimation::SetActive(bool active) {
    if (active) {
        MTimer->start();
    } else {
        MTimer->stop();
        // Stopping shows the start frame again rather than freezing on the last frame.
        MFrame = MStartFrame;
        update();
    }
}

bool TAnimation::IsActive() const { return MTimer->isActive(); }

void TAnimation::NextFrame() {
    // The stop frame itself is shown before the counter wraps to the start frame.
    MFrame = MFrame >= MStopFrame ? MStartFrame : MFrame + 1;
    update();
}

QSize TAnimation::sizeHint() const { return QSize(Width, Height); }

QPixmap TAnimation::Frame(int frame) {
    QPixmap picture(Width, Height);
    picture.fill(QColor(11, 37, 69));
    QPainter painter(&picture);
    // Ten variables by four cases; a reading head moves over the cells, and
    // each cell it has passed shows its value.
    const int columns = 10, rows = 4, cell = 16, gap = 3;
    // Centres the grid. Ten 16-pixel cells with 3-pixel gaps are 10 × 19 − 3 = 187 pixels wide.
    const int left = (Width - columns * (cell + gap) + gap) / 2, top = (Height - rows * (cell + gap) + gap) / 2;
    // One cell per frame: frame 1 gives position 0, with the first cell current and none read.
    // Frame 41 starts over at position 0.
    int position = (frame - 1) % (columns * rows);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            int index = row * columns + column;
            QRect box(left + column * (cell + gap), top + row * (cell + gap), cell, cell);
            bool read = index < position;
            bool current = index == position;
            painter.fillRect(box, current ? QColor(246, 174, 45) : read ? QColor(19, 101, 112) : QColor(30, 60, 95));
            if (read || current) {
                painter.setPen(current ? QColor(11, 37, 69) : QColor(200, 240, 235));
                // The fixed seed gives each cell the same digit in every frame.
                painter.drawText(box, Qt::AlignCenter, QString::number(Scramble(row, column, 3) % 10));
            }
        }
    painter.end();
    return picture;
}

void TAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Renders the whole frame into a new pixmap on every paint.
    painter.drawPixmap(0, 0, Frame(MFrame));
}

} // namespace Reader
