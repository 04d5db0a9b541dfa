/*
 * Tests the exception record, the call trace and the fatal check path. Constructing an exception
 * from EXCEPTION_INFO stores a record that GetLastExceptionInfo reads back, and what() returns
 * that record's message. Tracker keeps a bounded text trace of nested guards, which LastTraceLines
 * splits into lines. The Shell tests swap the fatal handler so InvariantTest and _assert hand over
 * their text instead of ending the process, and a death test checks the real exit.
 */
#include "foundation/Exceptions.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/TypeConversion.h"

#include <gtest/gtest.h>

namespace {

// Splits the trace at newlines, so text after the last newline is dropped, and keeps only the last
// count lines.
std::vector<std::string> LastTraceLines(std::size_t count) {
    std::vector<std::string> lines;
    std::string trace = Tracker::GetTrace(), line;
    for (char c : trace) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (lines.size() > count)
        lines.erase(lines.begin(), lines.end() - count);
    return lines;
}

TEST(Exceptions, RecordNamesTheMostDerivedClass) {
    // The record names the most derived class and the file as this test's path. The compile date
    // equals __DATE__, and the compile time is 8 characters, as in __TIME__'s hh:mm:ss.
    TypeConversion::ETypeConversionError error(EXCEPTION_INFO("TConv::InvalidOp", "bad value \"x\""));
    const auto& info = Exceptions::GetLastExceptionInfo();
    EXPECT_EQ(info.GetExceptionName(), "TypeConversion::ETypeConversionError");
    EXPECT_EQ(info.GetMessageText(), "bad value \"x\"");
    EXPECT_EQ(info.GetFunction(), "TConv::InvalidOp");
    EXPECT_EQ(info.GetFile(), "tests/foundation/ExceptionsTest.cpp");
    EXPECT_GT(info.GetLine(), 0);
    EXPECT_EQ(info.GetCompileDate(), __DATE__);
    EXPECT_EQ(info.GetCompileTime().size(), 8u);
}

TEST(Exceptions, WhatReadsTheLastRecordAndOutlivesTheObjects) {
    {
        // first.what() gives second's message because what() reads the most recent record, which
        // still exists after both objects are gone.
        TypeConversion::ETypeConversionError first(EXCEPTION_INFO("f", "first"));
        TypeConversion::ETypeConversionError second(EXCEPTION_INFO("f", "second"));
        EXPECT_STREQ(first.what(), "second");
    }
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetMessageText(), "second");
}

TEST(Exceptions, CopyingAnExceptionLeavesTheRecordAlone) {
    TypeConversion::ETypeConversionError error(EXCEPTION_INFO("f", "kept"));
    // Building a separate TExceptionInfo between the exception and its copy does not change what
    // the copy reports.
    Exceptions::TExceptionInfo other(EXCEPTION_INFO("g", "other"));
    TypeConversion::ETypeConversionError copy(error);
    EXPECT_STREQ(copy.what(), "kept");
}

TEST(Exceptions, RecordAndExceptionEachAddAGuardPairToTheTrace) {
    TypeConversion::ETypeConversionError error(EXCEPTION_INFO("f", "traced"));
    // Building the exception adds four lines: the record constructor's guard (ending with its
    // message) and exit, then the exception constructor's guard and exit.
    auto lines = LastTraceLines(4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("TExceptionInfoImpl::TExceptionInfoImpl(", 0), 0u);
    EXPECT_TRUE(lines[0].ends_with(") traced"));
    EXPECT_EQ(lines[1], "Exit TExceptionInfoImpl::TExceptionInfoImpl");
    EXPECT_EQ(lines[2].rfind("EException::EException(", 0), 0u);
    EXPECT_EQ(lines[3], "Exit EException::EException");
}

TEST(Exceptions, ErrorCodeTexts) {
    // Known codes map to fixed texts; any other code, negatives included, gets the generic text
    // with the number.
    EXPECT_EQ(GetErrorCodeText(102), "Table limit eceeded");
    EXPECT_EQ(GetErrorCodeText(51), "Unable to parse XML");
    EXPECT_EQ(GetErrorCodeText(4), "Undefined Error number: 4");
    EXPECT_EQ(GetErrorCodeText(-1), "Undefined Error number: -1");
}

TEST(Tracker, NestedGuardsIndentAndExit) {
    {
        Tracker::TTracker a("A", "f", 10);
        Tracker::TTracker b("B", "f", 20);
    }
    // Each nesting level indents by two spaces. A guard prints Name(function@line) on entry and
    // "Exit Name" on leaving.
    EXPECT_EQ(LastTraceLines(4), (std::vector<std::string>{"A(f@10)", "  B(f@20)", "  Exit B", "Exit A"}));
}

TEST(Tracker, UnwindingAddsUncaughtExceptionLines) {
    try {
        Tracker::TTracker a("A", "f", 10);
        Tracker::TTracker b("B", "f", 20);
        throw 1;
    } catch (int) {
    }
    // A guard left by a throw prints an uncaught-exception line, indented one level deeper than
    // its own entry, before its exit line.
    EXPECT_EQ(LastTraceLines(6), (std::vector<std::string>{"A(f@10)", "  B(f@20)", "    *** Uncaught exception ***",
                                                           "  Exit B", "  *** Uncaught exception ***", "Exit A"}));
}

TEST(Tracker, MessageFormAndBound) {
    { Tracker::TTracker a("A", "f", 10, "x.dat"); }
    // The optional fourth argument is appended after a space.
    EXPECT_EQ(LastTraceLines(2)[0], "A(f@10) x.dat");
    for (int i = 0; i <= 1000; ++i)
        Tracker::AddTraceLine("line " + std::to_string(i));
    auto lines = LastTraceLines(2000);
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front(), "line 1");
    EXPECT_EQ(lines.back(), "line 1000");
}

TEST(ShellChecks, InstalledHandlerReceivesTheTexts) {
    std::string seen;
    // The handler throws so control comes back to the test; the previous handler is put back at
    // the end.
    auto previous = Shell::SetFatalHandler([&](const std::string& text) {
        seen = text;
        throw std::runtime_error("stopped");
    });
    EXPECT_THROW(InvariantTest("x > 0", "x must be positive", "TFoo::Bar", "/a/b/Foo.cpp", 42), std::runtime_error);
    EXPECT_EQ(seen, "Invariant test failed: x > 0\nx must be positive\nFunction=TFoo::Bar in file Foo.cpp at line 42");
    EXPECT_THROW(_assert("p != NULL", "src\\dir\\Bar.cpp", 7), std::runtime_error);
    EXPECT_EQ(seen, "Assertion failed: file Bar.cpp, line 7, p != NULL");
    Shell::SetFatalHandler(previous);
}

TEST(ShellChecksDeathTest, FailedChecksEndWithExitCodeThree) {
    // In the child process, a failed check with the default handling ends the program with exit
    // code 3 and writes the report to stderr, where the pattern is matched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InvariantTest("a", "b", "f", "file.cpp", 1), testing::ExitedWithCode(3), "Invariant test failed: a");
    EXPECT_EXIT(DRV_ASSERT(1 + 1 == 3), testing::ExitedWithCode(3), "Assertion failed: file ExceptionsTest.cpp");
}

} // namespace
