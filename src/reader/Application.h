#pragma once

#include <QApplication>

namespace Reader {

// The reader's application object. An exception that escapes the handling of
// any event (a command, a timer, a paint) becomes a crash report and ends the
// program with exit code 3. A close request from the system (SIGTERM, SIGINT,
// SIGHUP) closes the windows as the user would.
class TReaderApplication : public QApplication {
    Q_OBJECT
public:
    TReaderApplication(int& argc, char** argv);
    ~TReaderApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Ends every running message loop and keeps Run from starting one.
    static void Terminate();
    static bool IsTerminated();
    // Runs the message loop until Terminate; returns at once when it was called before.
    int Run();

    // Catches the close requests of the system from now on (the program does
    // so before any library initialises itself); a signal that was ignored
    // when the program started (nohup, background jobs) stays ignored. Until
    // CloseWindowsOnCloseRequests, a request ends the program at once with
    // exit code 0: nothing has been shown or changed yet that could be kept.
    static void CatchCloseRequests();
    // From now on a close request stops work in progress at its next step,
    // and the next message loop closes the windows as their close boxes do.
    static void CloseWindowsOnCloseRequests();
    // Waits that long without handling any message; a close request ends the
    // wait early, and its message loop then closes the windows.
    static void PauseUnlessCloseRequested(int milliseconds);

private:
    void CloseRequested();
};

} // namespace Reader
