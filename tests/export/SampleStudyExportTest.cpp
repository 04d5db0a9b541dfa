// The sample study, which the reader is shown with, goes through every export
// type; PSPP reads its fixed columns through the SPSS command file and weights
// the cases by its design weight.
#include "foundation/TempFolder.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SampleStudyExport, EveryTypeWritesTheSampleAndPsppReadsItsFixedColumns) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::SampleStudy(), folder.Path("survey.Dravono"));
    const std::pair<const char*, const char*> types[] = {
        {"sav", "sav"}, {"por", "por"},   {"sps", "sps"}, {"sas", "sas"}, {"dta8", "dta"}, {"dta7", "dta"},
        {"sta", "sta"}, {"kvf96", "kvf"}, {"dbf", "dbf"}, {"dif", "dif"}, {"dat", "dat"},  {"txt", "txt"}};
    for (const auto& [type, extension] : types) {
        SCOPED_TRACE(type);
        const std::string output = folder.Path(std::string("out-") + type);
        const TCommandRun run = RunTool(folder, "study-export", {type, output, folder.Path("survey.Dravono")});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_GT(std::filesystem::file_size(output + "." + extension), 0u);
    }

    // The SPSS command file reads the fixed columns of its data file.
    std::ofstream(folder.Path("run.sps")) << "INCLUDE FILE='" << folder.Path("out-sps.sps") << "'.\n"
                                          << "WEIGHT BY weight.\n"
                                          << "DESCRIPTIVES VARIABLES=respid age income weight.\n"
                                          << "FREQUENCIES VARIABLES=intdate /FORMAT=NOTABLE /STATISTICS=NONE.\n"
                                          << "FREQUENCIES VARIABLES=kommune.\n";
    const TCommandRun pspp =
        RunCommandLine("cd " + ShellQuoted(folder.Path("")) + " && timeout 120 pspp -O width=200 run.sps");
    ASSERT_EQ(pspp.ExitCode, 0) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("rror"), std::string::npos) << pspp.Out;
    EXPECT_EQ(pspp.Out.find("arning"), std::string::npos) << pspp.Out;
    // The municipality, stored in Windows-1252, arrives in UTF-8 with its labels and missing value.
    for (const char* shown : {"Tromsø – Troms", "Ålesund – Møre og Romsdal", "Missing Ødelagt"})
        EXPECT_NE(pspp.Out.find(shown), std::string::npos) << shown << "\n" << pspp.Out;
    // Unweighted the respondent numbers run from 1 to 2400.
    std::ofstream(folder.Path("plain.sps")) << "INCLUDE FILE='" << folder.Path("out-sps.sps") << "'.\n"
                                            << "DESCRIPTIVES VARIABLES=respid.\n";
    const TCommandRun plain =
        RunCommandLine("cd " + ShellQuoted(folder.Path("")) + " && timeout 120 pspp -O width=200 plain.sps");
    ASSERT_EQ(plain.ExitCode, 0) << plain.Out;
    EXPECT_NE(plain.Out.find("2400"), std::string::npos) << plain.Out;
    EXPECT_NE(plain.Out.find("1200.50"), std::string::npos) << plain.Out;
}

} // namespace
