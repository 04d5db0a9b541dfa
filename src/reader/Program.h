#pragma once

namespace Reader {

class TGlobalsModule;
class TMainForm;

// The program-wide windows of the reader: set by the program entry while they
// exist, null otherwise.
extern TGlobalsModule* GlobalsModule;
extern TMainForm* MainForm;

// True from program start until the main window has been initialised; the
// splash window does not close meanwhile.
bool IsStartingUp();
void SetStartingUp(bool startingUp);

} // namespace Reader
