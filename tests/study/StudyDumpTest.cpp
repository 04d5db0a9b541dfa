// study-dump run as a command: what it prints and how it refuses.

#include "StudyFixture.h"

#include "studywriter/Fixtures.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

namespace {

struct TRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TRun RunDump(const TTempFolder& folder, const std::string& arguments) {
    TRun run;
    std::string errPath = folder.Path("stderr.txt");
    // A dump that waits for ever fails (exit code 124) instead of stopping the suite.
    std::string command = "timeout -k 1 20 " + Quote(std::string(DRAVONO_BIN_DIR) + "/study-dump") + " " + arguments +
                          " 2>" + Quote(errPath);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = TTempFolder::Read(errPath);
    return run;
}

bool ValidJson(const TTempFolder& folder, const std::string& text) {
    std::string path = folder.Write("out.json", text);
    return std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' " + Quote(path)).c_str()) == 0;
}

} // namespace

TEST_F(StudyTest, DumpPrintsHeaderDatasetsAndVariablesAsJson) {
    Write(StudyWriter::SmallStudy());
    TRun run = RunDump(MFolder, Quote(MPath));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    for (const char* expected :
         {"\"version\": 200401", "\"status\": 0", "\"datasetCount\": 2", "\"id\": 1", "\"name\": \"people\"",
          "\"caseCount\": 5", "\"variableCount\": 4", "\"name\": \"income\"", "\"kind\": \"numeric\"",
          "\"name\": \"households\""})
        EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << "\n" << run.Out;
    EXPECT_EQ(run.Out.find("\"documentation\""), std::string::npos);

    TRun docs = RunDump(MFolder, "--docs " + Quote(MPath));
    ASSERT_EQ(docs.ExitCode, 0) << docs.Err;
    EXPECT_TRUE(ValidJson(MFolder, docs.Out)) << docs.Out;
    EXPECT_NE(docs.Out.find("\"DocDesc\": \"<DocDesc>\\n  <Notes>\\n    Documentation of the survey\\n  </Notes>\\n</DocDesc>\""),
              std::string::npos)
        << docs.Out;
    EXPECT_NE(docs.Out.find("\"FileDesc\": "), std::string::npos);
}

TEST_F(StudyTest, DumpRefusesWithTheReadersMessageAndExitCodeTwo) {
    const struct {
        const char* What;
        std::function<void(StudyTest&)> Damage;
        std::string Message;
    } cases[] = {
        {"invalid status", [](StudyTest& t) { t.PatchHeader(9, 2, 1); },
         "The study \"%F\" has been corrupted and cannot be used.\n"},
        {"incompatible", [](StudyTest& t) { t.PatchHeader(0, 200400, 4); },
         "The study \"%F\" is not compatible with this version of the program.\nYou must upgrade to a newer version "
         "of the program to be able to use this study.\n"},
        {"not a study", [](StudyTest& t) { t.Patch(0, "X"); }, "The file \"%F\" is not a Dravono study.\n"},
        {"damaged index", [](StudyTest& t) { t.PatchHeader(16, 9, 2); },
         "Dataset indices are corrupted. Estimated block size is differnt from actual size.\n"},
    };
    for (const auto& c : cases) {
        Write(StudyWriter::SmallStudy());
        c.Damage(*this);
        TRun run = RunDump(MFolder, Quote(MPath));
        std::string expected = c.Message;
        if (std::size_t at = expected.find("%F"); at != std::string::npos)
            expected.replace(at, 2, MPath);
        EXPECT_EQ(run.ExitCode, 2) << c.What;
        EXPECT_EQ(run.Err, expected) << c.What;
        EXPECT_EQ(run.Out, "") << c.What;
    }
    // A FIFO and a folder in a study's place are no studies, and nothing waits for the FIFO's writer.
    std::filesystem::create_directories(MFolder.Path("pipe"));
    std::filesystem::create_directories(MFolder.Path("folder/x.Dravono"));
    const std::string fifo = MFolder.Path("pipe/x.Dravono");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, MFolder.Path("folder/x.Dravono")}) {
        TRun run = RunDump(MFolder, Quote(name));
        EXPECT_EQ(run.ExitCode, 2) << name;
        EXPECT_EQ(run.Err, "The file \"" + name + "\" is not a Dravono study.\n");
    }
    TRun missing = RunDump(MFolder, Quote(MFolder.Path("none.Dravono")));
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_EQ(missing.Err, "Cannot find the file \"" + MFolder.Path("none.Dravono") + "\".\n");
    EXPECT_EQ(RunDump(MFolder, "").ExitCode, 1);
    EXPECT_EQ(RunDump(MFolder, "--cases x " + Quote(MPath)).ExitCode, 1);
}
