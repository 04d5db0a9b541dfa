#include "foundation/Tracker.h"

#include <deque>
#include <exception>

namespace Tracker {
namespace {

struct TTrace {
    std::deque<std::string> Lines;
    std::string Indent;
};

// Created on first use so that guards opened while other modules start up are kept.
TTrace& Trace() {
    static TTrace* trace = new TTrace; // never released: guards may run during static destruction
    return *trace;
}

} // namespace

void AddTraceLine(const std::string& line) {
    TTrace& trace = Trace();
    trace.Lines.push_back(trace.Indent + line);
    if (trace.Lines.size() > MaxTraceLines)
        trace.Lines.pop_front();
}

std::string GetTrace() {
    std::string text;
    for (const std::string& line : Trace().Lines) {
        text += line;
        text += '\n';
    }
    return text;
}

TTracker::TTracker(const std::string& function, const std::string& file, int line)
    : MFunction(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddTraceLine(function + "(" + file + "@" + std::to_string(line) + ")");
    Trace().Indent += "  ";
}

TTracker::TTracker(const std::string& function, const std::string& file, int line, const std::string& message)
    : MFunction(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddTraceLine(function + "(" + file + "@" + std::to_string(line) + ") " + message);
    Trace().Indent += "  ";
}

TTracker::~TTracker() {
    try {
        if (std::uncaught_exceptions() > MUncaughtAtEntry)
            AddTraceLine("*** Uncaught exception ***");
        std::string& indent = Trace().Indent;
        indent.resize(indent.size() >= 2 ? indent.size() - 2 : 0);
        AddTraceLine("Exit " + MFunction);
    } catch (...) {
        // Tracing must never turn an unwinding into a terminate.
    }
}

} // namespace Tracker
