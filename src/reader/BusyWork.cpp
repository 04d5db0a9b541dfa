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

void RunBusy(const std::function<void()>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto busy = std::make_unique<TProgressForm>();
    busy->setWindowModality(Qt::ApplicationModal);
    busy->show();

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

    busy.reset();
    QApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Reader
