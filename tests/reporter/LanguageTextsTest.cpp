/*
 * Tests the language compiler, the TEXTS table that reads its output, and the stdio file layer
 * beneath it. The compiler turns a text source of [entry] sections into the binary layout, or
 * exits with 1 and writes nothing. TEXTS::Get takes a string index and an entry index, where -1
 * means the current entry, which is entry 0 right after loading. Only entry 0 and the current
 * entry stay in memory, and the file is reopened for each read. PFILE keeps the name it was opened
 * with so it can reopen later, and an open BINFILE appears in OpenFileList.
 */
#include "LanguageFileFixture.h"
#include "reporter/PFile.h"
#include "reporter/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace Mishlog;

namespace {

// ---- The compiler ---------------------------------------------------------

TEST(LanguageCompiler, WritesTheBinaryLayoutByteForByte) {
    TTempFolder folder;
    // The source has a comment, blank lines, two entries and an empty string; spaces around a text
    // are dropped and inner ones kept.
    std::string source = folder.Write("t.txt", "# comment\n\n[entry]\n0 = a\n1 =\n[entry]\n 0 =  b c \n");
    ASSERT_EQ(RunLanguageCompiler(source, folder.Path("t.btx")), 0);
    // Zero word, version 3, 40 zero bytes and an entry count of 2: the same header
    // LanguageFileBytes writes.
    std::string expected("\x00\x00\x03\x00", 4);
    expected.append(40, '\0');
    expected += std::string("\x02\x00", 2);
    // 54 is the 46-byte header plus two 4-byte offsets; entry 1 follows at 54 + 2 for the count +
    // 2 for "a" and its NUL + 1 for the empty string's NUL = 59.
    expected += std::string("\x36\x00\x00\x00", 4); // entry 0 at 54
    expected += std::string("\x3b\x00\x00\x00", 4); // entry 1 at 59
    expected += std::string("\x02\x00" "a\0\0", 5);
    expected += std::string("\x01\x00" "b c\0", 6);
    EXPECT_EQ(TTempFolder::Read(folder.Path("t.btx")), expected);
}

TEST(LanguageCompiler, TheShippedFileIsTheSameOnEveryBuild) {
    TTempFolder folder;
    std::string source = std::string(DRAVONO_SOURCE_DIR) + "/resources/reporter/Mishlogeng.txt";
    // The third argument asks for a header file as well; the binary must be the same with or
    // without it.
    ASSERT_EQ(RunLanguageCompiler(source, folder.Path("a.btx"), folder.Path("a.h")), 0);
    ASSERT_EQ(RunLanguageCompiler(source, folder.Path("b.btx")), 0);
    std::string built = TTempFolder::Read(std::string(DRAVONO_BIN_DIR) + "/Mishlogeng.btx");
    EXPECT_FALSE(built.empty());
    EXPECT_EQ(TTempFolder::Read(folder.Path("a.btx")), built);
    EXPECT_EQ(TTempFolder::Read(folder.Path("b.btx")), built);
}

TEST(LanguageCompiler, RefusesBadSourcesAndWritesNothing) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"text before an entry", "0 = a\n"},
        {"gap in the indexes", "[entry]\n0 = a\n2 = b\n"},
        {"index not a number", "[entry]\nx = a\n"},
        {"no entry at all", "# only a comment\n"},
        {"line without =", "[entry]\nhello\n"},
        {"invalid UTF-8", "[entry]\n0 = \xC3\n"},
        {"NUL byte", std::string("[entry]\n0 = a\0b\n", 15)},
    };
    for (const auto& [what, text] : cases) {
        TTempFolder folder;
        std::string source = folder.Write("t.txt", text);
        EXPECT_EQ(RunLanguageCompiler(source, folder.Path("t.btx")), 1) << what;
        // The output path must read as empty: no partial file is left behind.
        EXPECT_TRUE(TTempFolder::Read(folder.Path("t.btx")).empty()) << what;
    }
}

// ---- The text table -------------------------------------------------------

