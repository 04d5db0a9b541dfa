// study-copy and kvtstat-dump run as commands on a fixture study.
#include "foundation/TempFolder.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Writes the variable-kinds fixture with full documentation, copies it to a KVTstat file cut to
// seven cases, and has a separate Python JSON reader check what the dump prints.
TEST(CopyTools, StudyCopyKeepsAFileThatKvtstatDumpPrints) {
    TTempFolder folder;
    StudyWriter::TStudy fixture = StudyWriter::VariableKindsStudy();
    StudyWriter::AddFullDocumentation(fixture);
    StudyWriter::Write(fixture, folder.Path("survey.Dravono"));
    const std::string copy = folder.Path("copy.KVTstat");

    // With "--cases 7" the copy holds seven cases, so the check expects caseCount 7 and exactly
    // seven Region values, the sixth of them system-missing.
    const TCommandRun run = CopyAndDump(folder, folder.Path("survey.Dravono"), copy, {"--cases", "7"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The dump goes to a file because the Python check opens it by the path it gets as
    // sys.argv[1].
    const std::string json = folder.Write("dump.json", run.Out);
    // An independent JSON reader checks names, values with system-missing as
    // null, and that the documentation travelled.
    const std::string check =
        "import json,sys; d=json.load(open(sys.argv[1])); v={x['name']:x for x in d['variables']};"
        "assert d['caseCount']==7, d['caseCount'];"
        "assert v['Region']['cases']==[1,2,3,4,1,None,2], v['Region']['cases'];"
        "assert v['Income']['missing'][0]=={'kind':1,'value':-999}, v['Income']['missing'];"
        "assert v['Region']['weights']==['Weight'];"
        "assert 'Regional Living Conditions Survey 2004' in d['documentation']['StudyDesc']";
    // Exit code 0 means every assert in the script held; on failure the whole dump is printed.
    EXPECT_EQ(RunPythonCheck(check, json), 0) << run.Out;
}

// Exit code 1 is a wrong command line and 2 a refused input; the existing target holding "x" shows
// that no refusal writes into it or removes it.
TEST(CopyTools, RefusalsExitWithTheirCodes) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::SmallStudy(), folder.Path("small.Dravono"));
    const std::string existing = folder.Write("taken.KVTstat", "x");

    // Only the study and the dataset, with no target: a wrong command line, exit 1.
    EXPECT_EQ(RunTool(folder, "study-copy", {folder.Path("small.Dravono"), "1"}).ExitCode, 1);
    TCommandRun run = RunTool(folder, "study-copy", {folder.Path("small.Dravono"), "1", existing});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(TTempFolder::Read(existing), "x") << "an existing file is never overwritten";
    // A study path with '|' is refused even though a target is named, and the target still holds
    // "x" afterwards.
    run = RunTool(folder, "study-copy", {folder.Path("bad|name.Dravono"), "1", existing});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(TTempFolder::Read(existing), "x") << "a refused study name never removes the target";
    run = RunTool(folder, "study-copy", {folder.Path("small.Dravono"), "77", folder.Path("new.KVTstat")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("no dataset with ID 77"), std::string::npos) << run.Err;
    run = RunTool(folder, "study-copy", {folder.Path("missing.Dravono"), "1", folder.Path("new.KVTstat")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("Cannot find the file"), std::string::npos) << run.Err;

    // kvtstat-dump given a study file instead of a KVTstat dataset refuses it with 2 and says why
    // on standard error.
    run = RunTool(folder, "kvtstat-dump", {folder.Path("small.Dravono")});
    EXPECT_EQ(run.ExitCode, 2) << "a study file is no KVTstat dataset";
    EXPECT_FALSE(run.Err.empty());
}

// study-copy and study-export take a dataset by the ID study-dump prints,
// also one the file stores from 2^31 on, which reads as negative.
TEST(CopyTools, EveryPrintedDatasetIDIsTaken) {
    TTempFolder folder;
    StudyWriter::TStudy study = StudyWriter::SmallStudy();
    // 0xFFFFFFFF is 2^32 - 1; read as a signed 32-bit number it is 4294967295 - 4294967296 = -1,
    // which is how study-dump must print it.
    study.Datasets[1].ID = 0xFFFFFFFFu;
    StudyWriter::Write(study, folder.Path("ids.Dravono"));
    const TCommandRun dump = RunTool(folder, "study-dump", {folder.Path("ids.Dravono")});
    ASSERT_EQ(dump.ExitCode, 0) << dump.Err;
    EXPECT_NE(dump.Out.find("\"id\": -1,"), std::string::npos) << dump.Out.substr(0, 2000);

    TCommandRun run = RunTool(folder, "study-copy", {folder.Path("ids.Dravono"), "-1", folder.Path("copy.KVTstat")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    run = RunTool(folder, "kvtstat-dump", {folder.Path("copy.KVTstat")});
    EXPECT_NE(run.Out.find("\"caseCount\": 2"), std::string::npos) << run.Out.substr(0, 2000);
    run = RunTool(folder, "study-export", {"txt", folder.Path("ids.txt"), folder.Path("ids.Dravono"), "-1"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // 2147483648 is 2^31, one past the largest signed 32-bit value, so it is a wrong argument (1)
    // rather than an unknown ID; "x1" and the empty text are no numbers at all.
    for (const char* id : {"2147483648", "x1", ""})
        EXPECT_EQ(RunTool(folder, "study-copy", {folder.Path("ids.Dravono"), id, folder.Path("no.KVTstat")}).ExitCode,
                  1)
            << id;
}

// One rule for a DATASET argument in every tool that takes one: what is no
// dataset ID as study-dump prints it is a wrong argument (1), an ID the study
// lacks a refused input (2); neither writes anything.
TEST(CopyTools, ADatasetArgumentIsAnIDOrAWrongArgument) {
    TTempFolder folder;
    const std::string study = folder.Path("small.Dravono");
    StudyWriter::Write(StudyWriter::SmallStudy(), study);
    // Anything but a plain decimal in the signed 32-bit range, with at most a leading minus, is a
    // wrong argument (1), even with blanks or a plus sign; an in-range ID the study lacks is
    // refused (2).
    const struct {
        std::string Argument;
        int ExitCode;
        std::string Message;
    } cases[] = {
        {"abc", 1, "DATASET must be a dataset ID"},
        {"2147483648", 1, "DATASET must be a dataset ID"},
        {"-2147483649", 1, "DATASET must be a dataset ID"},
        {"1e3", 1, "DATASET must be a dataset ID"},
        {"", 1, "DATASET must be a dataset ID"},
        {" 5", 1, "DATASET must be a dataset ID"},
        {"5 ", 1, "DATASET must be a dataset ID"},
        {"5x", 1, "DATASET must be a dataset ID"},
        {"+5", 1, "DATASET must be a dataset ID"},
        {"-", 1, "DATASET must be a dataset ID"},
        {"77", 2, "The study has no dataset with ID 77."},
        {"-1", 2, "The study has no dataset with ID -1."},
        {"2147483647", 2, "The study has no dataset with ID 2147483647."},
        {"-2147483648", 2, "The study has no dataset with ID -2147483648."},
    };
    for (const auto& c : cases) {
        // The brackets make empty and blank-padded arguments visible in the trace.
        SCOPED_TRACE("[" + c.Argument + "]");
        const TCommandRun copy = RunTool(folder, "study-copy", {study, c.Argument, folder.Path("out.KVTstat")});
        EXPECT_EQ(copy.ExitCode, c.ExitCode);
        // The whole standard error is compared, so each tool must print its name prefix and
        // exactly one line.
        EXPECT_EQ(copy.Err, "study-copy: " + c.Message + "\n");
        const TCommandRun text = RunTool(folder, "study-export", {"txt", folder.Path("out"), study, c.Argument});
        EXPECT_EQ(text.ExitCode, c.ExitCode);
        EXPECT_EQ(text.Err, "study-export: " + c.Message + "\n");
        // Neither tool may leave a file behind, whichever of the two exit codes it gives.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out.KVTstat")));
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out.txt")));
    }
}

// study-dump holds a dump beyond 16 MiB in a file of the temporary folder
// (TMP before TMPDIR); a folder that takes none is named with the cause.
TEST(CopyTools, StudyDumpNamesTheTemporaryFolderThatTakesNoFile) {
    TTempFolder folder;
    const std::string study = folder.Path("long.Dravono");
    // 100000 cases of 12 variables make the dump pass 16 MiB, so study-dump has to spool it into
    // the temporary folder.
    StudyWriter::Write(StudyWriter::LargeStudy(100000, 12), study);
    // missing is never created; file is a plain file, so a folder path through it is not a
    // directory.
    const std::string missing = folder.Path("missing"), file = folder.Write("file", "x");
    std::filesystem::create_directory(folder.Path("spool"));
    // The first case shows that TMP wins over a usable TMPDIR, the second that an empty TMP is
    // passed over for TEMP and that the trailing slash is dropped from the named folder; the third
    // must succeed with nothing on standard error.
    const struct {
        std::string Environment;
        std::string Message;
    } cases[] = {
        {"TMP=" + ShellQuoted(missing) + " TMPDIR=" + ShellQuoted(folder.Path("spool")),
         "Unable to write into the temporary folder \"" + missing + "\": No such file or directory.\n"},
        {"TMP= TEMP=" + ShellQuoted(file + "/"),
         "Unable to write into the temporary folder \"" + file + "\": Not a directory.\n"},
        {"TMP=" + ShellQuoted(folder.Path("spool")), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Environment);
        const std::string err = folder.Path("err.txt");
        // Standard error is redirected to a file so it can be compared whole, apart from the dump
        // that RunPiped collects on standard output.
        const TCommandRun run =
            RunPiped("env " + c.Environment + " " + ShellQuoted(std::string(DRAVONO_BIN_DIR) + "/study-dump") +
                     " --cases 100000 " + ShellQuoted(study) + " 2>" + ShellQuoted(err));
        EXPECT_EQ(TTempFolder::Read(err), c.Message);
        if (c.Message.empty()) {
            EXPECT_EQ(run.ExitCode, 0);
            // 16 << 20 is 16777216 bytes, so the output must really have passed the size at which
            // the dump spools.
            EXPECT_GT(run.Out.size(), std::size_t(16) << 20);
        } else {
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Out, "");
        }
        // The spool folder must be empty afterwards in every case, the successful one included.
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path("spool"))) << "the spool is never left";
    }
}

// The seed of every numeric data type opens in every tool and exports in
// every type, so that the fuzzer starts from a study the tools read whole.
TEST(CopyTools, TheDataTypesSeedOpensAndExportsInEveryType) {
    TTempFolder folder;
    StudyWriter::WriteSeedCorpus(folder.Path(""));
    const std::string seed = folder.Path("data-types.Dravono");
    // The dump runs with statistics, documentation, a grid and pages, so that each of these
    // printing paths meets the seed.
    EXPECT_EQ(RunTool(folder, "study-dump", {"--stats", "--docs", "--grid", "3", seed}).ExitCode, 0);
    EXPECT_EQ(RunTool(folder, "study-dump", {"--pages", folder.Path("pages"), seed}).ExitCode, 0);
    EXPECT_EQ(RunTool(folder, "study-copy", {seed, "1", folder.Path("copy.KVTstat")}).ExitCode, 0);
    EXPECT_EQ(RunTool(folder, "study-export", {"--ddi", folder.Path("seed.xml"), seed}).ExitCode, 0);
    // All twelve export types must exit 0 on the seed; a failure names the type and its standard
    // error.
    for (const std::string type :
         {"sav", "por", "sps", "sas", "dat", "dta8", "dta7", "sta", "kvf96", "dbf", "dif", "txt"}) {
        const TCommandRun run = RunTool(folder, "study-export", {type, folder.Path("seed-" + type), seed});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
    }
}

} // namespace
