#include "reader/BusyWork.h"

#include "reader/ProgressForm.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>

#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace Reader {
namespace {

// Window thread only; nested work (a study opened from an export) counts.
int RunningWork = 0;

} // namespace

bool BusyWorkRunning() { return RunningWork > 0; }

TBusyWorkNotifier& TBusyWorkNotifier::Instance() {
    static TBusyWorkNotifier* notifier = new TBusyWorkNotifier();
    return *notifier;
}

void NotEnoughMemory(const std::string& task) {
    throw ENotEnoughMemory(EXCEPTION_INFO("RunBusy", "Not enough memory to " + task + "."));
}

void RunBusy(const std::function<void()>& work, const std::string& task) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto busy = std::make_unique<TProgressForm>();
    busy->setWindowModality(Qt::ApplicationModal);
    busy->show();

    ++RunningWork;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        dispatcher->wakeUp();
    });
    // Not a nested event loop: a close request (Terminate) ends every loop,
    // yet the work must still be waited for.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    worker.join();
    --RunningWork;

    busy.reset();
    QApplication::restoreOverrideCursor();
    if (RunningWork == 0)
        emit TBusyWorkNotifier::Instance().Ended();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            // What the work held is freed by now: there is room for the message.
            NotEnoughMemory(task);
        }
    }
}

} // namespace Reader
