#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Exceptions.h"

#include <cstddef>
#include <vector>

namespace Events {

DECLARE_EXCEPTION(EUnrecognizedEvent);
DECLARE_EXCEPTION(EUnrecognizedEventHandler);

// Every raise of the two exceptions goes through these.
[[noreturn]] void ThrowUnrecognizedEvent();
[[noreturn]] void ThrowUnrecognizedEventHandler();

class AEvent;

// Abstract base of everything that keeps events and calls them.
class AEventHandler : public TCopyProtected {
public:
    AEventHandler() = default;
    ~AEventHandler() override = default;

    virtual bool HasEvents() const = 0;
    // Removes the first entry of the event; raises EUnrecognizedEvent when there is none.
    virtual void RemoveEvent(AEvent* Event) = 0;

    bool IsEnabled() const { return MEnabled; }

protected:
    // A fire operation does nothing while this is false.
    bool MEnabled = true;
};

// Base of every event interface. An event knows the handlers it is registered
// with, so that either side may go away first.
class AEvent : public TCopyProtected {
public:
    AEvent() = default;

    // Takes itself off every handler that still holds it.
    ~AEvent() override {
        MDestroying = true;
        while (!MHandlers.empty()) {
            AEventHandler* handler = MHandlers.front();
            MHandlers.erase(MHandlers.begin());
            try {
                handler->RemoveEvent(this);
            } catch (const EUnrecognizedEvent&) {
                // The handler no longer held it: nothing left to undo.
            }
        }
    }

    // Removes the first entry of the handler; does nothing while the event is
    // being destroyed; raises EUnrecognizedEventHandler when there is no entry.
    void RemoveEventHandler(AEventHandler* Handler) {
        if (MDestroying)
            return;
        for (auto it = MHandlers.begin(); it != MHandlers.end(); ++it) {
            if (*it == Handler) {
                MHandlers.erase(it);
                return;
            }
        }
        ThrowUnrecognizedEventHandler();
    }

    bool IsEnabled() const { return MEnabled; }

protected:
    // A fire operation skips the event while this is false.
    bool MEnabled = true;

private:
    template <class E>
    friend class TEventMultiHandler;

    std::vector<AEventHandler*> MHandlers;
    bool MDestroying = false;
};

// Ordered list of events of one interface E (derived from AEvent); the
// handler does not own them. Each event kind derives a class from its
// instance that adds Fire with the callback's arguments.
template <class E>
class TEventMultiHandler : public AEventHandler {
public:
    TEventMultiHandler() = default;

    // Detaches from every event still on the list; the events stay alive.
    ~TEventMultiHandler() override {
        for (AEvent* event : MEvents) {
            try {
                event->RemoveEventHandler(this);
            } catch (const EUnrecognizedEventHandler&) {
                // The event no longer knew this handler: nothing left to undo.
            }
        }
        MEvents.clear();
    }

    bool HasEvents() const override { return !MEvents.empty(); }

    void RemoveEvent(AEvent* Event) override {
        for (auto it = MEvents.begin(); it != MEvents.end(); ++it) {
            if (*it == Event) {
                MEvents.erase(it);
                Event->RemoveEventHandler(this);
                return;
            }
        }
        ThrowUnrecognizedEvent();
    }

    // Registers an event: it goes to the end of this list, so Fire calls it
    // after the ones registered before it, and this handler goes on its list.
    void AddEvent(E* Event) {
        AEvent* base = Event;
        MEvents.push_back(base);
        try {
            base->MHandlers.push_back(this);
        } catch (...) {
            MEvents.pop_back();
            throw;
        }
    }

protected:
    // Calls callback(event) for each enabled event in list order, unless this
    // handler is disabled. Callbacks must not change this handler's list.
    template <class F>
    void ForEachEnabled(F&& callback) const {
        if (!MEnabled)
            return;
        for (std::size_t i = 0; i < MEvents.size(); ++i) {
            E* event = static_cast<E*>(MEvents[i]);
            if (event->IsEnabled())
                callback(event);
        }
    }

private:
    // Kept as base pointers so that an event in the middle of its own
    // destruction can still be found by address.
    std::vector<AEvent*> MEvents;
};

} // namespace Events
