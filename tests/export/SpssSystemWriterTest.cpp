// The .sav writer, read back by PSPP, the readstat command and R haven.
#include "ExportFixture.h"

#include "export/spss/SpssSystemWriter.h"
#include "kvtstat/variables/Categories.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"

#include "platform/spssio/SpssIO.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using KVTstat::TCategory;
using KVTstat::TMissing;
using KVTstat::TStringMissing;

// System-missing value, given to the third income case; readstat writes it as an empty field and
// haven as NA.
const double Sys = KVTstat::SysMissValue;

// Builds a string-valued category with a label; used for the value labels of "code" and "city".
TCategory StringCategory(const std::string& value, const std::string& label) {
    TCategory category(value);
    category.SetLabel(TUnicode(label));
    return category;
}

// A dataset of three cases with every variable kind, UTF-8 labels, value
// labels, missing values, names that SPSS refuses and a 300-byte string.
struct TSurvey : TDatasetFile {
    TSurvey()
        : TDatasetFile(3, {NumVar("sex"), NumVar("income"), NumVar("with"), NumVar("x1"), NumVar("a.b"),
                           FixedVar("code", 8), FixedVar("city", 12), TextVar("long"), TextVar("note"),
                           DateVar("born")}) {
        auto* sex = Dataset->GetNumericVariable(0);
        sex->SetLabel("Geschlecht der Befragten (Größe)");
        sex->SetValues({1, 2, 8});
        sex->SetDecimals(0);
        sex->GetCategories().Add(TCategory(1.0, TUnicode("Männlich")));
        sex->GetCategories().Add(TCategory(2.0, TUnicode("Weiblich")));
        // Two interval entries and a discrete one make one range plus one value, read back as "90
        // THRU 99; 8".
        sex->SetMissing(0, TMissing(KVTstat::INTERVAL, 90));
        sex->SetMissing(1, TMissing(KVTstat::INTERVAL, 99));
        sex->SetMissing(2, TMissing(KVTstat::DISCRETE, 8));
        auto* income = Dataset->GetNumericVariable(1);
        income->SetValues({1234.5, 97, Sys});
        income->SetDecimals(1);
        // The second case's 97 falls into this range, so it is user-missing; haven shows the range
        // as 97 Inf.
        income->SetMissing(0, TMissing(KVTstat::GREATER_EQUAL, 97));
        Dataset->GetNumericVariable(2)->SetValues({1, 2, 3});
        Dataset->GetNumericVariable(3)->SetValues({-1.25, 0, 1e10});
        // A large, a repeating and a negative value check that doubles come back at full
        // precision.
        Dataset->GetNumericVariable(4)->SetValues({3e9, 1.0 / 3, -7});
        auto* code = Dataset->GetFixedStringVariable(5);
        code->SetValues({"ab", "x\xC3\xA9", "zz"});
        code->GetCategories().Add(StringCategory("ab", "Älteste"));
        // The missing value "zz" is padded to the variable's width of 8, which PSPP shows as "zz"
        // followed by six spaces.
        code->SetMissing(0, TStringMissing(KVTstat::DISCRETE, "zz"));
        auto* city = Dataset->GetFixedStringVariable(6);
        city->SetValues({"Zürich", "Bern", ""});
        city->GetCategories().Add(StringCategory("Bern", "capital"));
        // The width is raised to 300 before the values are set; the final "y" after 299 "x" shows
        // in each reader whether the whole value arrived.
        Dataset->GetVariable(7)->SetWidth(300);
        Dataset->GetDynamicStringVariable(7)->SetValues({std::string(299, 'x') + "y", "short", ""});
        Dataset->GetDynamicStringVariable(8)->SetValues({"café crème", "", "plain"});
        auto* born = Dataset->GetDateVariable(9);
        // A date with only its year set, read back as the first day of that year.
        KVTstat::TDate yearOnly;
        yearOnly.SetYear(2004);
        born->SetValue(0, yearOnly);
        born->SetValue(1, MakeDate(2001, 2, 3));
    }
};

// Writes the text and hands back the path, so a script is made and passed on in one expression.
std::string Write(const std::string& text, const std::string& path) {
    std::ofstream(path) << text;
    return path;
}

// Exports the survey and answers the file's path.
std::string Export(TSurvey& survey) {
    const std::string sav = survey.Folder.Path("survey.sav");
    KVTstatExport::EXPORT_SPSS writer(sav, survey.Dataset.get(), 0, "", "");
    EXPECT_EQ(writer.Run(), 0);
    return sav;
}

