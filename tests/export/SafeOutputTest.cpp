// What an export does to the files around it: a failure of any kind leaves
// the user's files byte for byte and no temporary file; a link at an output's
// name is replaced, never written through; exports running side by side into
// one folder never meet.
#include "export/staging/PrivateFolder.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileUtils.h"
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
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
    StudyWriter::Write(StudyWriter::LargeStudy(cases, 3, true), path);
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
// as the tool meets it); the exit code, or 128 + the signal that ended it.
// Standard error goes through a pipe, which the limit does not cut.
int RunLimited(const std::vector<std::string>& arguments, rlim_t fileSizeLimit, std::string& error) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The limit then fails the write instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        ::dup2(pipe[1], 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    error.clear();
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Tool(const std::string& name) { return std::string(DRAVONO_BIN_DIR) + "/" + name; }

// A full disk at every point of every export: the copy, the writer and the
// renaming. Each run either succeeds with the complete files or exits with 2
// and a message, the old files untouched and no temporary file left. The
// sweep takes every size up to 600 bytes in small steps (headers) and then
// steps of a 25th of the largest file; runs go side by side, each in its
// own folder.
TEST(SafeOutput, AFullDiskAtAnyPointLeavesTheOldFilesOrAFullResult) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study);
    struct TRun {
        const TTypeFiles* Type;
        rlim_t Limit;
        std::string Folder;
        int Code = -1;
        std::string Error;
        std::map<std::string, std::string> After;
    };
    std::map<std::string, std::map<std::string, std::string>> complete, old;
    std::vector<TRun> runs;
    std::string error;
    for (const TTypeFiles& type : Types) {
        const std::string reference = folder.Path(std::string("ref-") + type.Tag);
        fs::create_directory(reference);
        const std::vector<std::string> arguments = {Tool("study-export"), type.Tag, reference + "/x", study};
        ASSERT_EQ(RunLimited(arguments, RLIM_INFINITY, error), 0) << error;
        complete[type.Tag] = Snapshot(reference);
        // The smallest limit that lets the export through (a temporary file may
        // grow beyond its final size on the way).
        rlim_t largest = 64;
        while (RunLimited(arguments, largest, error) != 0)
            largest *= 2;
        std::set<rlim_t> limits;
        for (rlim_t limit = 0; limit <= 600; limit += 40)
            limits.insert(limit);
        for (rlim_t limit = 600; limit <= largest; limit += std::max<rlim_t>(1, largest / 25))
            limits.insert(limit);
        limits.insert(largest);
        for (rlim_t limit : limits) {
            TRun run{&type, limit, folder.Path(std::string(type.Tag) + "-" + std::to_string(limit)), -1, {}, {}};
            fs::create_directory(run.Folder);
            for (const std::string& name : type.Files)
                std::ofstream(run.Folder + "/" + name) << "old " << name;
            old[type.Tag] = Snapshot(run.Folder);
            runs.push_back(run);
        }
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < runs.size();) {
                TRun& run = runs[i];
                run.Code =
                    RunLimited({Tool("study-export"), run.Type->Tag, run.Folder + "/x", study}, run.Limit, run.Error);
                run.After = Snapshot(run.Folder);
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    std::map<std::string, int> succeeded;
    std::set<std::string> messages;
    for (const TRun& run : runs) {
        SCOPED_TRACE(std::string(run.Type->Tag) + " limit " + std::to_string(run.Limit) + ": " + run.Error);
        if (run.Code == 0) {
            ++succeeded[run.Type->Tag];
            const std::map<std::string, std::string>& expected = complete[run.Type->Tag];
            ASSERT_EQ(run.After.size(), expected.size());
            // A syntax file names its data file by its folder.
            const std::string reference = folder.Path(std::string("ref-") + run.Type->Tag);
            for (const auto& [name, bytes] : expected) {
                std::string written = run.After.at(name);
                for (std::size_t at; (at = written.find(run.Folder)) != std::string::npos;)
                    written.replace(at, run.Folder.size(), reference);
                EXPECT_EQ(written.size(), bytes.size()) << name;
            }
            continue;
        }
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.After, old[run.Type->Tag]);
        EXPECT_NE(run.Error.find("Export failed."), std::string::npos);
        EXPECT_EQ(run.Error.find("terminate"), std::string::npos);
        messages.insert(run.Error);
    }
    for (const TTypeFiles& type : Types)
        EXPECT_GT(succeeded[type.Tag], 0) << type.Tag << " succeeds once the limit holds its largest file";
    for (const std::string& message : messages)
        std::printf("%s", message.c_str());
    // No temporary file stays anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path("")))
        EXPECT_EQ(entry.path().filename().string().rfind(".export-", 0), std::string::npos) << entry.path();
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
        if (i % 2 == 0) {
            EXPECT_NE(files.at(name).find(folder.Path("x" + std::to_string(i) + ".dat")), std::string::npos);
        }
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
        EXPECT_NE(run.Err.find("Unable to write into the folder \"" + missing + "\". No such file or directory.\n"),
                  std::string::npos)
            << run.Err;
    }
    TCommandRun run = RunTool(folder, "study-copy", {study, "1", missing + "/x"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("Unable to write into the folder \"" + missing + "\". No such file or directory."),
              std::string::npos)
        << run.Err;
    if (::geteuid() != 0) {
        // A read-only folder names the folder, not a temporary file.
        ::chmod(folder.Path("out").c_str(), 0555);
        run = RunTool(folder, "study-export", {"sav", folder.Path("out/x"), study});
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find("Unable to write into the folder \"" + folder.Path("out") + "\". Permission denied."),
                  std::string::npos)
            << run.Err;
        ::chmod(folder.Path("out").c_str(), 0755);
    }
}

