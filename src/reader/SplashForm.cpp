/*
 * Shows the splash picture in a raised frame centred on the primary screen, and asks to close on
 * the third one-second tick, on a click on the picture or on a key that types text. closeEvent
 * refuses while the program starts up and otherwise stops the timer and enables the main window.
 */
#include "reader/SplashForm.h"

#include "reader/MainForm.h"
#include "reader/Pictures.h"
#include "reader/Program.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace Reader {

TSplashForm::TSplashForm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      SplashPanel(new QFrame(this)), SplashImage(new QLabel(SplashPanel)), Timer(new QTimer(this)), MTickCount(0) {
    setObjectName("SplashForm");
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    SplashPanel->setObjectName("SplashPanel");
    SplashPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SplashPanel->setLineWidth(2);
    SplashImage->setObjectName("SplashImage");
    SplashImage->installEventFilter(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TSplashForm::TimerTimer);
    FormCreate();
    Timer->start();
}

void TSplashForm::FormCreate() {
    SplashImage->setPixmap(Reader::SplashPicture());
    SplashImage->resize(SplashImage->pixmap().size());
    SplashImage->move(2, 2);
    // The panel is 4 pixels larger than the picture for the 2-pixel frame on each side: a 400 by
    // 300 picture gives a 404 by 304 window.
    SplashPanel->setGeometry(0, 0, SplashImage->width() + 4, SplashImage->height() + 4);
    setFixedSize(SplashPanel->size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
}

void TSplashForm::TimerTimer() {
    ++MTickCount;
    // The timer keeps running after a refused close, so each later tick asks again until start-up
    // has ended.
    if (MTickCount > 2)
        close();
}

void TSplashForm::SplashImageClick() { close(); }

void TSplashForm::FormKeyPress() { close(); }

void TSplashForm::closeEvent(QCloseEvent* event) {
    if (IsStartingUp()) {
        event->ignore();
        return;
    }
    Timer->stop();
    if (MainForm)
        MainForm->setEnabled(true);
    event->accept();
}

void TSplashForm::keyPressEvent(QKeyEvent* event) {
    // Keys that type no text, such as arrows or Shift, go to the base class instead of closing.
    if (!event->text().isEmpty())
        FormKeyPress();
    else
        QWidget::keyPressEvent(event);
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SplashImage && event->type() == QEvent::MouseButtonPress) {
        SplashImageClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Reader
