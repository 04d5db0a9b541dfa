/*
 * Tests the reader's identity: its name, version and build date, and the program information
 * handed to crash reports. It also tests how the command line decides whether to show the splash
 * screen and which files to open. TArguments sets the arguments that Identity reads for the life
 * of one scope and clears them afterwards, so a later scope starts with none.
 */
#include "reader/Identity.h"

#include "foundation/ProgramInfo.h"
#include "foundation/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include <unistd.h>

using namespace Reader;

namespace {

std::vector<std::string> Names(const std::set<FileUtils::TFileName>& files) {
    std::vector<std::string> names;
    for (const FileUtils::TFileName& file : files)
        names.push_back(file.GetFullName());
    return names;
}

// Sets the arguments for one test and clears them afterwards.
class TArguments {
public:
    explicit TArguments(const std::vector<std::string>& arguments) { Identity::SetArguments(arguments); }
    ~TArguments() { Identity::SetArguments({}); }
};

} // namespace

TEST(IdentityTest, NameVersionAndBuildDate) {
    EXPECT_EQ(Identity::GetAppName(), "Dravono Rivaravi");
    EXPECT_EQ(Identity::GetAppVersion(), "3.5 Beta 6");
    EXPECT_EQ(Identity::GetAppNameAndVersion(), "Dravono Rivaravi v3.5 Beta 6");
    EXPECT_TRUE(std::regex_match(Identity::GetBuildDate(), std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]")))
        << Identity::GetBuildDate();

    // The compile date has the __DATE__ layout of month name, space-padded day and year, so "Sep
    // 1 2005" becomes 2005-09-01.
    EXPECT_EQ(Identity::BuildDateFromCompileDate("Sep  1 2005"), "2005-09-01");
    EXPECT_EQ(Identity::BuildDateFromCompileDate("Dec 31 1999"), "1999-12-31");
    EXPECT_EQ(Identity::BuildDateFromCompileDate("Jan 10 2024"), "2024-01-10");
    // Month names are matched case-sensitively, and an unknown name gives month 00 rather than an
    // error.
    EXPECT_EQ(Identity::BuildDateFromCompileDate("sep  1 2005"), "2005-00-01");
}

TEST(IdentityTest, ProgramInfoOfCrashReports) {
    Mishlog::TProgramInfo info = Identity::GetProgramInfo();
    EXPECT_EQ(info.GetCompanyName().GetValue(), "Dravono");
    EXPECT_EQ(info.GetProgramName().GetValue(), "Dravono Rivaravi v3.5 Beta 6");
    EXPECT_EQ(info.GetBuildDate().GetValue(), Identity::GetBuildDate());
    EXPECT_EQ(info.GetEmail().GetValue(), Identity::GetSupportAddress());
    EXPECT_EQ(info.GetReportURL().GetValue(), Identity::GetReportAddress());
    EXPECT_NE(Identity::GetReportAddress().find("/BugReporting/SendEMail.cfm"), std::string::npos);
    // No language is set, so the field stays empty.
    EXPECT_TRUE(info.GetLanguage().GetValue().empty());
}

TEST(IdentityTest, OnlyTheWholeSlashNSInAnyCaseSuppressesTheSplash) {
    // Only a whole argument equal to /NS, in any letter case, turns the splash off, and it may
    // follow other arguments such as a file name.
    for (const char* argument : {"/NS", "/ns", "/nS"}) {
        TArguments arguments({"a.Dravono", argument});
        EXPECT_FALSE(Identity::ShowSplash()) << argument;
    }
    // A different prefix, extra or missing letters, a doubled slash or an empty argument all leave
    // the splash on.
    for (const char* argument : {"-NS", "NS", "/NSX", "/N", "//NS", ""}) {
        TArguments arguments({argument});
        EXPECT_TRUE(Identity::ShowSplash()) << argument;
    }
    TArguments none({});
    EXPECT_TRUE(Identity::ShowSplash());
}

TEST(IdentityTest, CommandLineFilesTakeTheLetterCaseOnDiskAndSkipWhatNamesNothing) {
    TTempFolder folder;
    std::filesystem::create_directories(folder.Path("Data Folder"));
    folder.Write("Data Folder/Survey 2004.Dravono", "x");
    folder.Write("Data Folder/alpha.Dravono", "x");
    std::string base = folder.Path("");
    // Path("") ends with a separator; dropping it gives a base that joins cleanly with "/".
    base.pop_back();

    TArguments arguments({
        base + "/data folder/SURVEY 2004.dravono", // other case
        base + "/Data Folder/Survey 2004.Dravono", // the same file again
        base + "/Data Folder/missing.Dravono",     // names nothing
        base + "/Data Folder/ALPHA.DRAVONO",       // sorts first
        base + "/data FOLDER",                     // a folder counts
        "/NS",
        "",
        base + "/" + std::string(5000, 'a'),  // longer than a path may be
        base + "/Data Folder/../Data Folder/./alpha.Dravono",
    });
    // The result is a set, so the repeated file appears once. Each name takes the letter case
    // stored on disk, and the ../ and ./ path resolves to alpha. The missing file, the empty and
    // overlong arguments and /NS are all dropped.
    EXPECT_EQ(Names(Identity::GetCommandLineFiles()),
              (std::vector<std::string>{base + "/Data Folder", base + "/Data Folder/alpha.Dravono",
                                        base + "/Data Folder/Survey 2004.Dravono"}));
}

TEST(IdentityTest, CommandLineFilesRelativeToTheCurrentFolderAndWithWildcards) {
    TTempFolder folder;
    folder.Write("Survey.Dravono", "x");
    std::string base = folder.Path("");
    base.pop_back();
    std::filesystem::path previous = std::filesystem::current_path();
    // Relative names resolve against the current folder, so the test moves into the temporary
    // folder and returns to the previous one at the end.
    std::filesystem::current_path(base);
    {
        TArguments arguments({"survey.dravono"});
        EXPECT_EQ(Names(Identity::GetCommandLineFiles()), std::vector<std::string>{base + "/Survey.Dravono"});
    }
    {
        // ? and * match within the name regardless of letter case, and a pattern that matches no
        // file yields nothing.
        TArguments arguments({"S?rv*.DRAVONO"});
        EXPECT_EQ(Names(Identity::GetCommandLineFiles()), std::vector<std::string>{base + "/Survey.Dravono"});
    }
    {
        TArguments arguments({"*.sav"});
        EXPECT_TRUE(Identity::GetCommandLineFiles().empty());
    }
    std::filesystem::current_path(previous);
}
