/*
 * Tests how the reporter picks its language file and reads texts from it. The file name is the
 * program name plus the language code plus ".btx", in the program's folder. When that file is
 * missing or damaged, English is used, and when English is damaged too, the built-in texts answer.
 * A missing or wrong-version English file ends the process with exit code 3, and a code holding
 * path parts throws. ExpandLineBreaks and ReplaceFirst are checked on their own.
 */
#include "LanguageFileFixture.h"
#include "foundation/FileName.h"
#include "foundation/Process.h"
#include "reporter/LanguageFile.h"
#include "reporter/Texts.h"

#include <gtest/gtest.h>

using namespace Mishlog;

namespace {

// A program folder of its own, holding language files the test writes.
class LanguageFiles : public testing::Test {
protected:
    // Points the program path into the temporary folder, so language files are looked up there.
    void SetUp() override { Shell::SetProgramPath(MFolder.Path("Mishlog")); }
    void TearDown() override {
        Shell::SetProgramPath("");
        // LanguageTexts is shared by all tests; closing it keeps one test's loaded file from
        // answering in the next.
        LanguageTexts.Close();
    }
    void Write(const std::string& language, const std::string& bytes) {
        MFolder.Write("Mishlog" + language + ".btx", bytes);
    }
    TTempFolder MFolder;
};

TEST_F(LanguageFiles, TheMessagesLanguageComesFirstThenEnglish) {
    Write("eng", LanguageFileBytes({{"english%n"}}));
    Write("deu", LanguageFileBytes({{"deutsch"}}));
    LoadLanguageFile("deu");
    EXPECT_EQ(GetLanguageString(0), "deutsch");
    LoadLanguageFile("fra");
    // There is no file for this code, so English answers, with its %n turned into CR LF.
    EXPECT_EQ(GetLanguageString(0), "english\r\n");
    // An empty language names the file "Mishlog.btx".
    LoadLanguageFile("");
    EXPECT_EQ(GetLanguageString(0), "english\r\n");
    Write("", LanguageFileBytes({{"plain"}}));
    LoadLanguageFile("");
    EXPECT_EQ(GetLanguageString(0), "plain");
}

TEST_F(LanguageFiles, ADamagedFileGivesWayToEnglishAndThenToTheBuiltInTexts) {
    // 47 bytes is the 46-byte header plus one byte of the first offset, so the file ends inside
    // the offset table.
    std::string damaged = LanguageFileBytes({{"x"}}).substr(0, 47);
    Write("deu", damaged);
    Write("eng", LanguageFileBytes({{"english"}}));
    LoadLanguageFile("deu");
    EXPECT_EQ(GetLanguageString(0), "english");
    Write("eng", damaged);
    LoadLanguageFile("deu");
    // Both files are damaged, so the built-in texts answer; index 12 lies outside them.
    EXPECT_EQ(GetLanguageString(1), "&Report");
    EXPECT_EQ(GetLanguageString(12), "**ERROR**");
}

TEST_F(LanguageFiles, ALanguageCodeNamesAFileOfThisFolderOnly) {
    Write("eng", LanguageFileBytes({{"english"}}));
    EXPECT_THROW(LoadLanguageFile("/../../etc/x"), FileUtils::EInvalidFileName);
    // Both slash and backslash separators are refused.
    EXPECT_THROW(LoadLanguageFile("..\\x"), FileUtils::EInvalidFileName);
}

TEST_F(LanguageFiles, TheShippedEnglishFileHasAllTwelveTexts) {
    std::string shipped = TTempFolder::Read(std::string(DRAVONO_BIN_DIR) + "/Mishlogeng.btx");
    Write("eng", shipped);
    LoadLanguageFile("");
    EXPECT_EQ(GetLanguageString(0), "Internal program error!");
    EXPECT_EQ(GetLanguageString(4), "Error information:");
    // Indexes 0 to 11 all resolve to a real text.
    for (int index = 0; index < 12; ++index)
        EXPECT_NE(GetLanguageString(index), "**ERROR**") << index;
}

using LanguageFilesDeathTest = LanguageFiles;

TEST_F(LanguageFilesDeathTest, MissingAndWrongFilesEndTheReporter) {
    // The child forked here shares this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string english = MFolder.Path("Mishlogeng.btx");
    // Neither the requested file nor the English one exists yet, and the message names the English
    // path.
    EXPECT_EXIT(LoadLanguageFile("deu"), testing::ExitedWithCode(3),
                "Internal program error in Mishlog.exe!.*Could not find the language file \"" + english + "\"\\.");
    Write("eng", LanguageFileBytes({{"a"}}, 2));
    // The English file is now present, but it has version 2.
    EXPECT_EXIT(LoadLanguageFile("deu"), testing::ExitedWithCode(3), "Language file is of wrong version\\.");
}

TEST(LanguageStrings, LineBreaksExpandInOnePassFromTheLeft) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},           {"%", "%"},           {"%n", "\r\n"},         {"a%nb", "a\r\nb"},
        {"%%n", "%\r\n"},   {"%n%n", "\r\n\r\n"}, {"%nn", "\r\nn"},       {"100%", "100%"},
        {"%N", "%N"},       {"x%n", "x\r\n"},
    };
    // A %n is a line break only where the left-to-right scan meets it. In "%%n" the first % is
    // kept as text and the following pair expands, while a lone or trailing % and "%N" stay
    // unchanged.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandLineBreaks(text), expected) << text;
}

TEST(LanguageStrings, ReplaceFirstReplacesOneOccurrence) {
    EXPECT_EQ(ReplaceFirst("a %s b %s", "%s", "X"), "a X b %s");
    EXPECT_EQ(ReplaceFirst("none", "%s", "X"), "none");
    // An empty pattern matches at the start, so the replacement is put in front.
    EXPECT_EQ(ReplaceFirst("text", "", "X"), "Xtext");
    // A program name holding "%s": the second substitution takes that one.
    EXPECT_EQ(ReplaceFirst(ReplaceFirst("in %s to %s", "%s", "P%s"), "%s", "C"), "in PC to %s");
}

} // namespace