TEST(SpssSystemWriter, PsppReadsTheDictionaryAndCasesWithoutWarning) {
    TSurvey survey;
    const std::string sav = Export(survey);
    const std::string syntax = Write("GET FILE='" + sav + "'.\nDISPLAY DICTIONARY.\nLIST.\n",
                                     survey.Folder.Path("read.sps"));
    const TCommandRun pspp = RunPeer("pspp -O box=ascii -O width=200 " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("rror"), std::string::npos) << pspp.Out;
    // The expected pieces cover the non-ASCII label kept in UTF-8, the renamed variables, the A300
    // format of the long text, both missing ranges, the padded string missing value, value labels
    // and the end "xxxxy|" of the long value.
    for (const char* expected : {"Geschlecht der Befragten (Größe)", "|@with ", "|a_b ", "|x1 ", "|A300 ",
                                 "|EDATE11", "|90 THRU 99; 8", "|97 THRU HIGHEST", "\"zz      \"", "|Männlich",
                                 "|Älteste", "|café |01.01.2004|", "|03.02.2001|", "xxxxy|"})
        EXPECT_NE(pspp.Out.find(expected), std::string::npos) << expected << "\n" << pspp.Out;
}

TEST(SpssSystemWriter, ReadstatReadsEqualValues) {
    TSurvey survey;
    const std::string sav = Export(survey);
    const std::string csv = survey.Folder.Path("survey.csv");
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(sav) + " " + ShellQuoted(csv));
    ASSERT_EQ(readstat.ExitCode, 0) << readstat.Out;
    // The long value is compared in full, so a cut at any width fails the test.
    const std::string longText = std::string(299, 'x') + "y";
    // Dates are SPSS second counts; income's system-missing value and the unset third date come
    // out as empty fields.
    EXPECT_EQ(TTempFolder::Read(csv),
              "\"sex\",\"income\",\"@with\",\"x1\",\"a_b\",\"code\",\"city\",\"long\",\"note\",\"born\"\n"
              "1.000000,1234.500000,1.000000,-1.250000,3000000000.000000,\"ab\",\"Zürich\",\"" + longText +
                  "\",\"café crème\",13292294400.000000\n"
              "2.000000,97.000000,2.000000,0.000000,0.33333333333333,\"xé\",\"Bern\",\"short\",\"\",13200537600.000000\n"
              "8.000000,,3.000000,10000000000.000000,-7.000000,\"zz\",\"\",\"\",\"plain\",\n");
}

TEST(SpssSystemWriter, HavenReadsLabelsMissingValuesAndDates) {
    TSurvey survey;
    const std::string sav = Export(survey);
    // user_na keeps user-missing values as values with their na_values and na_range, so sex shows
    // 8 and 90 99. Each printed line is matched whole below.
    const std::string script = Write(
        "suppressMessages(library(haven))\n"
        "d <- read_sav(commandArgs(TRUE)[1], user_na = TRUE)\n"
        "for (n in names(d)) { x <- d[[n]]\n"
        "  v <- if (inherits(x, 'Date')) as.character(x) else format(as.vector(x), digits = 15)\n"
        "  cat(n, ':', class(x)[1], '|', attr(x, 'label', exact = TRUE), '|', v,\n"
        "      '|', paste(attr(x, 'labels'), names(attr(x, 'labels')), sep = '='),\n"
        "      '|', attr(x, 'na_values'), '|', attr(x, 'na_range'), '\\n') }\n",
        survey.Folder.Path("read.R"));
    const TCommandRun haven = RunPeer("Rscript " + ShellQuoted(script) + " " + ShellQuoted(sav));
    ASSERT_EQ(haven.ExitCode, 0) << haven.Out;
    for (const char* expected : {
             "sex : haven_labelled_spss | Geschlecht der Befragten (Größe) | 1 2 8 | 1=Männlich 2=Weiblich | 8 | 90 99 \n",
             "income : haven_labelled_spss | | 1234.5   97.0     NA |  | | 97 Inf \n",
             "a_b : numeric | |  3.00000000000000e+09  3.33333333333333e-01 -7.00000000000000e+00 |  | | \n",
             "code : haven_labelled_spss | | ab xé zz | ab=Älteste | zz | \n",
             "city : character | | Zürich Bern          |  | | \n",
             "born : Date | | 2004-01-01 2001-02-03 NA |  | | \n"})
        EXPECT_NE(haven.Out.find(expected), std::string::npos) << expected << "\n" << haven.Out;
    // The 300-byte value is checked on its own, outside the list of whole lines.
    EXPECT_NE(haven.Out.find(std::string(299, 'x') + "y short"), std::string::npos) << haven.Out;
}

