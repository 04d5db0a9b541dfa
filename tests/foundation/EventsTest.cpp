/*
 * Tests the two-way link between a multi-handler and its events: the handler lists its events and
 * each event lists its handlers. Adding, removing or destroying either side updates both lists.
 * TTestHandler fires through ForEachEnabled, which skips disabled events and calls nothing while
 * the handler itself is disabled. TLoggingEvent appends to a shared log, so call order and
 * duplicates show up in the log.
 */
#include "foundation/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ATestEvent : public Events::AEvent {
public:
    // The callback a handler invokes on each of its events.
    virtual void Happened(int value) = 0;
};

class TTestHandler : public Events::TEventMultiHandler<ATestEvent> {
public:
    // Calls Happened once per enabled entry in list order, so an event added twice is called
    // twice.
    void Fire(int value) const {
        ForEachEnabled([&](ATestEvent* event) { event->Happened(value); });
    }
    // MEnabled belongs to the Events base class; this setter exposes it to the tests.
    void SetEnabled(bool enabled) { MEnabled = enabled; }
};

// Appends "<name><value>" to a shared log on every call.
class TLoggingEvent : public ATestEvent {
public:
    TLoggingEvent(std::vector<std::string>& log, std::string name) : MLog(log), MName(std::move(name)) {}
    void Happened(int value) override { MLog.push_back(MName + std::to_string(value)); }
    void SetEnabled(bool enabled) { MEnabled = enabled; }

private:
    // Held by reference, so the log must outlive the event.
    std::vector<std::string>& MLog;
    std::string MName;
};

using TLog = std::vector<std::string>;

TEST(Events, FireCallsEnabledEventsInListOrder) {
    TLog log;
    TTestHandler handler;
    EXPECT_FALSE(handler.HasEvents());
    TLoggingEvent a(log, "a"), b(log, "b"), c(log, "c");
    handler.AddEvent(&a);
    handler.AddEvent(&b);
    handler.AddEvent(&c);
    // The same event may be added again and then has two entries.
    handler.AddEvent(&a);
    EXPECT_TRUE(handler.HasEvents());
    handler.Fire(1);
    EXPECT_EQ(log, (TLog{"a1", "b1", "c1", "a1"}));

    log.clear();
    b.SetEnabled(false);
    handler.Fire(2);
    EXPECT_EQ(log, (TLog{"a2", "c2", "a2"}));

    log.clear();
    handler.SetEnabled(false);
    handler.Fire(3);
    EXPECT_TRUE(log.empty());
}

TEST(Events, RemoveEventTakesTheFirstEntryAndDetachesBothSides) {
    TLog log;
    TTestHandler handler;
    TLoggingEvent a(log, "a"), b(log, "b");
    handler.AddEvent(&a);
    handler.AddEvent(&b);
    handler.AddEvent(&a);

    // Only the first of a's two entries is removed, leaving b then a.
    handler.RemoveEvent(&a);
    handler.Fire(1);
    EXPECT_EQ(log, (TLog{"b1", "a1"}));
    handler.RemoveEvent(&a);
    handler.RemoveEvent(&b);
    EXPECT_FALSE(handler.HasEvents());

    // The event's side is empty too: it no longer knows the handler.
    EXPECT_THROW(a.RemoveEventHandler(&handler), Events::EUnrecognizedEventHandler);
}

TEST(Events, UnknownEntriesRaiseAndChangeNothing) {
    TLog log;
    TTestHandler handler, other;
    TLoggingEvent a(log, "a"), stranger(log, "s");
    handler.AddEvent(&a);
    // Removing an event the handler does not hold throws EUnrecognizedEvent, whose info names the
    // throwing function and the exception class.
    try {
        handler.RemoveEvent(&stranger);
        FAIL() << "no exception";
    } catch (const Events::EUnrecognizedEvent& e) {
        EXPECT_STREQ(e.what(), "Unrecognized event");
        EXPECT_EQ(e.GetExceptionInfo().GetFunction(), "ThrowUnrecognizedEvent");
        EXPECT_EQ(e.GetExceptionInfo().GetExceptionName(), "Events::EUnrecognizedEvent");
    }
    try {
        a.RemoveEventHandler(&other);
        FAIL() << "no exception";
    } catch (const Events::EUnrecognizedEventHandler& e) {
        EXPECT_STREQ(e.what(), "Unrecognized event handler");
        EXPECT_EQ(e.GetExceptionInfo().GetFunction(), "ThrowUnrecognizedEventHandler");
    }
    // The failed removals changed neither side, so a still fires and can still be removed.
    handler.Fire(1);
    EXPECT_EQ(log, (TLog{"a1"}));
    handler.RemoveEvent(&a); // both lists were still intact
    EXPECT_FALSE(handler.HasEvents());
}

TEST(Events, EitherSideMayGoFirst) {
    TLog log;
    TLoggingEvent survivor(log, "s");
    {
        TTestHandler handler;
        handler.AddEvent(&survivor);
        handler.AddEvent(&survivor);
    }
    // The handler left the event's list: registering again works and nothing dangles.
    TTestHandler handler;
    // The first handler, destroyed while holding survivor twice, removed itself from survivor, so
    // survivor can be registered again.
    handler.AddEvent(&survivor);
    {
        // doomed is destroyed at the end of this block while holding two entries; both leave the
        // handler, so the next fire reaches only survivor.
        auto doomed = std::make_unique<TLoggingEvent>(log, "d");
        handler.AddEvent(doomed.get());
        handler.AddEvent(doomed.get());
    }
    handler.Fire(5);
    EXPECT_EQ(log, (TLog{"s5"}));
    handler.RemoveEvent(&survivor);
    EXPECT_FALSE(handler.HasEvents());
}

} // namespace
