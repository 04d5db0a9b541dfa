/*
 * Checks the text of the internal error box and the fatal exits that show it. InternalErrorText
 * builds the box from an exception record, a standard exception or a plain message, each time
 * after the same opening. The message form also names the type the calling thread threw last, so
 * that record is kept per thread and outlives a catch. FatalInternalError and
 * FatalCurrentException write the box to standard error and end the process with exit code 3.
 */
#include "foundation/Exceptions.h"
#include "foundation/ParamsIO.h"
#include "reporter/InternalError.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

using namespace Mishlog;

namespace {

// The two fixed paragraphs at the head of every box, closed by a blank line before the first
// "Error: " line.
const std::string Opening = "There was an internal error in the program and the program has to be shut down.\n"
                            "Please report this error to the software vendor.\n\n";

TEST(InternalError, BoxTextOfEachForm) {
    // A full record gives one line per field, with the compile date and time joined by one space
    // on the last line.
    Exceptions::TExceptionInfo info("Root element!=\"Mishlog\".", "ParseError", "src/x.cpp", 12, "Apr 14 2005",
                                    "08:33:50");
    info.SetExceptionName("Mishlog::EParseError");
    EXPECT_EQ(InternalErrorText(info), Opening +
                                           "Error: Root element!=\"Mishlog\".\n"
                                           "Exception name: Mishlog::EParseError\n"
                                           "Thrown from function: ParseError\n"
                                           "Thrown from file: src/x.cpp\n"
                                           "Thrown from line: 12\n"
                                           "File complied at: Apr 14 2005 08:33:50\n");
    // A standard exception gives only its what() text and its type name; an empty what() still
    // leaves the "Error: " line.
    EXPECT_EQ(InternalErrorText(std::out_of_range("")), Opening + "Error: \nException name: std::out_of_range\n");
}

// The message form names the type of the thread's most recent throw, caught
// or not; a thread that never threw gets the "Error: " line alone.
TEST(InternalError, TheMessageFormNamesTheTypeOfTheLastThrow) {
    std::string fresh;
    // Runs on a new thread, which has thrown nothing, so no name line follows the message.
    std::thread([&] { fresh = InternalErrorText(std::string("Error loading language string.")); }).join();
    EXPECT_EQ(fresh, Opening + "Error: Error loading language string.\n");
    try {
        throw Mishlog::EParseError(EXCEPTION_INFO("ParseError", "bad form"));
    } catch (...) {
    }
    EXPECT_EQ(InternalErrorText(std::string("m")), Opening + "Error: m\nException name: Mishlog::EParseError\n");
    try {
        // Index 1 is past the end of an empty string, so at() throws std::out_of_range, and that
        // replaces the parse error as the thread's last throw.
        std::string().at(1);
    } catch (...) {
    }
    EXPECT_EQ(InternalErrorText(std::string("m")), Opening + "Error: m\nException name: std::out_of_range\n");
}

TEST(InternalErrorDeathTest, EachFailureShowsOneBoxAndEndsWithExitCodeThree) {
    // The threadsafe style runs the test binary again for each death check instead of forking this
    // process as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FatalInternalError("boom"), testing::ExitedWithCode(3),
                "Internal program error in Mishlog.exe!: There was an internal error.*Error: boom\n");
    // Throws inside a try, so FatalCurrentException runs within a catch block, where there is a
    // current exception to report.
    auto raise = [](auto thrown) {
        try {
            thrown();
        } catch (...) {
            FatalCurrentException();
        }
    };
    EXPECT_EXIT(raise([] { throw Mishlog::EParseError(EXCEPTION_INFO("ParseError", "bad form")); }),
                testing::ExitedWithCode(3), "Error: bad form\nException name: .*EParseError\nThrown from function: ParseError");
    EXPECT_EXIT(raise([] { throw std::runtime_error("runtime"); }), testing::ExitedWithCode(3),
                "Error: runtime\nException name: std::runtime_error\n");
    // A thrown value of no exception class gives the fixed unknown-error text plus its type name;
    // the dot is escaped because the pattern is a regex.
    EXPECT_EXIT(raise([] { throw 42; }), testing::ExitedWithCode(3), "Error: Unknown error\\.\nException name: int\n");
}

} // namespace
