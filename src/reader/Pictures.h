#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QTimer;

namespace Reader {

// The picture of the splash window and the About box, 420 x 262 pixels.
QPixmap SplashPicture();

enum class TActionPicture { Open, Copy, ExportDataset, ExportDDI };
// The 16 x 16 pictures of the tool bar's commands.
QIcon ActionIcon(TActionPicture picture);

// The busy animation: a data matrix being read, 200 x 70 pixels, 71 frames at
// 12 frames a second. While active it plays the frames from StartFrame to
// StopFrame (1-based) over and over; while inactive it shows StartFrame.
class TAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameCount = 71;
    static constexpr int FrameMicroseconds = 83333;
    static constexpr int Width = 200;
    static constexpr int Height = 70;

    explicit TAnimation(QWidget* parent = nullptr);

    void SetStopFrame(int frame);
    int GetStopFrame() const { return MStopFrame; }
    int GetStartFrame() const { return MStartFrame; }
    void SetActive(bool active);
    bool IsActive() const;
    // The frame on show, 1-based.
    int GetFrame() const { return MFrame; }
    // Shows the next frame of the played range.
    void NextFrame();

    QSize sizeHint() const override;

    // One frame of the clip, 1-based.
    static QPixmap Frame(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* MTimer;
    int MStartFrame = 1;
    int MStopFrame = FrameCount;
    int MFrame = 1;
};

} // namespace Reader
