/*
 * Tests the crash-report path: writing the message file beside the program, reading it back under
 * its version and error rules, gathering system facts, starting child processes, and sending
 * messages through the window layer's hooks. The fixture points the program path at a temporary
 * folder, so every write and load in a fixture test meets the same "Mishlog.msg" there. Most tests
 * write through one call and check the result through Mishlog::LoadParams. Error cases check the
 * thrown type, then read the details from Exceptions::GetLastExceptionInfo. The last test runs the
 * fatal invariant path in a forked child and reads the file that child leaves behind.
 */
#include "foundation/CrashReport.h"
#include "foundation/FileUtils.h"
#include "foundation/ParamsIO.h"
#include "foundation/Process.h"
#include "foundation/Shell.h"
#include "foundation/ShellHooks.h"
#include "foundation/TempFolder.h"
#include "foundation/Tracker.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <thread>

namespace {

// Points the running program's folder at a temporary folder for one test.
class CrashReport : public testing::Test {
protected:
    // The program file itself need not exist. Only its folder matters, because both the message
    // file and the reporter program are looked up beside it.
    void SetUp() override { Shell::SetProgramPath(MFolder.Path("DravonoDataReader")); }
    // Clearing the path keeps later tests, including those outside this fixture, from writing into
    // a folder that belonged to this test.
    void TearDown() override { Shell::SetProgramPath(""); }
    std::string MessageFile() const { return MFolder.Path("Mishlog.msg"); }
    // Members are constructed before SetUp runs, so MFolder.Path is already usable there.
    TTempFolder MFolder;
};

// Every field is set except Language and MemStatusAfter, which the layout test therefore expects
// as empty attributes.
Mishlog::TParams SampleParams(const std::string& trace, const std::string& message) {
    Mishlog::TParams params;
    params.SetTrace(trace);
    params.SetMessage(message);
    params.SetCompanyName("Dravono");
    // The quote, ampersand and angle brackets test attribute escaping. They appear in the file as
    // &lt;&quot;&amp;&quot;&gt; and read back unchanged.
    params.SetProgramName("Reader v1 <\"&\">");
    params.SetBuildDate("2024-05-01");
    params.SetEmail("support@example.com");
    params.SetReportURL("https://reports.example.com/send");
    params.SetOS("Linux 6.1.0");
    params.SetOSVer("#1 SMP");
    params.SetOSLanguage("1033");
    params.SetMemStatusBefore("Total Physical=1, Total=2, Available=3");
    return params;
}

TEST_F(CrashReport, MessageFileLayoutLineByLine) {
    // The trace ends in a line feed and the message ends in a blank line. Both are written
    // verbatim inside CDATA with plain line feeds.
    Mishlog::WriteMessageFile(SampleParams("A(f@1)\n  Exit A\n", "Error: x\n\n"));
    // The comparison is exact, so it also fixes the attribute order, the two-space indentation and
    // the empty attributes written for unset fields.
    EXPECT_EQ(TTempFolder::Read(MessageFile()),
              "<?xml version='1.0' encoding='UTF-8'?>\n"
              "<Mishlog Version=\"1.03\">\n"
              "  <ErrInfo CompanyName=\"Dravono\" ProgramName=\"Reader v1 &lt;&quot;&amp;&quot;&gt;\" "
              "BuildDate=\"2024-05-01\" Email=\"support@example.com\" Language=\"\" "
              "ReportURL=\"https://reports.example.com/send\">\n"
              "    <Trace>\n"
              "      <![CDATA[A(f@1)\n  Exit A\n]]>\n"
              "    </Trace>\n"
              "    <Message>\n"
              "      <![CDATA[Error: x\n\n]]>\n"
              "    </Message>\n"
              "  </ErrInfo>\n"
              "  <SysInfo OS=\"Linux 6.1.0\" OSVer=\"#1 SMP\" OSLanguage=\"1033\" "
              "MemStatusBefore=\"Total Physical=1, Total=2, Available=3\" MemStatusAfter=\"\"/>\n"
              "</Mishlog>\n");
}

TEST_F(CrashReport, MessageFileRoundTripsEvenAwkwardTexts) {
    const std::vector<std::pair<const char*, std::string>> traces = {
        {"empty", ""},
        {"CDATA end inside", "a]]>b\n]]>\n"},
        {"control characters", "bell\x07 and nul-free\x1B[0m\n"},
        {"not UTF-8", "caf\xE9 \xC3\n"},
        {"markup", "<x a=\"1\">&amp;</x>\n"},
    };
    // Each case overwrites the same file, so nothing from an earlier case can satisfy a later
    // check.
    for (const auto& [what, trace] : traces) {
        Mishlog::WriteMessageFile(SampleParams(trace, "Error: y\n\n"));
        // An empty trace is written as a self-closing element rather than an empty CDATA section.
        if (trace.empty()) {
            EXPECT_NE(TTempFolder::Read(MessageFile()).find("    <Trace/>\n"), std::string::npos);
        }
        Mishlog::TParams read = Mishlog::LoadParams();
        // Each byte below 0x20 other than a line feed, and each byte at or above 0x80, is expected
        // back as '?'. For example, "caf\xE9 \xC3\n" becomes "caf? ?\r\n". The CDATA terminator
        // case must come back intact apart from its line breaks.
        std::string expected = trace;
        for (char& c : expected)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        expected = std::regex_replace(expected, std::regex("\n"), "\r\n"); // CDATA line breaks read back as CR LF
        EXPECT_EQ(read.GetTrace().GetValue(), expected) << what;
        EXPECT_EQ(read.GetProgramName().GetValue(), "Reader v1 <\"&\">") << what;
        EXPECT_EQ(read.GetLanguage().GetValue(), "") << what;
        EXPECT_EQ(read.GetMemStatusAfter().GetValue(), "") << what;
        EXPECT_EQ(read.GetOSLanguage().GetValue(), "1033") << what;
    }
}

// The old file is made read-only first, yet the new message must still be read back, so the writer
// replaces a read-only file instead of failing.
TEST_F(CrashReport, AnOldReadOnlyMessageFileIsReplaced) {
    MFolder.Write("Mishlog.msg", "old");
    ::chmod(MessageFile().c_str(), 0444);
    Mishlog::WriteMessageFile(SampleParams("t\n", "m\n"));
    // "m\n" reads back as "m\r\n" because line feeds inside CDATA come back as CR LF.
    EXPECT_EQ(Mishlog::LoadParams().GetMessage().GetValue(), "m\r\n");
}

TEST_F(CrashReport, ReportExceptionWritesTheRecordTextTraceAndSystemFacts) {
    // Judging by the expected message, the arguments are the message text, the function, the file,
    // the line, and the compile date and time.
    Exceptions::TExceptionInfo info("x", "f", "g", 12, "Apr 14 2005", "08:33:50");
    info.SetExceptionName("Dravono::EInvalidFile");
    Mishlog::TProgramInfo program;
    program.SetCompanyName("Dravono");
    program.SetProgramName("Dravono Rivaravi v3.5 Beta 6");
    program.SetReportURL("https://reports.example.com/send");
    { TRACK("CrashReportTest::Marker"); }
    ReportException(info, program);

    Mishlog::TParams read = Mishlog::LoadParams();
    // Each field becomes its own CR LF line, in the order shown, and a blank line ends the
    // message. The text is matched exactly as the code produces it.
    EXPECT_EQ(read.GetMessage().GetValue(), "Error: x\r\n"
                                            "Exception name: Dravono::EInvalidFile\r\n"
                                            "Thrown from function: f\r\n"
                                            "Thrown from file: g\r\n"
                                            "Thrown from line: 12\r\n"
                                            "File complied at: Apr 14 2005 08:33:50\r\n"
                                            "\r\n");
    EXPECT_NE(read.GetTrace().GetValue().find("CrashReportTest::Marker("), std::string::npos);
    EXPECT_EQ(read.GetProgramName().GetValue(), "Dravono Rivaravi v3.5 Beta 6");
    EXPECT_EQ(read.GetReportURL().GetValue(), "https://reports.example.com/send");
    struct utsname system;
    ASSERT_EQ(uname(&system), 0);
    // OS is uname's sysname and release joined by a space, and OSVer is uname's version string.
    EXPECT_EQ(read.GetOS().GetValue(), std::string(system.sysname) + " " + system.release);
    EXPECT_EQ(read.GetOSVer().GetValue(), system.version);
    // Only the shape is checked, because memory figures change between calls.
    EXPECT_TRUE(std::regex_match(read.GetMemStatusBefore().GetValue(),
                                 std::regex("Total Physical=[0-9]+, Total=[0-9]+, Available=[0-9]+")));
}

TEST_F(CrashReport, ReportVclExceptionNamesTheDynamicType) {
    // The name comes from the exception's dynamic type. A standard exception carries no function,
    // file or line, so those lines are absent.
    ReportVclException(std::out_of_range("index 7"), GetProgramInfo());
    EXPECT_EQ(Mishlog::LoadParams().GetMessage().GetValue(),
              "Error: index 7\r\nException name: std::out_of_range\r\n\r\n");
}

TEST_F(CrashReport, TheReporterIsStartedFromTheSameFolderWithoutArguments) {
    std::string marker = MFolder.Path("started");
    std::string script = MFolder.Write("Mishlog", "#!/bin/sh\necho \"$#:$(cat \"$(dirname \"$0\")/Mishlog.msg\" | head -c 5)\" > '" +
                                                      marker + ".part' && mv '" + marker + ".part' '" + marker + "'\n");
    ::chmod(script.c_str(), 0755);
    ReportText("Something failed.", GetProgramInfo());
    // The test polls every 20 ms up to a bound because ReportText is not waited on until the
    // reporter finishes.
    auto deadline = std::chrono::steady_clock::now() + TestBounds::HangBound(std::chrono::seconds(10));
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // "0:<?xml" shows the reporter got no arguments and the message file was complete before the
    // reporter started.
    EXPECT_EQ(TTempFolder::Read(marker), "0:<?xml\n");
}

TEST_F(CrashReport, AReportThatCannotBeWrittenGoesToStandardError) {
    // The program's folder does not exist, so the message file cannot be written, and the report
    // must fall back to standard error.
    Shell::SetProgramPath(MFolder.Path("missing/DravonoDataReader"));
    testing::internal::CaptureStderr();
    // The report must not throw even though writing fails. The full multi-line text and a trace
    // section still reach standard error.
    EXPECT_NO_THROW(ReportText("Invariant test failed: a\nb\nFunction=f in file g at line 1", GetProgramInfo()));
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("could not be written"), std::string::npos);
    EXPECT_NE(output.find("Invariant test failed: a\nb\nFunction=f"), std::string::npos);
    EXPECT_NE(output.find("Trace:\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(MFolder.Path("missing/Mishlog.msg")));
}

TEST_F(CrashReport, MessageFileNameLiesBesideTheProgram) {
    // Both the message file and the program directory resolve inside the temporary folder set in
    // SetUp.
    EXPECT_EQ(Mishlog::GetMessageFileName().GetFullName(), MFolder.Path("Mishlog.msg"));
    EXPECT_EQ(GetProgramDirectory().GetFullName(), MFolder.Path(""));
}

// ---- Reading the message file ---------------------------------------------

std::string MessageText(const std::string& version, const std::string& body) {
    // The version argument carries its own leading space and quotes, so a test can pass "" to
    // leave the attribute out entirely.
    return "<?xml version='1.0' encoding='UTF-8'?>\n<Mishlog" + version + ">" + body + "</Mishlog>\n";
}

// The trace mixes plain text, CDATA and a comment. The reader joins the text and CDATA parts and
// drops the comment, which gives "t1 t2 t3". Each attribute holds a distinct letter, so the joined
// strings below prove every value reached its own field.
const std::string FullBody =
    "<ErrInfo CompanyName=\"C\" ProgramName=\"P\" BuildDate=\"B\" Email=\"E\" Language=\"L\" ReportURL=\"U\">"
    "<Trace>t1<![CDATA[ t2 ]]><!-- c -->t3</Trace><Message>m</Message></ErrInfo>"
    "<SysInfo OS=\"o\" OSVer=\"v\" OSLanguage=\"l\" MemStatusBefore=\"b\" MemStatusAfter=\"a\"/>";

TEST_F(CrashReport, ReadsEveryAcceptedVersionWithTheSameRules) {
    // All four versions must parse the same way, so nothing in the reader may depend on which
    // accepted version is named.
    for (const char* version : {"1.00", "1.01", "1.02", "1.03"}) {
        MFolder.Write("Mishlog.msg", MessageText(std::string(" Version=\"") + version + "\"", FullBody));
        Mishlog::TParams read = Mishlog::LoadParams();
        EXPECT_EQ(read.GetTrace().GetValue(), "t1 t2 t3") << version;
        EXPECT_EQ(read.GetMessage().GetValue(), "m");
        EXPECT_EQ(read.GetCompanyName().GetValue() + read.GetProgramName().GetValue() +
                      read.GetBuildDate().GetValue() + read.GetEmail().GetValue() + read.GetLanguage().GetValue() +
                      read.GetReportURL().GetValue(),
                  "CPBELU");
        EXPECT_EQ(read.GetOS().GetValue() + read.GetOSVer().GetValue() + read.GetOSLanguage().GetValue() +
                      read.GetMemStatusBefore().GetValue() + read.GetMemStatusAfter().GetValue(),
                  "ovlba");
    }
}

// A bare ErrInfo, with no SysInfo at all, loads without error and leaves the fields empty.
TEST_F(CrashReport, OptionalPartsOfTheMessageFile) {
    const std::string v = " Version=\"1.03\"";
    MFolder.Write("Mishlog.msg", MessageText(v, "<ErrInfo/>"));
    Mishlog::TParams empty = Mishlog::LoadParams();
    EXPECT_TRUE(empty.GetTrace().IsEmpty() && empty.GetReportURL().IsEmpty() && empty.GetOS().IsEmpty());
    MFolder.Write("Mishlog.msg",
                  MessageText(v, "<Other/><ErrInfo ProgramName=\"first\"/><ErrInfo ProgramName=\"second\"/>"));
    EXPECT_EQ(Mishlog::LoadParams().GetProgramName().GetValue(), "first");
}

TEST_F(CrashReport, BadMessageFilesGiveTheirMessages) {
    const std::string v = " Version=\"1.03\"";
    // Only a prefix of each message is compared, which lets positions vary, as in the truncated
    // case. Versions are compared as exact strings, so "1.3", " 1.03" and "" are rejected, and the
    // root name is case-sensitive.
    const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
        {"empty file", "", "Parsing failed at line 1 column 0 : no element found"},
        {"not XML", "crash!", "Parsing failed at line 1 column 5 : not well-formed (invalid token)"},
        {"truncated", MessageText(v, FullBody).substr(0, 120), "Parsing failed at line 2 column "},
        {"root in other case", "<mishlog Version=\"1.03\"><ErrInfo/></mishlog>", "Root element!=\"Mishlog\"."},
        {"no version", MessageText("", FullBody), "Root element is missing attribute \"Version\"."},
        {"version 1.04", MessageText(" Version=\"1.04\"", FullBody), "Wrong version (1.04), \"1.03\" expected."},
        {"version 1.3", MessageText(" Version=\"1.3\"", FullBody), "Wrong version (1.3), \"1.03\" expected."},
        {"leading blank", MessageText(" Version=\" 1.03\"", FullBody), "Wrong version ( 1.03), \"1.03\" expected."},
        {"empty version", MessageText(" Version=\"\"", FullBody), "Wrong version (), \"1.03\" expected."},
        {"no ErrInfo", MessageText(v, "<SysInfo/>"), "Mishlog element is missing element \"ErrInfo\"."},
    };
    for (const auto& [what, text, message] : cases) {
        MFolder.Write("Mishlog.msg", text);
        try {
            Mishlog::LoadParams();
            ADD_FAILURE() << what << ": no error";
        } catch (const Mishlog::EParseError&) {
            // The exception is caught only by type. Its message, function name "ParseError" and
            // exception name are read from the last recorded exception info.
            const auto& info = Exceptions::GetLastExceptionInfo();
            EXPECT_EQ(info.GetMessageText().substr(0, message.size()), message) << what;
            EXPECT_EQ(info.GetFunction(), "ParseError") << what;
            EXPECT_EQ(info.GetExceptionName(), "Mishlog::EParseError") << what;
        }
    }
}

TEST_F(CrashReport, MissingOrUnreadableMessageFilesAreIOErrors) {
    try {
        Mishlog::LoadParams();
        ADD_FAILURE() << "no error";
    } catch (const Mishlog::EParamsIOError&) {
        // With no file written, the error names the full path the reader looked for.
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetMessageText(), "Can't find file '" + MessageFile() + "'");
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "InvalidOp");
    }
    // A pipe or a folder in the file's place: an error at once, never a wait.
    ASSERT_EQ(::mkfifo(MessageFile().c_str(), 0600), 0);
    EXPECT_THROW(Mishlog::LoadParams(), Mishlog::EParamsIOError);
    // The FIFO is removed first so that the folder can take its name.
    std::filesystem::remove(MessageFile());
    std::filesystem::create_directory(MessageFile());
    EXPECT_THROW(Mishlog::LoadParams(), Mishlog::EParamsIOError);
}

