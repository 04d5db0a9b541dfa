#pragma once

#include "foundation/Exceptions.h"

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace Reader {

// Runs a long piece of work (opening a study, an export) on a worker thread
// while the window thread shows the busy window with its animation moving.
// The busy window is application-modal, so no other window takes input and no
// second command starts meanwhile. Returns when the work has ended; an
// exception of the work is raised again here, on the window thread.
//
// The work must not touch widgets: Qt paints only on the window thread.
//
// When memory runs out, the work ends with ENotEnoughMemory, whose message
// "Not enough memory to " + task + "." names the work for the user.
void RunBusy(const std::function<void()>& work, const std::string& task = "finish the work");

DECLARE_EXCEPTION(ENotEnoughMemory);
[[noreturn]] void NotEnoughMemory(const std::string& task);

// Whether busy work runs. The window thread still paints meanwhile; what it
// paints must not read the study, which the worker reads without locks.
bool BusyWorkRunning();

// Tells window-thread objects that busy work has ended, so that they can show
// again what they left out while it ran.
class TBusyWorkNotifier : public QObject {
    Q_OBJECT
public:
    static TBusyWorkNotifier& Instance();

signals:
    void Ended();
};

} // namespace Reader
