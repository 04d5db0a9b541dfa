#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTime>

#include <functional>

class QLabel;
class QTimer;

namespace Reader {

// One hint request: how long to wait before the hint shows and before it
// hides by itself, the screen area the cursor must stay in, and notices of
// what became of the request.
struct THintState {
    int ShowDelay = 500;    // ms; 0 or less shows at once
    int HideTimeout = 2000; // ms; 0 or less never hides by itself
    int MaxWidth = 0;       // pixels
    QRect Area;             // screen coordinates
    int UserData = 0;
    std::function<void()> OnShown;
    std::function<void()> OnHidden;
    std::function<void()> OnCancelled;
    std::function<void()> OnLeftArea;
};

// A tool-tip style hint with its own delays, shown on behalf of a control.
// While it is on screen the cursor is polled every 20 ms on the window
// thread: leaving the area hides it, and so does any click, key or wheel
// turn in the application. One object serves the program (SharedHint).
class THint : public QObject {
    Q_OBJECT
public:
    static constexpr int FastRedisplayDelay = 100;
    static constexpr int TrackingInterval = 20;

    THint();
    ~THint() override;

    // Shows Text below the cursor after the state's delay.
    void ShowHint(const QString& text, const THintState& state);
    // Shows Text with its top-left corner at Position after the delay.
    void ShowHintAtPosition(const QString& text, const THintState& state, const QPoint& position);
    void HideHint();
    void SetText(const QString& text);
    // A state to copy for requests: the defaults, or what was set here
    // without its user data and notices.
    const THintState& GetDefaultState() const { return MDefaultState; }
    void SetDefaultState(const THintState& state);
    void InitializeDefaultState();
    int GetUserData() const { return MState.UserData; }

    bool IsVisible() const { return MVisible; }
    bool IsPending() const;
    QString GetText() const { return MText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnHintTimer();
    void OnMouseMoved(const QPoint& point);
    void DoHideHint();
    void DoCancelHint();
    void StartMouseMonitoring();
    void StopMouseMonitoring();
    bool CanDoFastHintRedisplay() const;
    void ActivateHint();
    QPoint CalculateHintPosition() const;

    QLabel* MWindow;
    QTimer* MTimer;
    QTimer* MTracker;
    QPoint MLastPosition;
    QTime MLastHideTime;
    bool MHidePhase = false;
    bool MCursorPositioning = false;
    bool MVisible = false;
    bool MHasText = false;
    bool MFilterInstalled = false;
    QString MText;
    QPoint MPosition;
    THintState MState;
    THintState MDefaultState;
};

// The program's one hint object, made on first use.
THint& SharedHint();

// Whether any mouse button is held down.
bool IsAnyMouseButtonDown();

} // namespace Reader
