/*
 * Runs one hint window for the program. A request stores its text and THintState, then either
 * starts the delay timer or shows the hint at once. The single-shot timer serves two phases, told
 * apart by MHidePhase: the show delay and then the hide timeout. While the hint is visible, a
 * polling timer and an application-wide event filter hide it when the cursor leaves the state's
 * Area or on a click, key, wheel or deactivation. Requesters learn the outcome through the state's
 * callbacks, and UserData marks whose request is current until it ends.
 */
#include "reader/widgets/Hint.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <memory>

namespace Reader {

bool IsAnyMouseButtonDown() { return QGuiApplication::mouseButtons() != Qt::NoButton; }

THint::THint() {
    // With no parent it is a top-level tooltip window, so the destructor deletes it.
    MWindow = new QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    MWindow->setObjectName("HintWindow");
    MWindow->setWordWrap(true);
    MWindow->setMargin(2);
    MWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
    MWindow->setAutoFillBackground(true);
    MTimer = new QTimer(this);
    MTimer->setSingleShot(true);
    connect(MTimer, &QTimer::timeout, this, &THint::OnHintTimer);
    MTracker = new QTimer(this);
    MTracker->setInterval(TrackingInterval);
    // Acts only when the cursor has moved since the last poll.
    connect(MTracker, &QTimer::timeout, this, [this] {
        QPoint position = QCursor::pos();
        if (position != MLastPosition) {
            MLastPosition = position;
            OnMouseMoved(position);
        }
    });
    InitializeDefaultState();
}

THint::~THint() {
    // Notices may reach objects that are going too: none is raised now.
    MState = THintState();
    HideHint();
    delete MWindow;
}

void THint::InitializeDefaultState() {
    MDefaultState = THintState();
    // Without a primary screen the defaults stay those of THintState.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        MDefaultState.MaxWidth = screen->geometry().width() / 2;
        MDefaultState.Area = QRect(QPoint(0, 0), screen->geometry().size());
    }
}

void THint::SetDefaultState(const THintState& state) {
    MDefaultState = state;
    MDefaultState.UserData = 0;
    // Strips callbacks and the mark, so a default never carries another requester's notices.
    MDefaultState.OnShown = MDefaultState.OnHidden = MDefaultState.OnCancelled = MDefaultState.OnLeftArea = nullptr;
}

// Pending means the show delay is running; during the hide phase the hint is visible.
bool THint::IsPending() const { return MTimer->isActive() && !MVisible; }

void THint::ShowHint(const QString& text, const THintState& state) {
    MCursorPositioning = true;
    ShowHintAtPosition(text, state, QPoint(0, 0));
}

void THint::ShowHintAtPosition(const QString& text, const THintState& state, const QPoint& position) {
    // HideHint clears cursor positioning through its notices, so the flag is kept across the call.
    bool cursorPositioning = MCursorPositioning;
    HideHint();
    MCursorPositioning = cursorPositioning;
    MState = state;
    MText = text;
    MHasText = true;
    bool byTimer = true;
    // Within FastRedisplayDelay of a hide, the short delay applies, and the reset time keeps a
    // chain of quick requests fast.
    if (CanDoFastHintRedisplay()) {
        MTimer->setInterval(FastRedisplayDelay);
        MLastHideTime = QTime::currentTime();
    } else if (MState.ShowDelay > 0) {
        MTimer->setInterval(MState.ShowDelay);
    } else {
        byTimer = false;
    }
    // The state is stored first, so the new requester receives OnCancelled.
    if (text.isEmpty() || !MState.Area.contains(QCursor::pos()) || IsAnyMouseButtonDown()) {
        DoCancelHint();
        return;
    }
    MPosition = position;
    if (byTimer) {
        MHidePhase = false;
        MTimer->start();
    } else {
        ActivateHint();
    }
}

// The pending state is read before the timer stops. A visible hint then ends with OnHidden and a
// pending one with OnCancelled.
void THint::HideHint() {
    bool pending = IsPending();
    MTimer->stop();
    if (MVisible) {
        MVisible = false;
        StopMouseMonitoring();
        MWindow->hide();
        MLastHideTime = QTime::currentTime();
        DoHideHint();
    }
    if (pending)
        DoCancelHint();
}