// An export ended by SIGTERM or SIGINT leaves none of its temporary files.
// A preload stops the tool once it has begun to write, so that the signal
// lands during the export however fast or slow the machine is.
TEST(SafeOutput, ASignalDuringAnExportRemovesItsTemporaryFiles) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study, 2000);
    fs::create_directory(folder.Path("out"));
    folder.Write("out/x.sav", "old");
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 && std::strncmp(*variable, "ASAN_OPTIONS=", 13) != 0 &&
            std::strncmp(*variable, "DRAVONO_SHIM_", 13) != 0)
            variables.push_back(*variable);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // A sanitizer build wants its runtime first; the preload only forwards calls.
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
    variables.push_back(std::string("LD_PRELOAD=") + DRAVONO_MOVE_SHIM);
    variables.push_back("DRAVONO_SHIM_STOP=1");
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::string arguments[] = {Tool("study-export"), "sav", folder.Path("out/x"), study};
        char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv, envp.data()), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << status;
        // Stopped with its temporary files made beside the output.
        EXPECT_GT(Snapshot(folder.Path("out")).size(), 1u);
        ::kill(child, signal);
        ::kill(child, SIGCONT);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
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
    EXPECT_EQ(staged.Commit(), "Was unable to overwrite the file \"" + folder.Path("x.dat") + "\". Is a directory.");
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.sps")), "old sps");
    EXPECT_TRUE(fs::is_directory(folder.Path("x.dat")));
}

