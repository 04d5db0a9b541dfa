// What an export does to the files around it: a failure of any kind leaves
// the user's files byte for byte and no temporary file; a link at an output's
// name is replaced, never written through; exports running side by side into
// one folder never meet.
#include "export/staging/PrivateFolder.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileUtils.h"
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every dataset type with the files it writes besides OUTPUT.
struct TTypeFiles {
    const char* Tag;
    std::vector<std::string> Files; // names for OUTPUT "x"
};

const std::vector<TTypeFiles> Types = {
    {"sav", {"x.sav"}},          {"por", {"x.por"}},           {"sps", {"x.dat", "x.sps"}},
    {"sas", {"x.dat", "x.sas"}}, {"dta8", {"x.dta"}},          {"dta7", {"x.dta"}},
    {"sta", {"x.sta"}},          {"kvf96", {"x.kvf", "x.dkm", "x.ind"}},
    {"dbf", {"x.dbf"}},          {"dif", {"x.dif"}},           {"dat", {"x.dat"}},
    {"txt", {"x.txt"}},
};

// A small study that every type writes: numeric variables with a column layout.
void WriteStudy(const std::string& path, std::uint32_t cases = 20) {
    StudyWriter::TStudy written = StudyWriter::LargeStudy(cases, 3);
    for (std::size_t i = 0; i < written.Datasets[0].Variables.size(); ++i) {
        written.Datasets[0].Variables[i]->StartColumn = static_cast<std::uint32_t>(1 + 3 * i);
        written.Datasets[0].Variables[i]->Width = 3;
    }
    StudyWriter::Write(written, path);
}

// Names and contents of the files of a folder, links as "-> target".
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            files[name] = "<folder>";
        else
            files[name] = TTempFolder::Read(entry.path().string());
    }
    return files;
}

// Runs a tool with a limit on the size of every file it writes (a full disk
// as the tool meets it) and without a terminal; the exit code, or 128 + the
// signal that ended it.
int RunLimited(const std::vector<std::string>& arguments, rlim_t fileSizeLimit, const std::string& errorFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit then fails the write instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(error, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Tool(const std::string& name) { return std::string(DRAVONO_BIN_DIR) + "/" + name; }

// A full disk at every point of every export: the copy, the writer and the
// renaming. Each run either succeeds with the complete file or exits with 2
// and a message, the old files untouched and no temporary file left.
TEST(SafeOutput, AFullDiskAtAnyPointLeavesTheOldFilesOrAFullResult) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study);
    fs::create_directory(folder.Path("out"));
    // The temporary copy is the largest file of every export.
    TCommandRun copy = RunTool(folder, "study-copy", {study, "1", folder.Path("copy.KVTstat")});
    ASSERT_EQ(copy.ExitCode, 0) << copy.Err;
    const rlim_t copySize = fs::file_size(folder.Path("copy.KVTstat"));

    for (const TTypeFiles& type : Types) {
        SCOPED_TRACE(type.Tag);
        const std::string out = folder.Path("out");
        for (const auto& entry : fs::directory_iterator(out))
            fs::remove(entry.path());
        // The complete result, and old files to keep.
        const std::vector<std::string> arguments = {Tool("study-export"), type.Tag, out + "/x", study};
        ASSERT_EQ(RunLimited(arguments, RLIM_INFINITY, folder.Path("err")), 0) << TTempFolder::Read(folder.Path("err"));
        const std::map<std::string, std::string> complete = Snapshot(out);
        rlim_t largest = copySize;
        for (const auto& [name, bytes] : complete)
            largest = std::max<rlim_t>(largest, bytes.size());
        for (const std::string& name : type.Files)
            folder.Write("out/" + name, "old " + name);
        const std::map<std::string, std::string> old = Snapshot(out);

        // Every size up to 600 bytes (headers), then steps that reach past the largest file.
        std::set<rlim_t> limits;
        for (rlim_t limit = 0; limit <= 600; limit += 7)
            limits.insert(limit);
        for (rlim_t limit = 600; limit <= largest + 1024; limit += std::max<rlim_t>(1, largest / 60))
            limits.insert(limit);
        limits.insert(largest - 1);
        limits.insert(largest);
        std::set<std::string> messages;
        bool succeeded = false;
        for (rlim_t limit : limits) {
            const int code = RunLimited(arguments, limit, folder.Path("err"));
            const std::string error = TTempFolder::Read(folder.Path("err"));
            const std::map<std::string, std::string> now = Snapshot(out);
            if (code == 0) {
                succeeded = true;
                ASSERT_EQ(now.size(), complete.size()) << limit;
                for (const auto& [name, bytes] : complete)
                    EXPECT_EQ(now.at(name).size(), bytes.size()) << name << " at " << limit;
                for (const std::string& name : type.Files)
                    folder.Write("out/" + name, "old " + name);
                continue;
            }
            ASSERT_EQ(code, 2) << "limit " << limit << ": " << error;
            ASSERT_EQ(now, old) << "limit " << limit << ": " << error;
            EXPECT_NE(error.find("study-export: "), std::string::npos) << limit << ": " << error;
            messages.insert(error);
        }
        EXPECT_TRUE(succeeded);
        EXPECT_TRUE(RunLimited(arguments, largest, folder.Path("err")) == 0) << TTempFolder::Read(folder.Path("err"));
        // The temporary copy never stays beside the output.
        EXPECT_EQ(Snapshot(folder.Path("")).count("Temp#1.KVTstat"), 0u);
    }
}

