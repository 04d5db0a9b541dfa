// A small program over the foundation that fails an invariant, as the reader
// does on a fatal error: it writes the crash message file beside itself,
// starts the reporter from its folder and ends with exit code 3.
#include "foundation/Shell.h"
#include "foundation/Tracker.h"

namespace {

void OpenStudy(const char* name) {
    TRACK_MSG("Probe::OpenStudy", name);
    const char* dataset = nullptr;
    INVARIANT(dataset != nullptr, "The study has no dataset.", "Probe::OpenStudy");
}

} // namespace

int main() {
    TRACK("main");
    OpenStudy("survey.Dravono");
    return 0;
}