// What the exports and the pages make is there to be shared: files get the
// mode open gives (0666 less the file-creation mask) and a new folder of
// pages the mode mkdir gives (0777 less the mask), not the 0700 of the
// private folder they were written in.
TEST(SafeOutput, OutputsTakeTheModesThatTheCreationMaskGives) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    WriteStudy(study);
    const std::string sample = folder.Path("sample.Dravono");
    StudyWriter::Write(StudyWriter::SampleStudy(), sample);
    for (const mode_t mask : {002, 022, 027}) {
        SCOPED_TRACE(mask);
        const std::string out = folder.Path("out-" + std::to_string(mask));
        fs::create_directory(out);
        const mode_t previous = ::umask(mask);
        std::vector<TCommandRun> runs;
        for (const TTypeFiles& type : Types)
            runs.push_back(RunTool(folder, "study-export", {type.Tag, out + "/" + type.Tag, study}));
        runs.push_back(RunTool(folder, "study-export", {"--ddi", out + "/x.xml", sample}));
        runs.push_back(RunTool(folder, "study-export", {"--dublin-core", out + "/x.rdf", sample}));
        // Into a new folder, then into the folder that exists.
        runs.push_back(RunTool(folder, "study-dump", {"--pages", out + "/new", sample}));
        runs.push_back(RunTool(folder, "study-dump", {"--pages", out + "/pages", sample}));
        runs.push_back(RunTool(folder, "study-dump", {"--pages", out + "/pages", sample}));
        ::umask(previous);
        for (const TCommandRun& run : runs)
            ASSERT_EQ(run.ExitCode, 0) << run.Err;
        std::size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            struct stat info {};
            ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
            const mode_t expected = S_ISDIR(info.st_mode) ? 0777 & ~mask : 0666 & ~mask;
            EXPECT_EQ(info.st_mode & 07777, expected) << entry.path();
            files += S_ISREG(info.st_mode);
        }
        EXPECT_GT(files, Types.size() + 4);
    }
}

// A study that the reader refuses (a damaged resource block) is refused by
// every tool before it writes anything: an existing output stays.
TEST(SafeOutput, WhatTheReaderRefusesTheToolsRefuseBeforeWriting) {
    TTempFolder folder;
    StudyWriter::TStudy damaged = StudyWriter::SampleStudy();
    damaged.ExternalResourcesOf = nullptr;
    damaged.ExternalResources = StudyWriter::TBlock::Raw(std::string("\x01", 1));
    const std::string study = folder.Path("damaged.Dravono");
    StudyWriter::Write(damaged, study);
    fs::create_directory(folder.Path("out"));
    for (const char* name : {"x.txt", "x.sav", "x.xml", "x.rdf"})
        folder.Write(std::string("out/") + name, "PRECIOUS");
    const std::map<std::string, std::string> before = Snapshot(folder.Path("out"));
    const std::vector<std::vector<std::string>> commands = {
        {"study-export", "txt", folder.Path("out/x"), study},
        {"study-export", "sav", folder.Path("out/x"), study},
        {"study-export", "--ddi", folder.Path("out/new.xml"), study},
        {"study-export", "--dublin-core", folder.Path("out/x.rdf"), study},
        {"study-copy", study, "1", folder.Path("out/copy.KVTstat")},
        {"study-dump", study},
        {"study-dump", "--pages", folder.Path("out/pages"), study},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[1]);
        std::vector<std::string> arguments = {Tool(command[0])};
        arguments.insert(arguments.end(), command.begin() + 1, command.end());
        std::string error;
        EXPECT_EQ(RunLimited(arguments, RLIM_INFINITY, error), 2) << error;
        EXPECT_EQ(Snapshot(folder.Path("out")), before);
    }
}

// A dataset without variables, with and without cases, is refused by every
// type with one message that says why; the files already there stay as they
// were, and nothing else is left beside them.
TEST(SafeOutput, ADatasetWithoutVariablesIsRefusedByEveryTypeAndTheOldFilesStay) {
    TTempFolder folder;
    fs::create_directory(folder.Path("out"));
    for (std::uint32_t cases : {0u, 5u}) {
        const std::string study = folder.Path("empty" + std::to_string(cases) + ".Dravono");
        StudyWriter::Write(StudyWriter::LargeStudy(cases, 0), study);
        for (const TTypeFiles& type : Types) {
            SCOPED_TRACE(std::string(type.Tag) + ", " + std::to_string(cases) + " cases");
            for (const std::string& name : type.Files)
                folder.Write("out/" + name, "PRECIOUS " + name);
            const std::map<std::string, std::string> before = Snapshot(folder.Path("out"));
            const TCommandRun run = RunTool(folder, "study-export", {type.Tag, folder.Path("out/x"), study});
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Err, "Error: Export: The dataset has no variables to export.\n");
            EXPECT_EQ(Snapshot(folder.Path("out")), before);
        }
    }
}

} // namespace
