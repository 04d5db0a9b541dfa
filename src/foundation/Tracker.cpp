#include "foundation/Tracker.h"

#include <deque>
#include <exception>
#include <mutex>

namespace Tracker {
namespace {

// The lines are shared by every thread (a study opens on a worker thread while
// the window thread goes on); each thread indents its own calls.
struct TTrace {
    std::mutex Mutex;
    std::deque<std::string> Lines;
};

// Created on first use so that guards opened while other modules start up are kept.
TTrace& Trace() {
    static TTrace* trace = new TTrace; // never released: guards may run during static destruction
    return *trace;
}

std::string& Indent() {
    thread_local std::string indent;
    return indent;
}

} // namespace

void AddTraceLine(const std::string& line) {
    std::string indented = Indent() + line;
    TTrace& trace = Trace();
    std::lock_guard<std::mutex> lock(trace.Mutex);
    trace.Lines.push_back(std::move(indented));
    if (trace.Lines.size() > MaxTraceLines)
        trace.Lines.pop_front();
}

std::string GetTrace() {
    std::string text;
    TTrace& trace = Trace();
    std::lock_guard<std::mutex> lock(trace.Mutex);
    for (const std::string& line : trace.Lines) {
        text += line;
        text += '\n';
    }
    return text;
}

TTracker::TTracker(const std::string& function, const std::string& file, int line)
    : MFunction(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddTraceLine(function + "(" + file + "@" + std::to_string(line) + ")");
    Indent() += "  ";
}

TTracker::TTracker(const std::string& function, const std::string& file, int line, const std::string& message)
    : MFunction(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddTraceLine(function + "(" + file + "@" + std::to_string(line) + ") " + message);
    Indent() += "  ";
}

TTracker::~TTracker() {
    try {
        if (std::uncaught_exceptions() > MUncaughtAtEntry)
            AddTraceLine("*** Uncaught exception ***");
        std::string& indent = Indent();
        indent.resize(indent.size() >= 2 ? indent.size() - 2 : 0);
        AddTraceLine("Exit " + MFunction);
    } catch (...) {
        // Tracing must never turn an unwinding into a terminate.
    }
}

} // namespace Tracker
