/*
 * Tests Reader::RunBusy from the window thread. One test checks that the work runs on another
 * thread while a TProgressForm is the active modal widget and a window-thread timer keeps ticking.
 * The other checks that an exception thrown by the work reaches the caller. After both runs no
 * modal widget and no override cursor may remain.
 */
#include "ReaderFixture.h"

#include "reader/BusyWork.h"
#include "reader/ProgressForm.h"
#include "support/HangBound.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

TEST(BusyWork, TheWindowThreadGoesOnWhileTheWorkRunsBehindAModalBusyWindow) {
    TestApplication();
    // ticks is atomic because the timer raises it on the window thread while the work reads it on
    // its own thread; busyWindowModal is only touched from the timer slot, on the window thread.
    std::atomic<int> ticks = 0;
    bool busyWindowModal = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        busyWindowModal = busyWindowModal || qobject_cast<Reader::TProgressForm*>(QApplication::activeModalWidget());
    });
    timer.start(20);
    std::thread::id worker;
    // The work lasts until the window thread has ticked five times, or ten
    // seconds on a host too loaded to tick: a fixed time fails there.
    Reader::RunBusy([&] {
        worker = std::this_thread::get_id();
        const auto end = std::chrono::steady_clock::now() + TestBounds::HangBound(std::chrono::seconds(10));
        while (ticks < 5 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_GE(ticks, 5) << "the window thread stood still";
    EXPECT_TRUE(busyWindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the busy window is gone";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BusyWork, AnExceptionOfTheWorkIsRaisedOnTheWindowThread) {
    TestApplication();
    EXPECT_THROW(Reader::RunBusy([] { throw std::runtime_error("damaged"); }), std::runtime_error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
