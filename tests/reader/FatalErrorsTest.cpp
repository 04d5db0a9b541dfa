/*
 * Checks that fatal errors in the reader end the process with exit code 3 and leave a crash
 * report, and that the foundation's message calls reach the reader's dialogs. Each death test runs
 * its body in a child process. The fixture points the program path at a temporary crash folder and
 * passes that folder's name to the child through an environment variable, so the parent can read
 * the report the child wrote. SetUp installs the reader's shell hooks, and TearDown restores the
 * previous ones and clears the variable.
 */
#include "ReaderFixture.h"

#include "foundation/Exceptions.h"
#include "foundation/Shell.h"
#include "reader/FatalErrors.h"

#include <QTimer>

#include <cstdlib>
#include <exception>

using namespace Reader;

namespace {

DECLARE_EXCEPTION(ETestError);

// The folder of the crash report: the parent test makes it, and the death
// test's child, which runs the test again, finds it in its environment.
std::string CrashFolder(TTempFolder& folder) {
    // The child of a threadsafe death test runs the whole test again, SetUp included. Reusing the
    // variable makes the child write into the parent's folder rather than into a fresh one.
    if (const char* existing = std::getenv("DRAVONO_TEST_CRASH_FOLDER"))
        return existing;
    std::string path = folder.Path("");
    // The third argument 1 overwrites any value already set.
    setenv("DRAVONO_TEST_CRASH_FOLDER", path.c_str(), 1);
    return path;
}

class FatalErrorsTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // Threadsafe style starts the test binary anew for each death test instead of forking the
        // running process, so the child sees the environment that CrashFolder sets next.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        MCrashFolder = CrashFolder(MFolder);
        // Report reads Mishlog.msg from this same folder, so the tests expect the report to be
        // written beside the program path.
        Shell::SetProgramPath(MCrashFolder + "/DravonoDataReader");
        // The previous hooks are kept so that TearDown can put them back.
        MPreviousHooks = Shell::SetShellHooks(&MHooks);
    }
    void TearDown() override {
        Shell::SetShellHooks(MPreviousHooks);
        unsetenv("DRAVONO_TEST_CRASH_FOLDER");
        ReaderTest::TearDown();
    }
    std::string Report() const { return TTempFolder::Read(MCrashFolder + "/Mishlog.msg"); }

    std::string MCrashFolder;
    Reader::TReaderShellHooks MHooks;
    Shell::TShellHooks* MPreviousHooks = nullptr;
};

} // namespace

TEST_F(FatalErrorsTest, AnExceptionEscapingACommandIsReportedAndEndsWith3) {
    EXPECT_EXIT(
        {
            QTimer::singleShot(0, [] { throw ETestError(EXCEPTION_INFO("TTest::Command", "boom in a command")); });
            TestApplication().Run();
        },
        testing::ExitedWithCode(3), "");
    std::string report = Report();
    EXPECT_NE(report.find("boom in a command"), std::string::npos) << report;
    EXPECT_NE(report.find("TTest::Command"), std::string::npos) << report;
    // The report must name the handler that caught the exception, not only the function that threw
    // it.
    EXPECT_NE(report.find("TMainForm::ApplicationEventsException"), std::string::npos) << report;
    EXPECT_NE(report.find("Dravono Rivaravi v3.5 Beta 6"), std::string::npos) << report;
}

TEST_F(FatalErrorsTest, TheTerminateHandlerReportsTheLastRecordedExceptionAndEndsWith3) {
    EXPECT_EXIT(
        {
            std::set_terminate(ExceptionViolation);
            try {
                throw ETestError(EXCEPTION_INFO("TTest::Earlier", "the last recorded error"));
            } catch (const ETestError&) {
            }
            std::terminate();
        },
        testing::ExitedWithCode(3), "");
    std::string report = Report();
    EXPECT_NE(report.find("the last recorded error"), std::string::npos) << report;
    EXPECT_NE(report.find("ExceptionViolation"), std::string::npos) << report;
}

TEST_F(FatalErrorsTest, AFailedInvariantIsReportedWithTheReadersIdentity) {
    // The condition is false, so INVARIANT must end the process with the same exit code as an
    // escaped exception, and the report quotes the condition's source text.
    EXPECT_EXIT(INVARIANT(1 + 1 == 3, "Arithmetic is broken.", "TTest::Check"), testing::ExitedWithCode(3), "");
    std::string report = Report();
    EXPECT_NE(report.find("Invariant test failed: 1 + 1 == 3"), std::string::npos) << report;
    EXPECT_NE(report.find("Dravono Rivaravi v3.5 Beta 6"), std::string::npos) << report;
}

TEST_F(FatalErrorsTest, MessagesOfTheFoundationGoThroughTheReadersDialogs) {
    ShowErrorBox("text", "caption");
    ShowWarningMessage("careful", "warning caption");
    // The fixture's scripted dialogs collect both messages in call order, and nothing is shown on
    // screen.
    ASSERT_EQ(MDialogs.Messages.size(), 2u);
    EXPECT_EQ(MDialogs.Messages[0].Kind, Reader::TMessageKind::Error);
    EXPECT_EQ(MDialogs.Messages[0].Caption, "caption");
    EXPECT_EQ(MDialogs.Messages[1].Kind, Reader::TMessageKind::Warning);
    // The scripted dialogs answer no here, even though the default passed is true.
    EXPECT_FALSE(AskYesNo("question", "caption", true));
    EXPECT_EQ(std::string(GetProgramInfo().GetProgramName().GetValue()), "Dravono Rivaravi v3.5 Beta 6");
}