// A dataset with no cases still yields a readable file with both variables and zero rows.
TEST(SpssSystemWriter, ADatasetWithoutCasesGivesTheDictionaryAlone) {
    TDatasetFile empty(0, {NumVar("a"), FixedVar("b", 4)});
    const std::string sav = empty.Folder.Path("empty.sav");
    KVTstatExport::EXPORT_SPSS writer(sav, empty.Dataset.get(), 0, "", "");
    ASSERT_EQ(writer.Run(), 0);
    const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(sav));
    EXPECT_EQ(readstat.ExitCode, 0) << readstat.Out;
    EXPECT_NE(readstat.Out.find("Columns: 2"), std::string::npos) << readstat.Out;
    EXPECT_NE(readstat.Out.find("Rows: 0"), std::string::npos) << readstat.Out;
}

TEST(SpssSystemWriter, AnUnwritableTargetFailsWithoutOutput) {
    TSurvey survey;
    // The file is named with the cause.
    const std::pair<std::string, const char*> targets[] = {
        {survey.Folder.Path("missing/survey.sav"), "No such file or directory"},
        {survey.Folder.Path(""), "Is a directory"},
    };
    // Both a missing folder and a folder as the target must fail with SPSS_FILE_OPEN_ERROR, name
    // the target and the cause in the text, and list no output file.
    for (const auto& [target, cause] : targets) {
        KVTstatExport::EXPORT_SPSS writer(target, survey.Dataset.get(), 0, "", "");
        const int code = writer.Run();
        EXPECT_EQ(code, spssio::SPSS_FILE_OPEN_ERROR) << target;
        EXPECT_EQ(writer.ResultText(code), "The SPSS file " + target + " cannot be created: " + cause);
        EXPECT_TRUE(writer.OutputFiles().empty());
    }
    // The failed attempt must not have created the missing folder.
    EXPECT_FALSE(std::filesystem::exists(survey.Folder.Path("missing")));
}

// A dictionary entry the library refuses names its variable: here a name
// that no repair made legal, a reserved word.
TEST(SpssSystemWriter, ARefusedDictionaryEntryNamesItsVariable) {
    // Overriding FixVarNames with an empty body leaves the name "with" unrepaired, so it reaches
    // the library as given and is refused.
    struct TUnrepairedNames : KVTstatExport::EXPORT_SPSS {
        using EXPORT_SPSS::EXPORT_SPSS;
        void FixVarNames() override {}
    };
    TDatasetFile data(2, {NumVar("fine"), NumVar("with")});
    TUnrepairedNames writer(data.Folder.Path("names.sav"), data.Dataset.get(), 0, "", "");
    const int code = writer.Run();
    EXPECT_EQ(code, spssio::SPSS_INVALID_VARNAME);
    EXPECT_EQ(writer.ResultText(code), "Invalid SPSS variable name for the variable with");
    // The refused run leaves no file at the target.
    EXPECT_FALSE(std::filesystem::exists(data.Folder.Path("names.sav")));
}

// A file-size limit below the dictionary's size makes the close fail while
// the spooled case still fits: the export answers nonzero, the old target
// keeps its content and no temporary file is left beside it.
TEST(SpssSystemWriter, AFailedCloseLeavesTheOldFileUntouched) {
    // One case and no variables to start. Forty numeric variables with 200-character labels then
    // give 8,000 bytes of labels alone, well above the 4096-byte limit set below.
    TDatasetFile data(1, {});
    KVTstat::TNewVarInfoList variables;
    for (int i = 0; i < 40; ++i)
        variables.push_back(NumVar("v" + std::to_string(i)));
    ASSERT_TRUE(data->AddVariables(variables, true));
    for (int i = 0; i < 40; ++i)
        data->GetVariable(i)->SetLabel(std::string(200, 'L'));
    const std::string sav = data.Folder.Path("old.sav");
    // An existing target whose content must survive the failed export.
    Write("old content", sav);

    // The limit is set in a child process, so the test process keeps its own file-size limit.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without ignoring SIGXFSZ, a write past the limit would end the process by signal instead
        // of returning an error to the writer.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        KVTstatExport::EXPORT_SPSS writer(sav, data.Dataset.get(), 0, "", "");
        const int code = writer.Run();
        // The library's own words, not those of the general code 2, with the
        // file and the cause (the size limit stands for a full disk).
        ::_exit(code == spssio::SPSS_FILE_WRITE_ERROR &&
                        writer.ResultText(code) ==
                            "The SPSS file " + sav + " cannot be written: Not enough free disk space"
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit with 0 means the expected code and text were both produced.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The failed close must not have replaced the old target.
    EXPECT_EQ(TTempFolder::Read(sav), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Folder.Path("")),
                            std::filesystem::directory_iterator()),
              2); // the dataset and the old target
}