class TextTable : public testing::Test {
protected:
    std::string WriteFile(const std::string& bytes) { return MFolder.Write("texts.btx", bytes); }
    TTempFolder MFolder;
    TEXTS MTexts;
};

TEST_F(TextTable, ReadsEntryZeroAndAnswersErrorOutsideIt) {
    // A text of 12000 characters must come back whole.
    std::string longText(12000, 'x');
    MTexts.Load(WriteFile(LanguageFileBytes({{"zero", "", longText}})));
    // ErrorFlag 0 means the load succeeded.
    EXPECT_EQ(MTexts.ErrorFlag, 0);
    EXPECT_EQ(MTexts.Version(), 3);
    EXPECT_STREQ(MTexts.Get(0, -1), "zero");
    EXPECT_STREQ(MTexts.Get(1, -1), "");
    EXPECT_EQ(MTexts.Get(2, -1), longText);
    EXPECT_STREQ(MTexts.Get(3, -1), "**ERROR**");
    EXPECT_STREQ(MTexts.Get(-1, -1), "**ERROR**");
    EXPECT_STREQ(MTexts.Get(0, 5), "**ERROR**"); // no such entry
    // TEXTS keeps no file open between calls.
    EXPECT_TRUE(OpenFileList.empty());           // closed between calls
}

TEST_F(TextTable, KeepsEntryZeroAndTheCurrentEntryOnly) {
    std::string path = WriteFile(LanguageFileBytes({{"e0"}, {"e1"}, {"e2"}, {"e3"}}));
    MTexts.Load(path);
    EXPECT_STREQ(MTexts.Get(0, 2), "e2");
    EXPECT_STREQ(MTexts.Get(0, 0), "e0"); // entry 0 leaves entry 2 current
    EXPECT_STREQ(MTexts.Get(0, -1), "e2");
    EXPECT_STREQ(MTexts.Get(0, 3), "e3"); // frees entry 2
    // With the file gone, only entries held in memory can still be answered.
    std::remove(path.c_str());
    EXPECT_STREQ(MTexts.Get(0, -1), "e3");
    EXPECT_STREQ(MTexts.Get(0, 0), "e0");
    EXPECT_STREQ(MTexts.Get(0, 2), "**ERROR**"); // must be read again, and the file is gone
}

TEST_F(TextTable, AnEntryWithoutStringsGivesErrorForEveryColumn) {
    // A single entry with a string count of 0 still loads without error.
    MTexts.Load(WriteFile(LanguageFileBytes({{}})));
    EXPECT_EQ(MTexts.ErrorFlag, 0);
    EXPECT_STREQ(MTexts.Get(0, -1), "**ERROR**");
}

TEST_F(TextTable, AMissingFileSetsTheFlagAndLeavesTheVersionUnread) {
    MTexts.Load(MFolder.Path("missing.btx"));
    EXPECT_EQ(MTexts.ErrorFlag, 1);
    // IsDamaged stays false because the file is missing rather than malformed, and the version
    // stays 0 because nothing was read.
    EXPECT_FALSE(MTexts.IsDamaged());
    EXPECT_EQ(MTexts.Version(), 0);
    EXPECT_STREQ(MTexts.Get(0, -1), "**ERROR**");
}

TEST_F(TextTable, RefusesFilesWhoseStructureDoesNotFit) {
    // good is 56 bytes: the count at 44, one offset at 46 pointing to 50, the string count at 50,
    // then "a" and "b", each with its NUL.
    std::string good = LanguageFileBytes({{"a", "b"}});
    std::string countZero = good;
    countZero[44] = 0;
    std::string offsetPastEnd = good;
    // 127 points past the 56-byte file; the 10 in the next case points inside the header.
    offsetPastEnd[46] = '\x7F';
    std::string offsetInHeader = good;
    offsetInHeader[46] = 10;
    std::string countTooLarge = good;
    // 64 entries would need a 256-byte offset table, more than the file holds.
    countTooLarge[44] = 0x40;
    std::string negativeStringCount = good;
    // Sets the high byte of the entry's 16-bit string count, so the count is negative when read as
    // signed.
    negativeStringCount[51] = '\xFF';
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"ends inside the header", good.substr(0, 20)},
        {"ends inside the offset table", good.substr(0, 48)},
        {"no entries", countZero},
        {"offset past the end", offsetPastEnd},
        {"offset inside the header", offsetInHeader},
        {"more entries than the file holds", countTooLarge},
        {"last text without its end", good.substr(0, good.size() - 1)},
        {"negative string count", negativeStringCount},
    };
    for (const auto& [what, bytes] : cases) {
        TEXTS texts;
        texts.Load(WriteFile(bytes));
        EXPECT_TRUE(texts.IsDamaged()) << what;
        EXPECT_EQ(texts.ErrorFlag, 1) << what;
        EXPECT_STREQ(texts.Get(0, -1), "**ERROR**") << what;
    }
}

