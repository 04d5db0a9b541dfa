// study-export --ddi run as a command: the document it writes, what it
// replaces and how it refuses.

#include "DdiFixture.h"

#include "studywriter/Fixtures.h"

#include <filesystem>

namespace {

struct TRun {
    int ExitCode = -1;
    std::string Err;
};

TRun RunExport(const TTempFolder& folder, const std::string& arguments) {
    const std::string errPath = folder.Path("stderr.txt");
    const std::string command = DdiTest::Quote(std::string(DRAVONO_BIN_DIR) + "/study-export") + " " + arguments +
                                " >/dev/null 2>" + DdiTest::Quote(errPath);
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TTempFolder::Read(errPath)};
}

} // namespace

class DdiCommandTest : public DdiTestBase {
protected:
    void SetUp() override { StudyWriter::Write(StudyWriter::SmallStudy(), MPath); }

    std::string Output = MFolder.Path("out.xml");
};

// The command writes what the reader's export writes, the program's name and
// version included.
TEST_F(DdiCommandTest, WritesTheStudysDocument) {
    const TRun run = RunExport(MFolder, "--ddi " + DdiTest::Quote(Output) + " " + DdiTest::Quote(MPath));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string text = TTempFolder::Read(Output);
    EXPECT_NE(text.find("<software version=\"3.5 Beta 6\""), std::string::npos) << text;
    EXPECT_NE(text.find(">Dravono Rivaravi</software>"), std::string::npos);
    SKIP_WITHOUT_SCHEMA();
    EXPECT_EQ(DdiTest::SchemaErrors(MFolder, Output), "");
}

TEST_F(DdiCommandTest, RefusalsExitWithTheirCodeAndMessage) {
    struct TCase {
        std::string Arguments;
        int ExitCode;
        std::string Message;
    };
    const std::string existing = MFolder.Write("existing.xml", "keep");
    const std::string study = DdiTest::Quote(MPath);
    const TCase cases[] = {
        {"--ddi " + DdiTest::Quote(Output), 1, "usage: study-export"},
        {"--ddi " + DdiTest::Quote(Output) + " " + study + " extra", 1, "usage: study-export"},
        {"--ddi " + DdiTest::Quote(Output) + " " + DdiTest::Quote(MFolder.Path("none.Dravono")), 2,
         "study-export: Cannot find the file \"" + MFolder.Path("none.Dravono") + "\"."},
        {"--ddi " + DdiTest::Quote(Output) + " " + DdiTest::Quote(existing), 2, "is not a Dravono study."},
        {"--ddi " + DdiTest::Quote(existing) + " " + DdiTest::Quote(MFolder.Path("none.Dravono")), 2,
         "study-export: Cannot find the file \"" + MFolder.Path("none.Dravono") + "\"."},
        {"--ddi " + DdiTest::Quote(MFolder.Path("missing/out.xml")) + " " + study, 2,
         "study-export: Unable to write into the folder \"" + MFolder.Path("missing") + "\"."},
    };
    for (const TCase& c : cases) {
        const TRun run = RunExport(MFolder, c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments << "\n" << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(Output)) << c.Arguments;
    }
    EXPECT_EQ(TTempFolder::Read(existing), "keep");
}

// An existing output is replaced, as the reader's command replaces it once the
// user agrees and as the dataset and Dublin Core exports do: by a complete
// document only (a refusal leaves it as it was, see above).
TEST_F(DdiCommandTest, AnExistingOutputIsReplacedByTheDocument) {
    const std::string existing = MFolder.Write("existing.xml", "keep");
    const TRun run = RunExport(MFolder, "--ddi " + DdiTest::Quote(existing) + " " + DdiTest::Quote(MPath));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::string text = TTempFolder::Read(existing);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("<codeBook"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(MFolder.Path("")))
        EXPECT_EQ(entry.path().filename().string().find(".export-"), std::string::npos) << entry.path();
}
