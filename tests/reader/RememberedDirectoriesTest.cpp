/*
 * Tests three things in the reader: the folder each file dialog opens in, which export file type
 * the settings remember, and where temporary files go. Each test runs under ReaderTest, whose
 * settings live in a fresh temporary folder, so no folder or file type is remembered when a test
 * begins.
 */
#include "ReaderFixture.h"

#include "foundation/Process.h"
#include "platform/settings/Registry.h"
#include "reader/GlobalsModule.h"
#include "reader/RememberedDirectories.h"

#include <filesystem>
#include <optional>

namespace {

// Each dialog purpose stores its folder under this key, in a value of its own ("Dravono" for
// opening, "Export" for exporting).
const std::string LastDirKey = std::string(Reader::TGlobalsModule::SettingsKey) + "Last Dir";

class RememberedDirectoriesTest : public ReaderTest {
protected:
    // Returns the folder stored for one purpose's value name, or nothing when that value is
    // missing.
    std::optional<std::string> Value(const std::string& name) {
        Settings::TRegistry registry;
        registry.OpenKey(LastDirKey, true);
        return registry.ReadString(name);
    }
};

// With nothing remembered, the program's folder is used, which the fixture points at the build's
// binary folder.
TEST_F(RememberedDirectoriesTest, DialogsOpenWhereTheUserLastConfirmedOrInTheProgramsFolder) {
    const std::string programFolder = GetProgramDirectory().GetFullName();
    Reader::TFileDialogSettings dialog;
    Reader::LoadInitialDirDialog(dialog, Reader::OpenPurpose);
    EXPECT_EQ(dialog.InitialDirectory, programFolder);

    std::filesystem::create_directory(MFolder.Path("studies"));
    // Saving a chosen file remembers the folder that holds it: "studies/a.Dravono" is stored as
    // "studies".
    Reader::SaveInitialDirDialog(Reader::OpenPurpose, FileUtils::TFileName(MFolder.Path("studies/a.Dravono")));
    EXPECT_EQ(Value("Dravono"), MFolder.Path("studies"));
    Reader::LoadInitialDirDialog(dialog, Reader::OpenPurpose);
    EXPECT_EQ(dialog.InitialDirectory, MFolder.Path("studies"));
    Reader::LoadInitialDirDialog(dialog, Reader::ExportPurpose); // each purpose has its own
    EXPECT_EQ(dialog.InitialDirectory, programFolder);

    // A remembered folder that no longer exists is not offered; the program's folder is used
    // again.
    std::filesystem::remove(MFolder.Path("studies"));
    Reader::LoadInitialDirDialog(dialog, Reader::OpenPurpose);
    EXPECT_EQ(dialog.InitialDirectory, programFolder);
}

TEST_F(RememberedDirectoriesTest, ExportTypesByFilterIndexAndTheRememberedTag) {
    // With no export remembered, the filter index starts at 1.
    EXPECT_EQ(Reader::GetLastUsedExportFileTypeIndex(), 1);
    struct {
        std::string Tag;
        int Index;
    } tags[] = {{"dta7", 6}, {"dta8", 5}, {"txt", 12}, {"por", 2}, {"DTA8", 1}, {"sav", 1}, {"", 1}, {"xyz", 1}};
    for (const auto& t : tags) {
        Reader::SaveInitialDirDialog(t.Tag, Reader::ExportPurpose, FileUtils::TFileName(MFolder.Path("out.x")));
        EXPECT_EQ(Reader::GetLastUsedFileType("Export"), t.Tag);
        EXPECT_EQ(Reader::GetLastUsedExportFileTypeIndex(), t.Index) << t.Tag;
    }
    EXPECT_EQ(Value("Export"), std::filesystem::path(MFolder.Path("out.x")).parent_path().string());

    // Indices 5 and 6 both map to "dta", and GetExportTag(6) gives "dta7", so the tag is what
    // tells the two apart.
    const char* extensions[] = {"", "sav", "por", "sps", "sas", "dta", "dta", "sta", "kvf", "dbf", "dif", "dat", "txt", ""};
    for (int index = 0; index <= 13; ++index)
        EXPECT_EQ(Reader::GetExportExtension(index), extensions[index]) << index;
    EXPECT_EQ(Reader::GetExportTag(6), "dta7");
    EXPECT_EQ(Reader::GetExportTag(13), "");
}

TEST_F(RememberedDirectoriesTest, TemporaryFolderFromTmpThenTempThenTmpdirThenSlashTmpNeverTheCurrentFolder) {
    const std::string current = std::filesystem::current_path().string();
    // Null: the variable is unset.
    const struct {
        const char* Tmp;
        const char* Temp;
        const char* Tmpdir;
        std::string Expected;
    } cases[] = {
        {"/tmp/a", "/tmp/b", "/tmp/c", "/tmp/a/"},
        {nullptr, "/tmp/b", "/tmp/c", "/tmp/b/"},
        {nullptr, nullptr, "/tmp/c", "/tmp/c/"},
        {nullptr, nullptr, "/var/tmp/", "/var/tmp/"},
        {nullptr, nullptr, nullptr, "/tmp/"},
        {nullptr, "relative", nullptr, current + "/relative/"},
        {"/tmp/x/../a", nullptr, nullptr, "/tmp/a/"},
        // An empty value or one a file name cannot hold counts as unset.
        {"", "/tmp/bad*name", "/tmp/c", "/tmp/c/"},
        {"", "", "", "/tmp/"},
        {"/tmp/bad*name", nullptr, nullptr, "/tmp/"},
    };
    // The test's end puts the three variables back as they were.
    for (const char* name : {"TMP", "TEMP", "TMPDIR"})
        SetEnvironment(name, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Every case sets or unsets all three variables, so nothing is carried over from the case
        // before.
        for (auto [name, value] : {std::pair{"TMP", c.Tmp}, {"TEMP", c.Temp}, {"TMPDIR", c.Tmpdir}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        const FileUtils::TFileName temp = Reader::GetTempDirectory();
        // The result always ends with a slash; a relative value is resolved against the current
        // folder, and ".." is collapsed: "/tmp/x/../a" gives "/tmp/a/".
        EXPECT_EQ(temp.GetFullName(), c.Expected);
        // The result names a folder only, so its file-name part is empty.
        EXPECT_TRUE(temp.GetName().empty());
    }
}

} // namespace
