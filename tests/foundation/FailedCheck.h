#pragma once

#include "foundation/Shell.h"

#include <stdexcept>
#include <string>

// While alive, a failed InvariantTest or _assert throws EFailedCheck with the
// report text instead of ending the test program.
struct EFailedCheck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TCatchFailedChecks {
public:
    TCatchFailedChecks()
        : MPrevious(Shell::SetFatalHandler([](const std::string& text) { throw EFailedCheck(text); })) {}
    ~TCatchFailedChecks() { Shell::SetFatalHandler(MPrevious); }
    TCatchFailedChecks(const TCatchFailedChecks&) = delete;
    TCatchFailedChecks& operator=(const TCatchFailedChecks&) = delete;

private:
    Shell::TFatalHandler MPrevious;
};

// The report text of the failed check that running f raises, or "" if none.
template <class F>
std::string FailedCheckText(F&& f) {
    try {
        f();
    } catch (const EFailedCheck& e) {
        return e.what();
    }
    return "";
}
