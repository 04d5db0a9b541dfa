/*
 * Raises the two event exceptions, each carrying its function name and message through
 * EXCEPTION_INFO.
 */
#include "foundation/Events.h"

namespace Events {

void ThrowUnrecognizedEvent() {
    throw EUnrecognizedEvent(EXCEPTION_INFO("ThrowUnrecognizedEvent", "Unrecognized event"));
}

void ThrowUnrecognizedEventHandler() {
    throw EUnrecognizedEventHandler(EXCEPTION_INFO("ThrowUnrecognizedEventHandler", "Unrecognized event handler"));
}

} // namespace Events
