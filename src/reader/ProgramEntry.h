#pragma once

namespace Reader {

// The whole life of the reader: start-up, the message loop and teardown.
// Returns 0 after the main window has closed and 1 when the desktop is too
// small; every fatal error ends the process with exit code 3 instead.
int ReaderMain(int& argc, char** argv);

// The smallest desktop work area the reader starts on.
inline constexpr int MinimumDesktopWidth = 550;
inline constexpr int MinimumDesktopHeight = 333;

// Registers the component savers of the window layouts: windows, buttons,
// splitters and page controls, in this order.
void RegisterComponentSavers();

} // namespace Reader