// The cases wait in the spool in the export's temporary folder; a full one
// fails the export naming that folder and the cause, never the target's
// disk, which has room, and the old target stays. The folder is a small
// disk filled up, in a mount namespace of the test's own.
TEST(SpssSystemWriter, AFullTemporaryFolderIsNamedWithTheCause) {
    TSurvey survey;
    const std::string sav = survey.Folder.Path("old.sav");
    Write("old content", sav);
    const std::string disk = survey.Folder.Path("tmp");
    std::filesystem::create_directory(disk);
    const std::string result = survey.Folder.Path("result");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A new mount namespace with / made recursively private keeps the small tmpfs invisible
        // outside the child. Any failure exits with 77, which the parent turns into a skip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
            ::_exit(77);
        {
            // Sixteen 4096-byte pages are 64k, more than the 16k mount holds, so the loop ends
            // once the stream fails and leaves the disk full.
            std::ofstream fill(disk + "/fill", std::ios::binary);
            const std::string page(4096, 'x');
            for (int i = 0; i < 16 && fill; ++i)
                fill << page << std::flush;
        }
        KVTstatExport::EXPORT_SPSS writer(sav, survey.Dataset.get(), 0, "", "");
        // The spool goes to the full disk while the target's folder still has room.
        writer.SetTemporaryFolder(disk);
        const int code = writer.Run();
        // The code and text go to a file outside the mounted folder, because the child cannot
        // report through gtest and the parent does not see the private mount.
        std::ofstream(result) << code << "\n" << writer.ResultText(code);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no private mounts here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The code and text must name the temporary folder and the cause, not the target.
    EXPECT_EQ(TTempFolder::Read(result), std::to_string(spssio::SPSS_TEMP_FILE_ERROR) +
                                             "\nUnable to write into the temporary folder \"" + disk +
                                             "\": Not enough free disk space");
    EXPECT_EQ(TTempFolder::Read(sav), "old content");
}

// study-export keeps every temporary file beside OUTPUT, the .sav spool
// included: a TMPDIR that names no folder, with or without TMP set, changes
// nothing, as for every other type.
TEST(SpssSystemWriter, StudyExportWritesASavWhateverTheTemporaryFolderVariablesSay) {
    TTempFolder folder;
    const std::string study = folder.Path("kinds.Dravono");
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), study);
    std::filesystem::create_directory(folder.Path("tmp"));
    // Two environments: TMPDIR naming no folder on its own, and the same with TMP pointing at a
    // real, empty folder.
    const std::vector<std::vector<std::pair<const char*, std::string>>> environments = {
        {{"TMPDIR", "/nonexistent"}},
        {{"TMPDIR", "/nonexistent"}, {"TMP", folder.Path("tmp")}},
    };
    for (const auto& environment : environments) {
        // Each variable's earlier value, or its absence, is kept and restored right after the run,
        // so later tests see the environment unchanged.
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        for (const auto& [name, value] : environment) {
            const char* before = std::getenv(name);
            saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
        const TCommandRun run = RunTool(folder, "study-export", {"sav", folder.Path("kinds"), study});
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        // Standard error must stay empty as well.
        EXPECT_EQ(run.Err, "");
        const TCommandRun readstat = RunPeer("readstat " + ShellQuoted(folder.Path("kinds.sav")));
        EXPECT_NE(readstat.Out.find("Rows: 7"), std::string::npos) << readstat.Out;
        // The TMP folder stays empty, so the spool was not placed there.
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path("tmp")));
        // Removed so the next environment's check reads a file written by its own run.
        std::filesystem::remove(folder.Path("kinds.sav"));
    }
}

// The whole path from a study: copy, writer, command.
TEST(SpssSystemWriter, StudyExportWritesAStudyDatasetThatPsppLists) {
    TTempFolder folder;
    const std::string study = folder.Path("kinds.Dravono");
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), study);
    // Runs the study file to .sav through the command-line tool, the same path a user takes.
    const TCommandRun run = RunTool(folder, "study-export", {"sav", folder.Path("kinds"), study});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string syntax = Write("GET FILE='" + folder.Path("kinds.sav") + "'.\nDISPLAY DICTIONARY.\nLIST.\n",
                                     folder.Path("read.sps"));
    const TCommandRun pspp = RunPeer("pspp -O box=ascii " + ShellQuoted(syntax));
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    // "Data List" heads PSPP's LIST output, so the cases were listed.
    EXPECT_NE(pspp.Out.find("Data List"), std::string::npos) << pspp.Out;
}

} // namespace