TEST_F(TextTable, CloseKeepsVersionAndFlagAndALaterLoadStartsAfresh) {
    MTexts.Load(WriteFile(LanguageFileBytes({{"a"}}, 2)));
    // Close drops the texts but keeps the version that was read and the flag.
    MTexts.Close();
    EXPECT_EQ(MTexts.Version(), 2);
    EXPECT_STREQ(MTexts.Get(0, -1), "**ERROR**");
    // A second load reads the new file's version and texts from scratch.
    MTexts.Load(WriteFile(LanguageFileBytes({{"b"}})));
    EXPECT_EQ(MTexts.Version(), 3);
    EXPECT_STREQ(MTexts.Get(0, -1), "b");
}

// ---- The stdio file layer -------------------------------------------------

TEST(PFile, ReopeningInTheSameModeRewindsTheOpenStream) {
    TTempFolder folder;
    std::string path = folder.Write("f.bin", "abc");
    BINFILE file;
    ASSERT_EQ(file.Open(path.c_str(), PFILE::READ), 1);
    EXPECT_EQ(std::fgetc(file.Stream()), 'a');
    // With no name and the same mode, Open reuses the open stream and rewinds it, so the read
    // position is back at 0 after one character was read.
    ASSERT_EQ(file.Open(nullptr, PFILE::READ), 1);
    EXPECT_EQ(file.Tell(), 0);
    ASSERT_EQ(file.Open(path.c_str(), PFILE::READ), 1);
    // Opening again by name does not list the file a second time.
    EXPECT_EQ(std::count(OpenFileList.begin(), OpenFileList.end(), &file), 1);
    file.Close();
    EXPECT_TRUE(OpenFileList.empty());
    // A closed file is reopened by name when it is next used.
    EXPECT_EQ(file.Seek(2, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(file.Stream()), 'c');
}

TEST(PFile, UpdateModeCreatesAMissingFileAndReopeningNeverEmptiesAWrittenOne) {
    TTempFolder folder;
    std::string path = folder.Path("new.bin");
    PFILE file;
    // UPDATE mode creates the file when it is missing, as the empty read below shows.
    ASSERT_EQ(file.Open(path.c_str(), PFILE::UPDATE), 1);
    EXPECT_TRUE(OpenFileList.empty()); // not listed
    file.Close();
    EXPECT_EQ(TTempFolder::Read(path), "");
    // START_EMPTY empties the file at this open.
    ASSERT_EQ(file.Open(path.c_str(), PFILE::WRITE, PFILE::START_EMPTY), 1);
    std::fputs("kept", file.Stream());
    file.Close();
    // Tell reopens the closed file without emptying it, so the text written before survives.
    EXPECT_EQ(file.Tell(), 0);
    file.Close();
    EXPECT_EQ(TTempFolder::Read(path), "kept");
}

TEST(PFile, OpenWithoutAnyNameFails) {
    PFILE file;
    // No name has ever been given, so there is nothing to open or reopen: Open gives 0 and Seek
    // gives -1.
    EXPECT_EQ(file.Open(nullptr, PFILE::READ), 0);
    EXPECT_EQ(file.Open(nullptr, PFILE::WRITE), 0);
    EXPECT_EQ(file.Seek(0, SEEK_SET), -1);
}

} // namespace