// Copy construction and assignment must make independent copies, and self-assignment must keep the
// values.
TEST(Params, CopiesShareNothing) {
    Mishlog::TParams a = SampleParams("t", "m");
    Mishlog::TParams b(a);
    b.SetMessage("changed");
    EXPECT_EQ(a.GetMessage().GetValue(), "m");
    Mishlog::TParams& self = a;
    a = self;
    EXPECT_EQ(a.GetTrace().GetValue(), "t");
    b = a;
    a.SetTrace("other");
    EXPECT_EQ(b.GetTrace().GetValue(), "t");
}

// ---- System facts ---------------------------------------------------------

TEST(SystemFacts, LanguageIdentifiersOfLocales) {
    // "de" maps to the same number as "de_DE", and codeset or modifier suffixes such as
    // ".UTF-8@euro" do not prevent a match. C, POSIX, C.UTF-8, empty and unknown locales give an
    // empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en_US.UTF-8", "1033"}, {"en_GB.UTF-8", "2057"}, {"de_DE.UTF-8", "1031"}, {"de_AT", "3079"},
        {"fr_CA.UTF-8@euro", "3084"}, {"ja_JP.eucJP", "1041"}, {"de", "1031"}, {"C", ""}, {"POSIX", ""},
        {"C.UTF-8", ""}, {"", ""}, {"xx_YY.UTF-8", ""},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(Mishlog::LanguageIdentifier(locale), expected) << locale;
}

