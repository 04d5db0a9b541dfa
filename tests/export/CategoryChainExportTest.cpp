// A variable whose categories form one long chain, each the parent of the
// next: the tools copy and export it whole, and refuse the chain closed into
// a cycle with the cycle's message, leaving no file behind. Given twice, each
// category is one node of the chain in the copy and in the DDI document.
#include "foundation/TempFolder.h"
#include "studywriter/HostileStudies.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

// 2,000 categories.
constexpr double ChainScale = 0.02;

std::set<std::string> FolderNames(const TTempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
        names.insert(entry.path().filename().string());
    names.erase("tool-stderr.txt");
    return names;
}

TEST(CategoryChain, CopiedWithEveryParentAndExported) {
    TTempFolder folder;
    const std::string study = folder.Path("chain.Dravono");
    StudyWriter::Write(StudyWriter::HostileStudy("category-chain", ChainScale), study);

    const std::string copy = folder.Path("copy.KVTstat");
    TCommandRun run = CopyAndDump(folder, study, copy);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string json = folder.Write("dump.json", run.Out);
    // The root first, then each category under the one before, in the study's order.
    const std::string check =
        "import json,sys; c=json.load(open(sys.argv[1]))['variables'][0]['categories'];"
        "assert len(c)==2000, len(c);"
        "assert [x['value'] for x in c]==[str(k) for k in range(1,2001)], [x['value'] for x in c][:5];"
        "assert [x['parent'] for x in c]==['']+[str(k) for k in range(1,2000)];"
        "assert c[1999]['label']=='Stufe 2000 \\u2013 \\u00fc', c[1999]['label']";
    EXPECT_EQ(RunPythonCheck(check, json), 0) << run.Out;

    for (const char* type : {"txt", "sav", "dta8"}) {
        run = RunTool(folder, "study-export", {type, folder.Path("out"), study});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
    }
    run = RunTool(folder, "study-dump", {"--stats", study});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("\"level\": 2000"), std::string::npos);
}

// Each category of a chain of 2,000 given twice (the whole list repeated)
// stands once: as the copy's value label and as the DDI document's catgry,
// nested under its parent, so that neither grows with the paths through the
// copies of its ancestors.
TEST(CategoryChain, GivenTwiceEachCategoryStandsOnceInTheCopyAndTheDdiDocument) {
    TTempFolder folder;
    const std::string study = folder.Path("doubled.Dravono");
    StudyWriter::Write(StudyWriter::HostileStudy("category-doubled-chain", 0.2), study);

    TCommandRun run = CopyAndDump(folder, study, folder.Path("copy.KVTstat"));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string check =
        "import json,sys; c=json.load(open(sys.argv[1]))['variables'][0]['categories'];"
        "assert [x['value'] for x in c]==[str(k) for k in range(1,2001)], [x['value'] for x in c][:5];"
        "assert [x['parent'] for x in c]==['']+[str(k) for k in range(1,2000)]";
    EXPECT_EQ(RunPythonCheck(check, folder.Write("dump.json", run.Out)), 0) << run.Out.substr(0, 2000);

    run = RunTool(folder, "study-export", {"--ddi", folder.Path("doubled.xml"), study});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Walked without recursion: the chain nests 2,000 deep. The five cases
    // hold values up to 200, each counted once.
    const std::string ddi =
        "import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); n='{http://www.icpsr.umich.edu/DDI}';"
        "v=r.find(n+'dataDscr').find(n+'var'); path=[]; level=v.findall(n+'catgry');"
        "assert len(level)==1, len(level)\n"
        "while level:\n"
        "  assert len(level)==1, (len(path), len(level)); c=level[0]\n"
        "  path.append((c.find(n+'catValu').text, c.find(n+'labl').text, c.find(n+'catStat').text))\n"
        "  level=c.findall(n+'catgry')\n"
        "assert [p[0] for p in path]==[str(k) for k in range(1,2001)], path[:5]\n"
        "assert path[1999][1]=='Stufe 2000 \\u2013 \\u00fc', path[1999]\n"
        "assert len(r.findall('.//'+n+'catgry'))==2000\n"
        "assert sum(int(p[2]) for p in path)==5, [p for p in path if p[2]!='0']";
    EXPECT_EQ(RunPythonCheck(ddi, folder.Path("doubled.xml")), 0);
}

TEST(CategoryChain, ACycleIsRefusedWithItsMessageAndNothingWritten) {
    TTempFolder folder;
    const std::string study = folder.Path("cycle.Dravono");
    StudyWriter::Write(StudyWriter::HostileStudy("category-cycle", ChainScale), study);
    const std::string message = "Value='1' appeared more than once in the same branch. Cycle in the hierarchy.";

    for (const char* type : {"txt", "sav", "dta8"}) {
        TCommandRun run = RunTool(folder, "study-export", {type, folder.Path("out"), study});
        EXPECT_EQ(run.ExitCode, 2) << type;
        EXPECT_NE(run.Err.find(message), std::string::npos) << type << ": " << run.Err;
    }
    TCommandRun run = RunTool(folder, "study-copy", {study, "1", folder.Path("copy.KVTstat")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
    run = RunTool(folder, "study-dump", {"--stats", study});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{"cycle.Dravono"});
}

} // namespace
