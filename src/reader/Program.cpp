/*
 * Holds the program-wide window pointers, null at first, and the start-up flag, true at first.
 */
#include "reader/Program.h"

namespace Reader {

TGlobalsModule* GlobalsModule = nullptr;
TMainForm* MainForm = nullptr;

namespace {
bool StartingUp = true;
}

bool IsStartingUp() { return StartingUp; }

void SetStartingUp(bool startingUp) { StartingUp = startingUp; }

} // namespace Reader