TEST(SystemFacts, MemoryStatusInBytes) {
    std::smatch match;
    std::string status = Mishlog::GetMemoryStatus();
    // The values are parsed with stoull because byte counts can exceed 32 bits.
    ASSERT_TRUE(std::regex_match(status, match, std::regex("Total Physical=([0-9]+), Total=([0-9]+), Available=([0-9]+)")));
    struct sysinfo memory;
    ASSERT_EQ(sysinfo(&memory), 0);
    unsigned long long physical = std::stoull(match[1]);
    // Total Physical is in bytes: sysinfo's totalram multiplied by its mem_unit.
    EXPECT_EQ(physical, static_cast<unsigned long long>(memory.totalram) * memory.mem_unit);
    // Total is at least the physical memory, and Available is at most Total.
    EXPECT_GE(std::stoull(match[2]), physical);
    EXPECT_LE(std::stoull(match[3]), std::stoull(match[2]));
}

// ---- Processes and the window layer's hooks ---------------------------------

class TCountingHooks : public Shell::TShellHooks {
public:
    // Each call is recorded in order as kind and text. Returning 1 matches what the default
    // handlers return.
    int ShowMessage(Shell::TMessageKind kind, const std::string& text, const std::string&) override {
        Shown += (kind == Shell::MESSAGE_ERROR ? "E:" : "W:") + text + ";";
        return 1;
    }
    // Returning the caller's default lets tests see that the default was passed through.
    bool AskYesNo(const std::string&, const std::string&, bool yesIsDefault) override { return yesIsDefault; }
    void ProcessMessages() override { ++Pumped; }
    std::string Shown;
    int Pumped = 0;
};

