// The Statistica export and its file library, read back with sta-dump.
#include "ExportFixture.h"
#include "export/statistica/StatisticaExport.h"
#include "kvtstat/variables/Categories.h"
#include "platform/stadev/StaDev.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// Splits at each newline. getline drops the newline, and a trailing newline adds no empty element,
// so "a\nb\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Writes the whole dataset to target and returns Run's result. The tests expect 0 for a written
// file and 1 for a refused one.
int Export(TDatasetFile& data, const std::string& target) {
    KVTstatExport::EXPORT_STATISTICA writer(target, data.Dataset.get(), 8, "", "");
    return writer.Run();
}

// Runs the sta-dump tool on file. Callers check ExitCode, show Err on failure and compare Out line
// by line.
TCommandRun Dump(const TTempFolder& folder, const std::string& file) {
    return RunTool(folder, "sta-dump", {file});
}

TEST(StatisticaExport, ValuesMissingCodesStringCodesAndDatesRoundTrip) {
    TDatasetFile data(4, {NumVar("n"), NumVar("neg"), TextVar("answer"), DateVar("d")});
    KVTstat::TNumericVariable* n = data->GetNumericVariable(0);
    n->SetLabel("Number");
    n->SetValues({3, 7, 10, KVTstat::SysMissValue});
    n->SetDecimals(0);
    n->SetMissing(0, KVTstat::TMissing(KVTstat::DISCRETE, 7));
    // A 60-character label, which the dump shows with its long label cut to 40 characters.
    n->GetCategories().Add(KVTstat::TCategory(3, TUnicode(std::string(60, 'c'))));
    n->GetCategories().Add(KVTstat::TCategory(10, TUnicode("ten \xC3\xA9")));
    data->GetNumericVariable(1)->SetValues({-5, 0, -1, 0});
    data->GetNumericVariable(1)->SetDecimals(0);
    // The texts become codes with labels in sorted order, "no" 1 and "yes" 2. The empty text of
    // case 4 becomes the column's missing code 4.
    data->GetDynamicStringVariable(2)->SetValues({"yes", "no", "yes", ""});
    KVTstat::TDate year;
    year.SetYear(2000);
    data->GetDateVariable(3)->SetValue(0, year);
    data->GetDateVariable(3)->SetValue(1, MakeDate(2004, 3, 9));
    const std::string target = data.Folder.Path("out.sta");
    ASSERT_EQ(Export(data, target), 0);

    // In the expected lines, case 2's discrete missing 7 and case 4's system missing both come out
    // as column 1's missing code 11. The unset dates of cases 3 and 4 come out as 99999999.
    TCommandRun run = Dump(data.Folder, target);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    const std::vector<std::string> expected = {
        "variables 4 cases 4",
        "column 1 name=n label=Number width=8 decimals=0 date=0/0 missing=11",
        "label 1 value=3 short=L1 long=" + std::string(40, 'c'),
        "label 1 value=10 short=L2 long=ten \xE9",
        "column 2 name=neg label= width=8 decimals=0 date=0/0 missing=1e+30",
        "column 3 name=answer label= width=1 decimals=0 date=0/0 missing=4",
        "label 3 value=1 short=L1 long=no",
        "label 3 value=2 short=L2 long=yes",
        "column 4 name=d label= width=10 decimals=0 date=1/7 missing=99999999",
        "case 1: 3 -5 2 2451545",
        "case 2: 11 0 1 2453074",
        "case 3: 10 -1 2 99999999",
        "case 4: 11 0 4 99999999",
    };
    EXPECT_EQ(lines, expected);
}