// Exports that run at the same time into one folder each make their own
// temporary files, and no export removes another's.
TEST(SafeOutput, TwoHundredExportsIntoOneFolderAllSucceed) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study, 5);
    const int count = 200;
    std::vector<pid_t> children;
    std::vector<std::string> arguments[count];
    for (int i = 0; i < count; ++i) {
        arguments[i] = {Tool("study-export"), i % 2 ? "txt" : "sps", folder.Path("x" + std::to_string(i)), study};
        std::vector<char*> argv;
        for (std::string& argument : arguments[i])
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        children.push_back(child);
    }
    int failures = 0;
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(failures, 0);
    const std::map<std::string, std::string> files = Snapshot(folder.Path(""));
    // The study and one .txt or a .sps with its .dat per export, nothing else.
    EXPECT_EQ(files.size(), 1u + count / 2 + count);
    for (int i = 0; i < count; ++i) {
        const std::string name = "x" + std::to_string(i) + (i % 2 ? ".txt" : ".sps");
        ASSERT_EQ(files.count(name), 1u) << name;
        if (i % 2 == 0)
            EXPECT_NE(files.at(name).find(folder.Path("x" + std::to_string(i) + ".dat")), std::string::npos);
    }
}

// A link at any name an export writes is replaced by the new file; the file
// it pointed to keeps its content and its mode.
TEST(SafeOutput, LinksAtOutputNamesAreReplacedNeverFollowed) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study);
    const std::string victim = folder.Write("victim", "precious");
    ::chmod(victim.c_str(), 0444);
    fs::create_directory(folder.Path("out"));
    for (const TTypeFiles& type : Types) {
        SCOPED_TRACE(type.Tag);
        for (const std::string& name : type.Files)
            fs::create_symlink(victim, folder.Path("out/" + name));
        TCommandRun run = RunTool(folder, "study-export", {type.Tag, folder.Path("out/x"), study});
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        for (const std::string& name : type.Files) {
            EXPECT_FALSE(fs::is_symlink(folder.Path("out/" + name))) << name;
            fs::remove(folder.Path("out/" + name));
        }
        EXPECT_EQ(TTempFolder::Read(victim), "precious");
        struct stat info {};
        ASSERT_EQ(::stat(victim.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
    }
    // The documentation exports the same way.
    fs::create_symlink(victim, folder.Path("out/doc.rdf"));
    TCommandRun run = RunTool(folder, "study-export", {"--dublin-core", folder.Path("out/doc.rdf"), study});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_FALSE(fs::is_symlink(folder.Path("out/doc.rdf")));
    EXPECT_EQ(TTempFolder::Read(victim), "precious");

    // Deleting a link removes the link alone.
    fs::create_symlink(victim, folder.Path("link"));
    EXPECT_TRUE(FileUtils::DeleteFile(FileUtils::TFileName(folder.Path("link"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path("link"))));
    struct stat info {};
    ASSERT_EQ(::stat(victim.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// Outputs that name no file, or a folder that takes none, are refused with a
// message before anything is written.
TEST(SafeOutput, FoldersAsOutputAndMissingFoldersAreRefusedByName) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study);
    fs::create_directory(folder.Path("out"));
    for (const std::string& output : {folder.Path("out") + "/", folder.Path("out"), folder.Path("out/."),
                                      folder.Path("out/..")}) {
        for (const char* command : {"txt", "sav", "--ddi", "--dublin-core"}) {
            SCOPED_TRACE(output + " " + command);
            TCommandRun run = RunTool(folder, "study-export", {command, output, study});
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Err, "study-export: The output \"" + output + "\" names a folder, not a file.\n");
            EXPECT_TRUE(fs::is_empty(folder.Path("out")));
        }
    }
    const std::string missing = folder.Path("missing/deeper");
    for (const char* command : {"txt", "dta8", "--ddi", "--dublin-core"}) {
        SCOPED_TRACE(command);
        TCommandRun run = RunTool(folder, "study-export", {command, missing + "/x", study});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find("Unable to write into the folder \"" + missing + "\"."), std::string::npos) << run.Err;
    }
    TCommandRun run = RunTool(folder, "study-copy", {study, "1", missing + "/x"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("Unable to write into the folder \"" + missing + "\"."), std::string::npos) << run.Err;
    if (::geteuid() != 0) {
        // A read-only folder names the folder, not a temporary file.
        ::chmod(folder.Path("out").c_str(), 0555);
        run = RunTool(folder, "study-export", {"sav", folder.Path("out/x"), study});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find("Unable to write into the folder \"" + folder.Path("out") + "\"."), std::string::npos)
            << run.Err;
        ::chmod(folder.Path("out").c_str(), 0755);
    }
}

// An export ended by SIGTERM or SIGINT leaves none of its temporary files.
TEST(SafeOutput, ASignalDuringAnExportRemovesItsTemporaryFiles) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study, 200000);
    fs::create_directory(folder.Path("out"));
    folder.Write("out/x.sav", "old");
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::string arguments[] = {Tool("study-export"), "sav", folder.Path("out/x"), study};
        char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
        // Until the export has made its temporary folders.
        for (int i = 0; i < 2000 && Snapshot(folder.Path("out")).size() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::map<std::string, std::string> left = Snapshot(folder.Path("out"));
        EXPECT_EQ(left, (std::map<std::string, std::string>{{"x.sav", "old"}})) << left.size();
    }
}

TEST(SafeOutput, AStagedOutputPutsBackEveryFileWhenOneCannotBeReplaced) {
    TTempFolder folder;
    folder.Write("x.sps", "old sps");
    fs::create_directory(folder.Path("x.dat"));
    DatasetIO::TStagedOutput staged(FileUtils::TFileName(folder.Path("x.sps")));
    std::ofstream(staged.StagedTarget().GetFullName()) << "new sps";
    std::ofstream(staged.StagedTarget().GetFullNameWithExtension("dat")) << "new dat";
    EXPECT_EQ(staged.Commit(), "Was unable to overwrite the file \"" + folder.Path("x.dat") + "\".");
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.sps")), "old sps");
    EXPECT_TRUE(fs::is_directory(folder.Path("x.dat")));
}

} // namespace
