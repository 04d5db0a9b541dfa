/*
 * Builds the fixed-size busy window centred on the primary screen, with its animation looping
 * frames 1 to 26; close requests are ignored and keys swallowed, so only its owner can end it.
 */
#include "reader/ProgressForm.h"

#include "reader/Pictures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace Reader {

TProgressForm::TProgressForm(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      Animate(new Reader::TAnimation(this)) {
    setObjectName("ProgressForm");
    setWindowTitle("Working, please wait...");
    setFixedSize(308, 89);
    Animate->setObjectName("Animate");
    Animate->move(54, 8);
    Animate->SetStopFrame(26);
    // Without a primary screen the window keeps its default place.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Animate->SetActive(true);
}

// Only its owner ends the busy window, by deleting it.
void TProgressForm::closeEvent(QCloseEvent* event) { event->ignore(); }

void TProgressForm::keyPressEvent(QKeyEvent* event) { event->accept(); }

} // namespace Reader