TEST(Processes, ExitCodesAndFailures) {
    // A normal exit returns its status, and death by SIGTERM returns 128 plus the signal number
    // 15.
    EXPECT_EQ(RunProcess({"/bin/sh", "-c", "exit 7"}, true, false), 7);
    EXPECT_EQ(RunProcess({"/bin/sh", "-c", "kill -TERM $$"}, true, false), 128 + 15);
    // With the second argument false the process is not waited on, and 259 comes back instead of
    // an exit status.
    EXPECT_EQ(RunProcess({"/bin/true"}, false, false), 259);
    // A missing program, an empty program name and an empty argument vector each return -1.
    EXPECT_EQ(RunProcess({"/no/such/program"}, true, false), -1);
    EXPECT_EQ(RunProcess({""}, true, false), -1);
    EXPECT_EQ(RunProcess({}, true, false), -1);
    // The argument vector goes to the program as it is: no shell sees it.
    TTempFolder folder;
    std::string out = folder.Path("out");
    // For sh -c, "$0" takes the first extra argument, here the output path, and "$@" takes the
    // rest unexpanded.
    EXPECT_EQ(RunProcess({"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(x)", ";"}, true, false), 0);
    EXPECT_EQ(TTempFolder::Read(out), "a b|$(x)|;|");
}