void THint::SetText(const QString& text) {
    // Only a live request's text can change; a visible label updates at once.
    if (!MHasText || text == MText)
        return;
    MText = text;
    if (MVisible)
        MWindow->setText(text);
}

void THint::OnHintTimer() {
    MTimer->stop();
    if (MHidePhase) {
        HideHint();
    } else if (!MState.Area.contains(QCursor::pos()) || IsAnyMouseButtonDown()) {
        DoCancelHint();
    } else {
        ActivateHint();
    }
}

void THint::ActivateHint() {
    // Removes Qt's own tooltip so the two never show together. A cursor-placed hint takes its
    // position now, not when requested.
    QToolTip::hideText();
    if (MCursorPositioning)
        MPosition = CalculateHintPosition();
    MWindow->setPalette(QToolTip::palette());
    MWindow->setText(MText);
    if (MState.MaxWidth > 0)
        MWindow->setMaximumWidth(MState.MaxWidth);
    MWindow->adjustSize();
    MWindow->move(MPosition);
    MWindow->show();
    MVisible = true;
    if (MState.OnShown)
        MState.OnShown();
    // OnShown runs before the hide phase starts.
    if (MState.HideTimeout > 0) {
        MHidePhase = true;
        MTimer->setInterval(MState.HideTimeout);
        MTimer->start();
    }
    StartMouseMonitoring();
}

QPoint THint::CalculateHintPosition() const {
    // Below the cursor shape; the platform does not tell its size, so the
    // usual cursor height stands for it.
    constexpr int CursorHeight = 20;
    return QCursor::pos() + QPoint(0, CursorHeight);
}

bool THint::CanDoFastHintRedisplay() const {
    if (!MLastHideTime.isValid())
        return false;
    int elapsed = MLastHideTime.msecsTo(QTime::currentTime());
    // QTime has no date, so after midnight the elapsed time turns negative and fast redisplay is
    // refused.
    return elapsed >= 0 && elapsed <= FastRedisplayDelay;
}

void THint::DoHideHint() {
    MCursorPositioning = false;
    MState.UserData = 0;
    MText.clear();
    MHasText = false;
    if (MState.OnHidden) {
        // The request is cleared first, and the copied callback may make a new request without
        // destroying the function it is running.
        auto notice = MState.OnHidden;
        notice();
    }
}

void THint::DoCancelHint() {
    MCursorPositioning = false;
    MState.UserData = 0;
    MText.clear();
    MHasText = false;
    if (MState.OnCancelled) {
        auto notice = MState.OnCancelled;
        notice();
    }
}

void THint::StartMouseMonitoring() {
    MLastPosition = QCursor::pos();
    MTracker->start();
    // The flag keeps the filter from being installed twice.
    if (!MFilterInstalled && qApp) {
        qApp->installEventFilter(this);
        MFilterInstalled = true;
    }
}

void THint::StopMouseMonitoring() {
    MTracker->stop();
    if (MFilterInstalled && qApp) {
        qApp->removeEventFilter(this);
        MFilterInstalled = false;
    }
}

void THint::OnMouseMoved(const QPoint& point) {
    // Leaving the area calls OnLeftArea and then hides the hint, which also raises OnHidden.
    if (MState.Area.contains(point))
        return;
    if (MState.OnLeftArea) {
        auto notice = MState.OnLeftArea;
        notice();
    }
    HideHint();
}

bool THint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        // A click on the hint itself reaches what lies below it once the
        // hint is gone.
        if (MVisible)
            HideHint();
        break;
    default: break;
    }
    // Never consumes the event.
    return QObject::eventFilter(watched, event);
}

THint& SharedHint() {
    // Created on the first call and hidden when the application quits; the connection is made only
    // if an application already exists.
    static THint* hint = [] {
        THint* made = new THint;
        // Freed with the application, before the window system goes.
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, made, [made] { made->HideHint(); });
        return made;
    }();
    return *hint;
}

} // namespace Reader
