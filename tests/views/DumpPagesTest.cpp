// study-dump --pages run as a command: the pages it writes, its index, and
// how it refuses.

#include "OpenedStudy.h"
#include "ResDescFixture.h"
#include "support/RunCommand.h"

#include "study/Dataset.h"
#include "views/DatasetPages.h"
#include "views/VariablePages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace {

// std::system returns a wait status, not the exit code; a run ended by a signal gives -1, so a
// crash never matches the expected 0, 1 or 2.
int ExitCodeOf(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The built study-dump binary, quoted so a build folder with blanks still forms one shell word.
std::string Dump() {
    return ShellQuoted(std::string(DRAVONO_BIN_DIR) + "/study-dump");
}

TEST(DumpPages, WritesEveryPageWithAnIndexOfNodesAndTabs) {
    TOpenedStudy opened(DocumentedStudy());
    TTempFolder out;
    std::string folder = out.Path("pages");
    // stderr goes to err.txt so a failing run prints its own message.
    ASSERT_EQ(ExitCodeOf(Dump() + " --pages " + ShellQuoted(folder) + " " + ShellQuoted(opened.Path()) + " 2>" +
                  ShellQuoted(out.Path("err.txt"))),
              0)
        << TTempFolder::Read(out.Path("err.txt"));

    // The index as "file|node/path|tab" lines, read back by Python's JSON parser.
    std::string lines = out.Path("index.txt");
    // A page without a tab prints an empty third field, so its line ends in "|"; the expected
    // lines below rely on that.
    ASSERT_EQ(ExitCodeOf("python3 -c 'import json,sys\n"
                  "for e in json.load(open(sys.argv[1])): print(e[\"file\"] + \"|\" + \"/\".join(e[\"node\"]) + "
                  "\"|\" + e[\"tab\"])' " +
                  ShellQuoted(folder + "/index.json") + " > " + ShellQuoted(lines)),
              0);
    std::string index = TTempFolder::Read(lines);
    // Each line is a substring search, so order is unchecked; every entry but the first starts
    // with "|" to match any file name, while the first also pins page-0001.html to the document
    // description.
    for (const char* expected : {
             "page-0001.html|Document Description|\n",
             "|Study Description/Citation|Citation\n",
             "|Other Study Materials|\n",
             "|Other Study Materials/Related Materials/Questionnaire|\n",
             "|Datasets/dataset1.dat|\n",
             "|Datasets/dataset1.dat/File Description|\n",
             "|Datasets/dataset1.dat/Variables/V1 - age - Age in years|Information\n",
             "|Datasets/dataset1.dat/Variables/V1 - age - Age in years|Documentation\n",
             "|Datasets/dataset1.dat/Variables/V1 - age - Age in years|Statistics\n",
             "|Datasets/dataset2.dat/Variables/V1 - size|Information\n",
             "|Variable Groups/Person|\n",
             "|Variable Groups/Person/Economic situation|\n",
             "|Variable Groups/Household/Economic situation|\n",
             "|Other Materials|\n",
             "|External Resources/Questionnaires/Questionnaire|\n",
             "|External Resources/Questionnaires/Questionnaire/Identification|Identification\n",
             "|External Resources/Questionnaires/Questionnaire/Dates|Dates\n",
             "|External Resources/Codebook|\n",
             "|External Resources/Codebook/About|About\n",
         })
        EXPECT_NE(index.find(expected), std::string::npos) << expected << "\n" << index;

    // A page file holds exactly what the page builder returns.
    auto file = [&](const std::string& node, const std::string& tab) {
        std::string key = "|" + node + "|" + tab + "\n";
        auto at = index.find(key);
        // From the start of the line holding the key, takes 14 characters, the length of a name
        // such as page-0001.html; on the first line rfind gives npos and adding 1 wraps to 0.
        std::string name = index.substr(index.rfind('\n', at) + 1, 14);
        return TTempFolder::Read(folder + "/" + name);
    };
    // The file must equal the builder's output byte for byte.
    EXPECT_EQ(file("Datasets/dataset1.dat", ""), Views::GetDatasetInfoAsHTML(opened.Study->GetDataset(1)));
    EXPECT_EQ(file("Datasets/dataset1.dat/Variables/V1 - age - Age in years", "Information"),
              Views::GetVarInfoAsHTML(opened.Study, 1));

    // Passes every .html file in the folder to one run of html_check.py, which must exit with 0.
    std::string check = "python3 " + ShellQuoted(std::string(DRAVONO_SOURCE_DIR) + "/tests/views/html_check.py");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html")
            check += " " + ShellQuoted(entry.path().string());
    EXPECT_EQ(ExitCodeOf(check), 0);
}

// Exit code 1 stands for a bad command line, 2 for a failure while running.
TEST(DumpPages, RefusesWrongArgumentsAndUnwritableFolders) {
    TOpenedStudy opened(DocumentedStudy());
    TTempFolder out;
    // A regular file where the pages folder should be created.
    std::string blocker = out.Write("file", "not a folder");
    // --pages with no folder and no study.
    EXPECT_EQ(ExitCodeOf(Dump() + " --pages 2>/dev/null"), 1);
    // A folder but no study path: still a command-line error.
    EXPECT_EQ(ExitCodeOf(Dump() + " --pages " + ShellQuoted(out.Path("x")) + " 2>/dev/null"), 1);
    EXPECT_EQ(ExitCodeOf(Dump() + " --pages " + ShellQuoted(blocker) + " " + ShellQuoted(opened.Path()) + " 2>" +
                  ShellQuoted(out.Path("err.txt"))),
              2);
    // The message confirms the exit code 2 came from creating the folder.
    EXPECT_NE(TTempFolder::Read(out.Path("err.txt")).find("Cannot create the folder"), std::string::npos);
    // A study path that does not exist fails at run time with 2.
    EXPECT_EQ(ExitCodeOf(Dump() + " --pages " + ShellQuoted(out.Path("y")) + " " + ShellQuoted(out.Path("missing.Dravono")) +
                  " 2>/dev/null"),
              2);
}

} // namespace