TEST(Processes, WaitingWithPumpingLetsTheWindowLayerWork) {
    // The program ends only once the window layer has worked while it waited
    // (or gives up after ten seconds with exit code 3).
    struct TMarkingHooks : TCountingHooks {
        // Each pump also creates the mark file, which is the only thing that lets the child's loop
        // exit with 2.
        void ProcessMessages() override {
            TCountingHooks::ProcessMessages();
            std::ofstream(Mark) << "pumped";
        }
        std::string Mark;
    } hooks;
    TTempFolder folder;
    hooks.Mark = folder.Path("pumped");
    // The previous hooks are saved so they can be restored, since these hooks are a local object
    // that must not stay registered.
    Shell::TShellHooks* previous = Shell::SetShellHooks(&hooks);
    // The child checks for the mark every 0.05 s and gives up with exit code 3 after 200 tries.
    EXPECT_EQ(RunProcess({"/bin/sh", "-c", "i=0; while [ ! -e \"$0\" ]; do i=$((i+1)); [ $i -gt 200 ] && exit 3; "
                                           "sleep 0.05; done; exit 2",
                          hooks.Mark},
                         true, true),
              2);
    Shell::SetShellHooks(previous);
    // At least two pumps are expected: one while waiting and one after the child ends.
    EXPECT_GE(hooks.Pumped, 2) << "while it waited, and once it ended";
}

