#include "foundation/Tracker.h"

#include <charconv>
#include <exception>
#include <mutex>
#include <string_view>
#include <vector>

namespace Tracker {
namespace {

// The lines are shared by every thread (a study opens on a worker thread while
// the window thread goes on); each thread indents its own calls. The lines sit
// in a ring whose strings keep their memory, so that a line costs no
// allocation once the ring has gone round.
class TTrace {
public:
    // Appends a line made of the thread's indent and the pieces.
    template <class... TPieces>
    void Add(const TPieces&... pieces) {
        const std::string& indent = Indent();
        std::lock_guard<std::mutex> lock(MMutex);
        if (MLines.empty())
            MLines.resize(MaxTraceLines);
        std::string& line = MLines[(MFirst + MCount) % MaxTraceLines];
        if (MCount < MaxTraceLines)
            ++MCount;
        else
            MFirst = (MFirst + 1) % MaxTraceLines;
        line.assign(indent);
        (line.append(pieces), ...);
    }

    std::string Text() {
        std::string text;
        std::lock_guard<std::mutex> lock(MMutex);
        for (std::size_t i = 0; i < MCount; ++i) {
            text += MLines[(MFirst + i) % MaxTraceLines];
            text += '\n';
        }
        return text;
    }

    static std::string& Indent() {
        thread_local std::string indent;
        return indent;
    }

private:
    std::mutex MMutex;
    std::vector<std::string> MLines;
    std::size_t MFirst = 0; // the oldest line
    std::size_t MCount = 0;
};

// Created on first use so that guards opened while other modules start up are kept.
TTrace& Trace() {
    static TTrace* trace = new TTrace; // never released: guards may run during static destruction
    return *trace;
}

// The line number in decimal, without allocating.
struct TNumber {
    explicit TNumber(int value) { Length = static_cast<std::size_t>(std::to_chars(Digits, Digits + 12, value).ptr - Digits); }
    operator std::string_view() const { return {Digits, Length}; }
    char Digits[12];
    std::size_t Length;
};

void AddEntry(std::string_view function, std::string_view file, int line, const std::string* message) {
    const TNumber number(line);
    if (message)
        Trace().Add(function, std::string_view("("), file, std::string_view("@"), std::string_view(number),
                    std::string_view(") "), std::string_view(*message));
    else
        Trace().Add(function, std::string_view("("), file, std::string_view("@"), std::string_view(number),
                    std::string_view(")"));
    TTrace::Indent() += "  ";
}

} // namespace

void AddTraceLine(const std::string& line) { Trace().Add(std::string_view(line)); }

std::string GetTrace() { return Trace().Text(); }

TTracker::TTracker(const char* function, const char* file, int line)
    : MLiteral(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddEntry(function, file, line, nullptr);
}

TTracker::TTracker(const char* function, const char* file, int line, const std::string& message)
    : MLiteral(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddEntry(function, file, line, &message);
}

TTracker::TTracker(const std::string& function, const std::string& file, int line)
    : MFunction(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddEntry(function, file, line, nullptr);
}

TTracker::TTracker(const std::string& function, const std::string& file, int line, const std::string& message)
    : MFunction(function), MUncaughtAtEntry(std::uncaught_exceptions()) {
    AddEntry(function, file, line, &message);
}

TTracker::~TTracker() {
    try {
        if (std::uncaught_exceptions() > MUncaughtAtEntry)
            Trace().Add(std::string_view("*** Uncaught exception ***"));
        std::string& indent = TTrace::Indent();
        indent.resize(indent.size() >= 2 ? indent.size() - 2 : 0);
        Trace().Add(std::string_view("Exit "), MLiteral ? std::string_view(MLiteral) : std::string_view(MFunction));
    } catch (...) {
        // Tracing must never turn an unwinding into a terminate.
    }
}

} // namespace Tracker
