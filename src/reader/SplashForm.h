#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace Reader {

// The window shown while the reader starts. It refuses to close while the
// program is starting up; once it closes it enables the main window.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();

    QFrame* SplashPanel;
    QLabel* SplashImage;
    QTimer* Timer;

    int GetTickCount() const { return MTickCount; }

    // Each tick counts; from the third on the window asks to close.
    void TimerTimer();
    void SplashImageClick();
    void FormKeyPress();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    int MTickCount;
};

} // namespace Reader