TEST(StatisticaExport, ValueLabelsStopAt2200AndLongLabelsAt720) {
    TDatasetFile data(1, {NumVar("many")});
    KVTstat::TNumericVariable* many = data->GetNumericVariable(0);
    many->SetValues({1});
    // 3000 labelled values, of which the file keeps only the first 2200 labels, and gives a long
    // label only to the first 720 of those.
    for (int i = 1; i <= 3000; ++i)
        many->GetCategories().Add(KVTstat::TCategory(i, TUnicode("v" + std::to_string(i))));
    ASSERT_EQ(Export(data, data.Folder.Path("many.sta")), 0);
    TCommandRun run = Dump(data.Folder, data.Folder.Path("many.sta"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    int labels = 0;
    int withoutLong = 0;
    for (const std::string& line : Lines(run.Out)) {
        labels += line.rfind("label ", 0) == 0;
        // Counts the labels whose long text is "-", those stored without a long label: 2200 - 720
        // = 1480.
        withoutLong += line.size() > 7 && line.compare(line.size() - 7, 7, " long=-") == 0;
    }
    EXPECT_EQ(labels, 2200);
    EXPECT_EQ(withoutLong, 2200 - 720);
    EXPECT_NE(run.Out.find("label 1 value=720 short=L720 long=v720\nlabel 1 value=721 short=L721 long=-\n"),
              std::string::npos);
}

TEST(StatisticaExport, WithoutCasesTheFileHoldsOneCaseOfMissingCodes) {
    // With no cases the file still holds one case of missing codes: 1e+30 for the numeric column
    // and 99999999 for the text one.
    TDatasetFile data(0, {NumVar("a"), TextVar("b")});
    ASSERT_EQ(Export(data, data.Folder.Path("empty.sta")), 0);
    TCommandRun run = Dump(data.Folder, data.Folder.Path("empty.sta"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Lines(run.Out).front(), "variables 2 cases 1");
    EXPECT_EQ(Lines(run.Out).back(), "case 1: 1e+30 99999999");
}

TEST(StatisticaExport, RefusesUnwritableTargetsTooManyVariablesAndFilesPast4GiB) {
    TDatasetFile data(2, {NumVar("a")});
    // A directory at the target path makes creation fail with the system's error text, and leaves
    // the directory in place.
    std::filesystem::create_directory(data.Folder.Path("out.sta"));
    {
        KVTstatExport::EXPORT_STATISTICA writer(data.Folder.Path("out.sta"), data.Dataset.get(), 8, "", "");
        EXPECT_EQ(writer.Run(), 1);
        EXPECT_EQ(writer.ResultText(1),
                  "The Statistica file " + data.Folder.Path("out.sta") + " cannot be created: Is a directory");
    }
    EXPECT_TRUE(std::filesystem::is_directory(data.Folder.Path("out.sta")));
    struct TBigWriter : KVTstatExport::EXPORT_STATISTICA {
        using EXPORT_STATISTICA::EXPORT_STATISTICA;
        // 600000000 cases of one column at 8 bytes need 4800000000 bytes, more than 4294967296, so
        // Run refuses before any file exists.
        int SelectedCaseCount() override { return 600000000; }
    };
    {
        TBigWriter writer(data.Folder.Path("huge.sta"), data.Dataset.get(), 8, "", "");
        EXPECT_EQ(writer.Run(), 1);
        EXPECT_EQ(writer.ResultText(1), "A Statistica file holds at most 4 GiB; the values of the dataset need "
                                        "4800000000 bytes");
    }
    EXPECT_FALSE(std::filesystem::exists(data.Folder.Path("huge.sta")));

    const std::string big = data.Folder.Path("big.sta");
    // A failed StaCreateFile returns handle 0, and StaLastCreateFailure tells why; 65536 columns
    // is one more than the 65535 accepted below.
    EXPECT_EQ(StaDev::StaCreateFile(65536, 1, big.c_str()), 0u);
    EXPECT_EQ(StaDev::StaLastCreateFailure(), StaDev::StaTooManyVariables);
    // 65535 x 8193 x 8 = 4295426040 bytes, just past 4294967296, so no file is made.
    EXPECT_EQ(StaDev::StaCreateFile(65535, 8193, big.c_str()), 0u) << "8 bytes x 65535 x 8193 passes 4 GiB";
    EXPECT_EQ(StaDev::StaLastCreateFailure(), StaDev::StaTooLarge);
    EXPECT_FALSE(std::filesystem::exists(big));
    const StaDev::THandle file = StaDev::StaCreateFile(65535, 1, big.c_str());
    ASSERT_NE(file, 0u);
    // StaSetData takes column, then case, and returns 0 for either past the counts given to
    // StaCreateFile.
    EXPECT_EQ(StaDev::StaSetData(file, 65536, 1, 1.0), 0) << "no column beyond the count";
    EXPECT_EQ(StaDev::StaSetData(file, 1, 2, 1.0), 0) << "no case beyond the count";
    // Closing returns 1 the first time and 0 for a handle already closed.
    EXPECT_EQ(StaDev::StaCloseFile(file), 1);
    EXPECT_EQ(StaDev::StaCloseFile(file), 0) << "a handle is gone once closed";
}

TEST(StatisticaExport, StudyExportWritesAFileThatStaDumpReadsAndIncompleteFilesAreRefused) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), folder.Path("survey.Dravono"));
    TCommandRun run = RunTool(folder, "study-export", {"sta", folder.Path("survey"), folder.Path("survey.Dravono")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    run = Dump(folder, folder.Path("survey.sta"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Lines(run.Out).front(), "variables 6 cases 7");

    // A file whose writer never closed it carries no dictionary offset.
    const StaDev::THandle open = StaDev::StaCreateFile(1, 1, folder.Path("open.sta").c_str());
    ASSERT_NE(open, 0u);
    // The copy is taken while the handle is open, so it lacks what StaCloseFile writes to complete
    // the file.
    std::filesystem::copy_file(folder.Path("open.sta"), folder.Path("copy.sta"));
    StaDev::StaCloseFile(open);
    run = Dump(folder, folder.Path("copy.sta"));
    // sta-dump exits with 2 on an incomplete file and with 1 when given no file.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("never completed"), std::string::npos) << run.Err;
    EXPECT_EQ(RunTool(folder, "sta-dump", {}).ExitCode, 1);
}

} // namespace
