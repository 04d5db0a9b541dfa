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

    // Catches the close requests of the system from now on; those that arrive
    // before the application exists wait for its first message loop.
    static void CatchCloseRequests();

private:
    void CloseRequested();
};

} // namespace Reader
