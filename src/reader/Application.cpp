#include "reader/Application.h"

#include "foundation/StopRequest.h"
#include "reader/Dialogs.h"
#include "reader/MainForm.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>

namespace Reader {
namespace {

bool Terminated = false;
int SignalPipe[2] = {-1, -1};
// Set once a close request is to close the windows; read by the handler.
std::atomic<bool> ClosingWindows{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void OnCloseSignal(int) {
    if (!ClosingWindows.load())
        ::_exit(0);
    // Work in progress stops at its next step; the window thread then closes.
    Shell::RequestStop();
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(SignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void TReaderApplication::CatchCloseRequests() {
    if (SignalPipe[0] >= 0 || ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal ignored when the program started stays ignored: nohup
        // ignores SIGHUP, and a shell starts background jobs with SIGINT
        // ignored.
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void TReaderApplication::CloseWindowsOnCloseRequests() { ClosingWindows.store(true); }

void TReaderApplication::PauseUnlessCloseRequested(int milliseconds) {
    using TClock = std::chrono::steady_clock;
    const TClock::time_point end = TClock::now() + std::chrono::milliseconds(milliseconds);
    for (TClock::time_point now = TClock::now(); now < end; now = TClock::now()) {
        // The byte stays in the pipe for the message loop.
        pollfd request = {SignalPipe[0], POLLIN, 0};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
        if (::poll(&request, SignalPipe[0] >= 0 ? 1 : 0, static_cast<int>(left)) > 0)
            return;
    }
}

TReaderApplication::TReaderApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Terminated = false;
    setQuitOnLastWindowClosed(false);
    if (SignalPipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &TReaderApplication::CloseRequested);
    }
}

TReaderApplication::~TReaderApplication() = default;

bool TReaderApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Shell::TStopRequest&) {
        // Work ended at a close request; the close itself follows from the signal.
        return false;
    } catch (const std::bad_alloc&) {
        // A command that ran out of memory has freed what it held by now: the
        // user hears of it and the reader goes on.
        Dialogs().ShowMessage(nullptr, TMessageKind::Error, "Not enough memory to finish the command.",
                              "Operation failed");
        return false;
    } catch (...) {
        TMainForm::ApplicationEventsException();
    }
}

void TReaderApplication::Terminate() {
    Terminated = true;
    QCoreApplication::exit(0);
}

bool TReaderApplication::IsTerminated() { return Terminated; }

int TReaderApplication::Run() {
    if (Terminated)
        return 0;
    return exec();
}

void TReaderApplication::CloseRequested() {
    char buffer[64];
    while (::read(SignalPipe[0], buffer, sizeof buffer) > 0) {
    }
    // Closes the windows as the user would (a question is answered as by its
    // close box), and ends the program even when a window refuses to close,
    // such as the splash window while the program starts up.
    closeAllWindows();
    Terminate();
}

} // namespace Reader
