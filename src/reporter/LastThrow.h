#pragma once

#include <string>

namespace Mishlog {

// The type name of the most recent throw on this thread, as the C++ runtime
// threw it (qualified, demangled); empty before the thread's first throw.
// The runtime's throw entry is wrapped to note the type; the source file and
// line of a throw are not known to it on this platform.
std::string LastThrowTypeName();

} // namespace Mishlog