TEST(ShellHooks, DefaultsPrintAndAnswerNo) {
    // With no hooks registered, messages are printed to standard error as "Kind: Caption: text",
    // and questions are answered No even when Yes is the default.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowErrorMessage("text", "Caption"), 1);
    EXPECT_EQ(ShowWarningMessage("careful", "Caption"), 1);
    EXPECT_FALSE(AskYesNo("Overwrite?", "Export", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Caption: text\nWarning: Caption: careful\nQuestion: Export: Overwrite? -> No\n");
    Mishlog::TProgramInfo info = GetProgramInfo();
    EXPECT_EQ(info.GetCompanyName().GetValue(), "Dravono");
    EXPECT_EQ(info.GetProgramName().GetValue(), "foundation_tests");
    EXPECT_TRUE(std::regex_match(info.GetBuildDate().GetValue(), std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")));
    EXPECT_TRUE(info.GetReportURL().GetValue().rfind("https://", 0) == 0);
    EXPECT_TRUE(info.GetLanguage().IsEmpty());
}

TEST(ShellHooks, RegisteredHooksReceiveTheCalls) {
    TCountingHooks hooks;
    Shell::TShellHooks* previous = Shell::SetShellHooks(&hooks);
    ShowErrorMessage("e", "c");
    ShowWarningMessage("w", "c");
    // ShowErrorBox arrives at the hooks as an error-kind message, which the recorded "E:b;" shows.
    ShowErrorBox("b", "c");
    EXPECT_TRUE(AskYesNo("q", "c", true));
    EXPECT_FALSE(AskYesNo("q", "c", false));
    Shell::SetShellHooks(previous);
    EXPECT_EQ(hooks.Shown, "E:e;W:w;E:b;");
}

// ---- The fatal path end to end ------------------------------------------

TEST_F(CrashReport, FailedInvariantLeavesAMessageFileAndExitCodeThree) {
    // The child forked here shares this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    auto fail = [] {
        TRACK("CrashReportTest::Caller");
        // The child must exit with code 3 and print the failed condition. The backslash path is
        // reduced to "Caller.cpp" in the message.
        InvariantTest("x!=NULL", "The value is missing.", "TCaller::Run", "src\\dir\\Caller.cpp", 77);
    };
    EXPECT_EXIT(fail(), testing::ExitedWithCode(3), "Invariant test failed: x!=NULL");
    Mishlog::TParams read = Mishlog::LoadParams();
    EXPECT_EQ(read.GetMessage().GetValue(), "Invariant test failed: x!=NULL\r\n"
                                            "The value is missing.\r\n"
                                            "Function=TCaller::Run in file Caller.cpp at line 77\r\n");
    std::string trace = read.GetTrace().GetValue();
    EXPECT_NE(trace.find("CrashReportTest::Caller("), std::string::npos);
    // InvariantTest appears in the trace indented two spaces, beneath the caller's tracked entry.
    EXPECT_NE(trace.find("  InvariantTest("), std::string::npos);
    // The program name defaults to the file name of the program path set in SetUp.
    EXPECT_EQ(read.GetProgramName().GetValue(), "DravonoDataReader");
}

} // namespace
