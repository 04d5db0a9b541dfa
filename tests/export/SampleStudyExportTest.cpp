// The sample study, which the reader is shown with, goes through every export
// type; PSPP reads its fixed columns through the SPSS command file and weights
// the cases by its design weight.
#include "foundation/TempFolder.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/Peer.h"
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
    const auto pspp = [&](const std::string& name, const std::string& commands) {
        std::ofstream(folder.Path(name)) << "INCLUDE FILE='" << folder.Path("out-sps.sps") << "'.\n" << commands;
        return RunPeer("pspp -O width=200 " + ShellQuoted(folder.Path(name)));
    };
    const TCommandRun weighted = pspp("run.sps", "WEIGHT BY weight.\n"
                                                 "DESCRIPTIVES VARIABLES=respid age income weight.\n"
                                                 "FREQUENCIES VARIABLES=intdate /FORMAT=NOTABLE /STATISTICS=NONE.\n"
                                                 "FREQUENCIES VARIABLES=kommune.\n");
    ASSERT_EQ(weighted.ExitCode, 0) << weighted.Out;
    EXPECT_EQ(weighted.Out.find("rror"), std::string::npos) << weighted.Out;
    EXPECT_EQ(weighted.Out.find("arning"), std::string::npos) << weighted.Out;
    // The municipality, stored in Windows-1252, arrives in UTF-8 with its labels and missing value.
    for (const char* shown : {"Tromsø – Troms", "Ålesund – Møre og Romsdal", "Missing Ødelagt"})
        EXPECT_NE(weighted.Out.find(shown), std::string::npos) << shown << "\n" << weighted.Out;
    // Unweighted the respondent numbers run from 1 to 2400.
    const TCommandRun plain = pspp("plain.sps", "DESCRIPTIVES VARIABLES=respid.\n");
    ASSERT_EQ(plain.ExitCode, 0) << plain.Out;
    EXPECT_NE(plain.Out.find("2400"), std::string::npos) << plain.Out;
    EXPECT_NE(plain.Out.find("1200.50"), std::string::npos) << plain.Out;
}

} // namespace
