// Moving finished files into place. The tools run as users run them, under a
// preload (tests/support/MoveShim.cpp) that makes the file system refuse
// rename flags, or links as well, and that signals the tool or fails a call
// at a chosen step of the move. Whatever happens, the output folder holds
// all the old files or all the new ones, complete, and nothing else.
#include "export/staging/FileMoves.h"
#include "export/staging/PrivateFolder.h"
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using TFiles = std::map<std::string, std::string>;

// The file systems the preload stands in for.
struct TFileSystem {
    const char* Name;
    std::vector<std::string> Environment;
};

const std::vector<TFileSystem> FileSystems = {
    {"local", {}},
    {"no rename flags (NFS)", {"DRAVONO_SHIM_NO_RENAME_FLAGS=1"}},
    {"no rename flags, no links", {"DRAVONO_SHIM_NO_RENAME_FLAGS=1", "DRAVONO_SHIM_NO_LINKS=1"}},
};

std::string Tool(const std::string& name) { return std::string(DRAVONO_BIN_DIR) + "/" + name; }

std::string RealPath(const std::string& path) { return fs::canonical(path).string(); }

// Every file below Folder by its relative path, with Folder's path in the
// contents written as "<out>" (syntax files name their data by it).
TFiles Snapshot(const std::string& folder) {
    TFiles files;
    const std::string real = RealPath(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            // Folders show through their files; an empty one is left over.
            if (fs::is_empty(entry.path()))
                files[name] = "<empty folder>";
            continue;
        }
        std::string content = TTempFolder::Read(entry.path().string());
        for (std::size_t at; (at = content.find(real)) != std::string::npos;)
            content.replace(at, real.size(), "<out>");
        files[name] = content;
    }
    return files;
}

struct TRun {
    int Code = -1; // the exit code, or 128 + the signal that ended the tool
    std::string Error;
};

// A tool started by Start; Finish waits for it.
struct TChild {
    pid_t Process = -1;
    int ErrorPipe = -1;
};

// Starts a tool of the build in Directory under the preload, with
// Environment added to this process's; standard error goes through a pipe.
TChild Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
             const std::string& directory) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0 && std::strncmp(*variable, "ASAN_OPTIONS=", 13) != 0 &&
            std::strncmp(*variable, "DRAVONO_SHIM_", 13) != 0)
            variables.push_back(*variable);
    variables.push_back(std::string("LD_PRELOAD=") + DRAVONO_MOVE_SHIM);
    // A sanitizer build wants its runtime first; the preload only forwards calls.
    const char* asan = std::getenv("ASAN_OPTIONS");
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                        "verify_asan_link_order=0");
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    TChild child;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return child;
    child.Process = ::fork();
    if (child.Process == 0) {
        ::dup2(pipe[1], 2);
        if (::chdir(directory.c_str()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    child.ErrorPipe = pipe[0];
    return child;
}

// Whether the tool has ended, without collecting it (Finish does that).
bool Ended(const TChild& child) {
    siginfo_t info{};
    return child.Process < 0 ||
           ::waitid(P_PID, static_cast<id_t>(child.Process), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == child.Process;
}

TRun Finish(const TChild& child) {
    TRun run;
    if (child.Process < 0)
        return run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.ErrorPipe, buffer, sizeof buffer)) > 0;)
        run.Error.append(buffer, static_cast<std::size_t>(n));
    ::close(child.ErrorPipe);
    int status = 0;
    ::waitpid(child.Process, &status, 0);
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs the jobs on a few threads.
void RunAll(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency() / 2); ++t)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;)
                job(i);
        });
    for (std::thread& thread : threads)
        thread.join();
}

// One export as a user runs it: the command (OUTPUT relative to the work
// folder "out"), and the files in "out" before it runs.
struct TExport {
    std::string Name;
    std::vector<std::string> Command; // {tool, arguments...}
    TFiles Old;
};

TFiles OldFiles(std::initializer_list<const char*> names) {
    TFiles files;
    for (const char* name : names)
        files[name] = std::string("old ") + name;
    return files;
}

// A work folder of one run: "out" with the old files, "tmp" for the copy.
class TWorkFolder {
public:
    TWorkFolder(const TTempFolder& root, std::size_t index, const TFiles& old)
        : MPath(root.Path("run-" + std::to_string(index))) {
        fs::create_directories(MPath + "/out");
        fs::create_directories(MPath + "/tmp");
        for (const auto& [name, content] : old) {
            fs::create_directories(fs::path(MPath + "/out/" + name).parent_path());
            std::ofstream(MPath + "/out/" + name, std::ios::binary) << content;
        }
    }
    ~TWorkFolder() { fs::remove_all(MPath); }

    // STUDY and DOCS in the command stand for the two studies.
    TChild Start(const TExport& job, const std::string& study, const std::string& docs,
                 std::vector<std::string> environment) const {
        std::vector<std::string> arguments = {Tool(job.Command[0])};
        for (std::size_t i = 1; i < job.Command.size(); ++i)
            arguments.push_back(job.Command[i] == "STUDY" ? study : job.Command[i] == "DOCS" ? docs : job.Command[i]);
        environment.push_back("TMPDIR=" + MPath + "/tmp");
        return ::Start(arguments, environment, MPath);
    }
    TRun Run(const TExport& job, const std::string& study, const std::string& docs,
             const std::vector<std::string>& environment) const {
        return Finish(Start(job, study, docs, environment));
    }
    std::string OutFolder() const { return MPath + "/out"; }
    TFiles Out() const { return Snapshot(OutFolder()); }
    TFiles Temp() const { return Snapshot(MPath + "/tmp"); }
    std::string Log() const { return MPath + "/shim.log"; }

private:
    std::string MPath;
};

// The exports whose moves the tests break, each with old files at its names.
std::vector<TExport> Exports() {
    return {
        {"sps", {"study-export", "sps", "out/x", "STUDY"}, OldFiles({"x.sps", "x.dat"})},
        {"sas", {"study-export", "sas", "out/x", "STUDY"}, OldFiles({"x.sas", "x.dat"})},
        {"kvf96", {"study-export", "kvf96", "out/x", "STUDY"}, OldFiles({"x.kvf", "x.ind", "x.dkm"})},
        {"kvf96 into a new name", {"study-export", "kvf96", "out/x", "STUDY"}, OldFiles({"keep"})},
        {"dta8", {"study-export", "dta8", "out/x", "STUDY"}, OldFiles({"x.dta"})},
        {"txt", {"study-export", "txt", "out/x", "STUDY"}, OldFiles({"x.txt"})},
        {"ddi", {"study-export", "--ddi", "out/x.xml", "DOCS"}, OldFiles({"keep"})},
        {"ddi over an old file", {"study-export", "--ddi", "out/x.xml", "DOCS"}, OldFiles({"x.xml"})},
        {"dublin core", {"study-export", "--dublin-core", "out/x.rdf", "DOCS"}, OldFiles({"keep"})},
        {"study-copy", {"study-copy", "STUDY", "1", "out/copy.KVTstat"}, OldFiles({"keep"})},
        {"pages into a folder",
         {"study-dump", "--pages", "out/pages", "DOCS"},
         OldFiles({"pages/index.json", "pages/page-0001.html", "pages/page-0002.html"})},
        {"pages into a new folder", {"study-dump", "--pages", "out/pages", "DOCS"}, OldFiles({"keep"})},
    };
}

bool HasPrivateFolder(const TFiles& files) {
    for (const auto& [name, content] : files)
        if (name.find(".export-") != std::string::npos)
            return true;
    return false;
}

// Files without the private folders that Message names as left behind (a
// clean-up that failed), as the user who read it sees what the export made;
// an old file the message says is kept there stays. Count adds the folders.
TFiles WithoutLeftBehind(const TFiles& files, const std::string& message, std::size_t* count = nullptr) {
    const std::string opening = "The folder \"", closing = "\" is left behind";
    std::vector<std::string> folders;
    for (std::size_t at = 0; (at = message.find(closing, at)) != std::string::npos; at += closing.size()) {
        const std::size_t start = message.rfind(opening, at);
        const std::string path = message.substr(start + opening.size(), at - start - opening.size());
        folders.push_back(path.substr(path.find_last_of('/') + 1));
    }
    if (count)
        *count += folders.size();
    TFiles kept;
    for (const auto& [name, content] : files) {
        const std::string path = "/" + name + "/";
        const bool inside = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
            return path.find("/" + folder + "/") != std::string::npos;
        });
        if (!inside || message.find("/" + name + "\".") != std::string::npos)
            kept[name] = content;
    }
    return kept;
}

// Whether a private folder stands below Folder at this moment, while a tool
// may be making and removing files there: an entry that goes while it is
// looked at is no error, only not found this time.
bool PrivateFolderNow(const std::string& folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->path().filename().string().rfind(".export-", 0) == 0)
            return true;
    return false;
}

long LineCount(const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

// Studies small enough to run hundreds of exports: one whose dataset every
// type writes, one with the documentation and templates of DDI and the pages.
class MoveIntoPlace : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Root = new TTempFolder;
        StudyWriter::Write(StudyWriter::LargeStudy(20, 3, true), Root->Path("study.Dravono"));
        StudyWriter::Write(StudyWriter::SmallStudy(), Root->Path("docs.Dravono"));
    }
    static void TearDownTestSuite() {
        delete Root;
        Root = nullptr;
    }
    static std::string Study() { return Root->Path("study.Dravono"); }
    static std::string Docs() { return Root->Path("docs.Dravono"); }

    // What an export does undisturbed: its files and its steps.
    struct TReference {
        TFiles New;
        long Steps = 0;
    };
    // Each job on each file system, in that order (job index fastest).
    static std::vector<TReference> RunUndisturbed(const std::vector<TExport>& jobs, const TTempFolder& root,
                                                  const std::string& clock) {
        std::vector<TReference> references(FileSystems.size() * jobs.size());
        RunAll(references.size(), [&](std::size_t i) {
            const TExport& job = jobs[i % jobs.size()];
            TWorkFolder work(root, i, job.Old);
            std::vector<std::string> environment = FileSystems[i / jobs.size()].Environment;
            environment.push_back(clock);
            environment.push_back("DRAVONO_SHIM_LOG=" + work.Log());
            if (work.Run(job, Study(), Docs(), environment).Code == 0)
                references[i] = {work.Out(), LineCount(TTempFolder::Read(work.Log()))};
        });
        return references;
    }

    static TTempFolder* Root;
};

TTempFolder* MoveIntoPlace::Root = nullptr;

// Every export on every kind of file system, into old files or new names.
TEST_F(MoveIntoPlace, EveryExportWorksWhereRenameFlagsOrLinksAreRefused) {
    std::vector<TExport> jobs = Exports();
    for (const char* tag : {"sav", "por", "dta7", "sta", "dbf", "dif", "dat"})
        jobs.push_back({tag, {"study-export", tag, "out/x", "STUDY"}, OldFiles({"keep"})});
    struct TCase {
        const TFileSystem* System;
        const TExport* Job;
        TRun Result;
        TFiles Out, Temp;
        std::string Log;
    };
    std::vector<TCase> cases;
    for (const TFileSystem& system : FileSystems)
        for (const TExport& job : jobs)
            cases.push_back({&system, &job, {}, {}, {}, {}});
    TTempFolder root;
    RunAll(cases.size(), [&](std::size_t i) {
        TCase& c = cases[i];
        TWorkFolder work(root, i, c.Job->Old);
        std::vector<std::string> environment = c.System->Environment;
        environment.push_back("DRAVONO_SHIM_LOG=" + work.Log());
        c.Result = work.Run(*c.Job, Study(), Docs(), environment);
        c.Out = work.Out();
        c.Temp = work.Temp();
        c.Log = TTempFolder::Read(work.Log());
    });
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.System->Name) + ": " + c.Job->Name);
        EXPECT_EQ(c.Result.Code, 0) << c.Result.Error;
        EXPECT_TRUE(c.Temp.empty());
        EXPECT_FALSE(HasPrivateFolder(c.Out));
        // Every old file replaced, or new files beside the one to keep.
        for (const auto& [name, content] : c.Job->Old)
            EXPECT_EQ(c.Out.count(name) && c.Out.at(name) != content, name != "keep") << name;
        EXPECT_GT(c.Out.size(), c.Job->Old.count("keep"));
        // The fallback that ran where a move must not replace: a link where
        // rename flags are refused, a plain rename where links are refused too.
        const bool noReplace =
            c.Job->Old.size() > 1 || c.Job->Name == "kvf96 into a new name" || c.Job->Name == "study-copy";
        if (c.System->Environment.size() == 1 && noReplace) {
            EXPECT_NE(c.Log.find(" link 0"), std::string::npos) << c.Log;
        }
        if (c.System->Environment.size() == 2) {
            EXPECT_EQ(c.Log.find(" link 0"), std::string::npos) << c.Log;
        }
    }
}

// The steps a sweep stops at: all of them when there are few, else the
// first and last few and some between.
std::vector<long> StepsToTry(long count) {
    std::vector<long> steps;
    for (long step = 1; step <= count; ++step)
        if (count <= 12 || step <= 4 || step > count - 4 || step % (count / 4) == 0)
            steps.push_back(step);
    return steps;
}

// A signal (SIGTERM, SIGINT or SIGHUP) or a failing call at any step of the
// move, on every kind of file system: the old files stay, or the new ones are
// all in place; never a mix, never a private folder left.
TEST_F(MoveIntoPlace, ASignalOrAFailureAtAnyStepLeavesAllOldOrAllNewFiles) {
    const std::vector<TExport> jobs = Exports();
    TTempFolder root;
    // Every run writes the same time stamps, however long the sweep takes.
    const std::string clock = "DRAVONO_SHIM_CLOCK=" + std::to_string(std::time(nullptr));
    const std::vector<TReference> references = RunUndisturbed(jobs, root, clock);
    struct TCase {
        std::size_t Reference;
        long Step;
        bool Signal;
        TRun Result;
        TFiles Out, Temp;
    };
    std::vector<TCase> cases;
    for (std::size_t r = 0; r < references.size(); ++r) {
        ASSERT_GT(references[r].Steps, 0) << jobs[r % jobs.size()].Name;
        for (long step : StepsToTry(references[r].Steps))
            for (bool signal : {true, false})
                cases.push_back({r, step, signal, {}, {}, {}});
    }
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    std::size_t leftBehind = 0, copiesSignalledInPlace = 0;
    RunAll(cases.size(), [&](std::size_t i) {
        TCase& c = cases[i];
        const TExport& job = jobs[c.Reference % jobs.size()];
        TWorkFolder work(root, references.size() + i, job.Old);
        std::vector<std::string> environment = FileSystems[c.Reference / jobs.size()].Environment;
        environment.push_back(clock);
        environment.push_back(c.Signal ? "DRAVONO_SHIM_SIGNAL=" + std::to_string(c.Step) + ":" +
                                             std::to_string(signals[c.Step % 3])
                                       : "DRAVONO_SHIM_FAIL=" + std::to_string(c.Step));
        c.Result = work.Run(job, Study(), Docs(), environment);
        c.Out = work.Out();
        c.Temp = work.Temp();
    });
    for (const TCase& c : cases) {
        const TExport& job = jobs[c.Reference % jobs.size()];
        SCOPED_TRACE(std::string(FileSystems[c.Reference / jobs.size()].Name) + ": " + job.Name +
                     (c.Signal ? ", signal" : ", failure") + " at step " + std::to_string(c.Step));
        // A clean-up that fails leaves its folder, and says which, where and why.
        const TFiles out = WithoutLeftBehind(c.Out, c.Result.Error, &leftBehind);
        EXPECT_FALSE(HasPrivateFolder(out)) << c.Result.Error;
        if (c.Signal) {
            // Once every file is in place, study-export and study-copy have done their work.
            const bool placed = job.Command[0] != "study-dump" && out == references[c.Reference].New;
            EXPECT_EQ(c.Result.Code, placed ? 0 : 128 + signals[c.Step % 3]) << c.Result.Error;
            copiesSignalledInPlace += placed && job.Command[0] == "study-copy";
        } else {
            EXPECT_TRUE(c.Result.Code == 0 || c.Result.Code == 2) << c.Result.Code << c.Result.Error;
        }
        if (c.Result.Code == 0) {
            EXPECT_EQ(out, references[c.Reference].New);
        } else if (c.Result.Code == 2) {
            EXPECT_EQ(out, job.Old) << c.Result.Error;
        } else {
            EXPECT_TRUE(out == job.Old || out == references[c.Reference].New) << out.size();
        }
        EXPECT_TRUE(c.Temp.empty());
    }
    // The sweep reaches the clean-ups that fail, and signals study-copy once its copy is in place.
    EXPECT_GT(leftBehind, 0u);
    EXPECT_GT(copiesSignalledInPlace, 0u);
}

// The words a message gives for the errors the sweeps inject.
std::string Cause(int error) {
    return error == EIO ? "Input/output error" : error == ESTALE ? "Stale file handle" : "Not enough free disk space";
}

// Two faults at once, and a disk that has gone: a signal after any step of
// the move with the next step failing, one step failing, and every step from
// one on failing, with the errors a disk or an NFS server gives (EIO, ENOSPC,
// EDQUOT, ESTALE). No old file is ever lost: each is at its name, or under a
// name beside it (or in the private folder) that the message gives; or all
// the new files are in place. A refused move says why.
TEST_F(MoveIntoPlace, NoSignalOrFailedStepEverLosesAnOldFile) {
    std::vector<TExport> jobs;
    for (const TExport& job : Exports())
        if (job.Name == "sps" || job.Name == "kvf96" || job.Name == "dta8" || job.Name == "pages into a folder")
            jobs.push_back(job);
    TTempFolder root;
    const std::string clock = "DRAVONO_SHIM_CLOCK=" + std::to_string(std::time(nullptr));
    const std::vector<TReference> references = RunUndisturbed(jobs, root, clock);
    enum TPlan { SignalThenFailure, OneFailure, FailureFromThenOn };
    const char* const planNames[] = {"a signal, then a failure", "one failure", "every step failing"};
    const int errors[] = {EIO, ENOSPC, EDQUOT, ESTALE};
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    struct TCase {
        std::size_t Reference;
        long Step;
        TPlan Plan;
        int Error;
        TRun Result;
        TFiles Out, Temp;
    };
    std::vector<TCase> cases;
    for (std::size_t r = 0; r < references.size(); ++r) {
        ASSERT_GT(references[r].Steps, 0) << jobs[r % jobs.size()].Name;
        for (long step = 1; step <= references[r].Steps; ++step)
            for (TPlan plan : {SignalThenFailure, OneFailure, FailureFromThenOn})
                cases.push_back({r, step, plan, errors[(step + plan) % 4], {}, {}, {}});
    }
    RunAll(cases.size(), [&](std::size_t i) {
        TCase& c = cases[i];
        const TExport& job = jobs[c.Reference % jobs.size()];
        TWorkFolder work(root, references.size() + i, job.Old);
        std::vector<std::string> environment = FileSystems[c.Reference / jobs.size()].Environment;
        environment.push_back(clock);
        environment.push_back("DRAVONO_SHIM_ERRNO=" + std::to_string(c.Error));
        const std::string step = std::to_string(c.Step);
        if (c.Plan == SignalThenFailure) {
            environment.push_back("DRAVONO_SHIM_SIGNAL=" + step + ":" + std::to_string(signals[c.Step % 3]));
            environment.push_back("DRAVONO_SHIM_FAIL=" + std::to_string(c.Step + 1));
        } else {
            environment.push_back((c.Plan == OneFailure ? "DRAVONO_SHIM_FAIL=" : "DRAVONO_SHIM_FAIL_FROM=") + step);
        }
        c.Result = work.Run(job, Study(), Docs(), environment);
        c.Out = work.Out();
        c.Temp = work.Temp();
    });
    std::size_t kept = 0, leftBehind = 0;
    for (const TCase& c : cases) {
        const TExport& job = jobs[c.Reference % jobs.size()];
        const TFiles& fresh = references[c.Reference].New;
        SCOPED_TRACE(std::string(FileSystems[c.Reference / jobs.size()].Name) + ": " + job.Name + ", " +
                     planNames[c.Plan] + " at step " + std::to_string(c.Step) + ", " + Cause(c.Error) + "\n" +
                     c.Result.Error);
        EXPECT_TRUE(c.Temp.empty());
        // What a failed clean-up left, the message names.
        const TFiles out = WithoutLeftBehind(c.Out, c.Result.Error, &leftBehind);
        if (out == fresh) {
            // All new files in place: a success, also for a signal that
            // came after the last move, except where study-dump has ended.
            EXPECT_TRUE(c.Result.Code == 0 || (job.Command[0] == "study-dump" && c.Result.Code > 128)) << c.Result.Code;
            continue;
        }
        EXPECT_EQ(c.Result.Code, c.Plan == SignalThenFailure ? 128 + signals[c.Step % 3] : 2);
        // Every old file at its name, or where the message says; nothing new.
        std::map<std::string, std::string> byContent;
        for (const auto& [name, content] : out)
            byContent[content] = name;
        for (const auto& [name, content] : job.Old) {
            ASSERT_TRUE(byContent.count(content)) << name << " is lost";
            const std::string& at = byContent[content];
            if (at == name)
                continue;
            ++kept;
            EXPECT_NE(c.Result.Error.find(" could not be put back"), std::string::npos);
            EXPECT_NE(c.Result.Error.find("/" + at + "\""), std::string::npos) << at;
        }
        EXPECT_EQ(out.size(), job.Old.size()) << "only the old files";
        // A refused move gives its cause.
        const std::string refused = "Was unable to overwrite the file \"";
        if (const std::size_t at = c.Result.Error.find(refused); at != std::string::npos) {
            const std::size_t end = c.Result.Error.find("\". ", at + refused.size());
            ASSERT_NE(end, std::string::npos);
            EXPECT_EQ(c.Result.Error.compare(end + 3, Cause(c.Error).size() + 1, Cause(c.Error) + "."), 0);
        }
    }
    // The sweep reaches the double faults it is for.
    EXPECT_GT(kept, 0u);
    EXPECT_GT(leftBehind, 0u);
}

// A signal from outside while the files are still being written, at a
// moment the test does not choose: the old files stay, or the new ones are
// all in place, and no private folder is left.
TEST_F(MoveIntoPlace, ASignalWhileTheFilesAreWrittenLeavesTheOldOrTheNewFiles) {
    TTempFolder root;
    const std::string large = root.Path("large.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(100000, 3, true), large);
    const std::string sample = root.Path("sample.Dravono");
    StudyWriter::Write(StudyWriter::SampleStudy(), sample);
    std::vector<TExport> jobs;
    for (const TExport& job : Exports())
        if (job.Name == "sps" || job.Name == "kvf96" || job.Name.rfind("pages", 0) == 0)
            jobs.push_back(job);
    std::size_t index = 0;
    const std::pair<int, int> signals[] = {{SIGTERM, 0}, {SIGINT, 20}, {SIGHUP, 80}};
    for (const TExport& job : jobs)
        for (const auto& [signal, delay] : signals) {
            SCOPED_TRACE(job.Name + ", signal " + std::to_string(signal));
            TWorkFolder work(root, index++, job.Old);
            const TChild child = work.Start(job, large, sample, {});
            // Until the tool has made its private folder beside the output
            // (however long a loaded machine takes to get there), and a
            // little longer.
            while (!PrivateFolderNow(work.OutFolder()) && !Ended(child))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            ::kill(child.Process, signal);
            const TRun run = Finish(child);
            EXPECT_TRUE(run.Code == 128 + signal || run.Code == 0) << run.Code << run.Error;
            const TFiles out = work.Out();
            EXPECT_FALSE(HasPrivateFolder(out));
            EXPECT_TRUE(work.Temp().empty());
            if (out == job.Old)
                continue;
            for (const auto& [name, content] : job.Old) {
                EXPECT_TRUE(name == "keep" || (out.count(name) && out.at(name) != content)) << name;
            }
        }
}

// Two exports to one name at once, over and over: the folder ends with the
// files of one of them, whole, on every kind of file system.
TEST_F(MoveIntoPlace, TwoExportsToOneNameLeaveTheFilesOfOne) {
    TTempFolder root;
    const std::string wide = root.Path("wide.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(30, 4, true), wide);
    const TExport job{"sps", {"study-export", "sps", "out/x", "STUDY"}, OldFiles({"x.sps", "x.dat"})};
    for (const TFileSystem& system : FileSystems) {
        SCOPED_TRACE(system.Name);
        TWorkFolder work(root, 0, job.Old);
        std::vector<TFiles> results;
        for (const std::string& study : {Study(), wide}) {
            ASSERT_EQ(work.Run(job, study, Docs(), system.Environment).Code, 0);
            results.push_back(work.Out());
        }
        ASSERT_NE(results[0], results[1]);
        for (int round = 0; round < 8; ++round) {
            std::vector<TRun> runs(2);
            RunAll(2, [&](std::size_t i) { runs[i] = work.Run(job, i ? wide : Study(), Docs(), system.Environment); });
            EXPECT_EQ(runs[0].Code, 0) << runs[0].Error;
            EXPECT_EQ(runs[1].Code, 0) << runs[1].Error;
            const TFiles out = work.Out();
            EXPECT_TRUE(out == results[0] || out == results[1]) << round;
        }
    }
}

// Undoing a commit acts only on what it finds: its own new file is taken
// away and the old one put back; a file that another export has put at a
// name stays, and the old file of that name is not put over it.
TEST(FileMoves, UndoingACommitNeverReplacesAnotherExportsFile) {
    TTempFolder folder;
    fs::create_directories(folder.Path("private/.previous"));
    const auto identity = [](const std::string& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return std::make_pair(info.st_dev, info.st_ino);
    };
    DatasetIO::TMoveJournal journal;
    for (const char* name : {"x.dat", "x.sps"}) {
        const std::string staged = folder.Write(std::string("private/") + name, std::string("new ") + name);
        const auto [device, inode] = identity(staged);
        journal.Entries.push_back(
            {staged, folder.Path(name), folder.Path(std::string("private/.previous/") + name), device, inode});
        folder.Write(std::string("private/.previous/") + name, std::string("old ") + name);
    }
    // x.dat was moved into place; x.sps as well, but another export has
    // replaced it since.
    ASSERT_EQ(DatasetIO::MoveNoReplace(journal.Entries[0].Staged.c_str(), journal.Entries[0].Final.c_str()), 0);
    folder.Write("x.sps", "another export's x.sps");
    // The old x.sps goes beside it, to the first name that is free.
    folder.Write("x.sps.previous", "a user's x.sps.previous");
    std::vector<std::string> told;
    const auto tell = [](const DatasetIO::TMoveEntry& entry, const char* keptAt, int error, void* context) {
        DatasetIO::TFixedText text;
        DatasetIO::KeptMessage(text, entry.Final.c_str(), keptAt, error);
        static_cast<std::vector<std::string>*>(context)->push_back(text.Text());
    };
    EXPECT_EQ(DatasetIO::UndoMoves(journal, tell, &told), 0u);
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.dat")), "old x.dat");
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.sps")), "another export's x.sps");
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.sps.previous")), "a user's x.sps.previous");
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.sps.previous.2")), "old x.sps");
    EXPECT_EQ(told, std::vector<std::string>{"The old file \"" + folder.Path("x.sps") +
                                             "\" could not be put back (File exists); it is kept as \"" +
                                             folder.Path("x.sps.previous.2") + "\"."});
    EXPECT_EQ(DatasetIO::MoveNoReplace(folder.Path("private/x.sps").c_str(), folder.Path("x.sps").c_str()), EEXIST);
}

// An old file that can go neither back nor beside its name (every name
// beside it taken) stays where it was set aside, and Undo counts it.
TEST(FileMoves, AnOldFileWithNoNameToGoToStaysSetAside) {
    TTempFolder folder;
    fs::create_directories(folder.Path("private/.previous"));
    DatasetIO::TMoveJournal journal;
    journal.Entries.push_back({folder.Path("private/x.dat"), folder.Path("x.dat"),
                               folder.Write("private/.previous/x.dat", "old x.dat"), 0, 0});
    folder.Write("x.dat", "another export's x.dat");
    folder.Write("x.dat.previous", "taken");
    for (int number = 2; number <= 99; ++number)
        folder.Write("x.dat.previous." + std::to_string(number), "taken");
    EXPECT_EQ(DatasetIO::UndoMoves(journal), 1u);
    EXPECT_EQ(TTempFolder::Read(folder.Path("private/.previous/x.dat")), "old x.dat");
    EXPECT_EQ(TTempFolder::Read(folder.Path("x.dat")), "another export's x.dat");
}

// The SPSS command file and the SAS program name the data file, and the SAS
// library, by where they stand, whatever OUTPUT looked like; no output of any
// type names the private folder it was written in.
TEST_F(MoveIntoPlace, CompanionFilesNameTheirDataWhereItStands) {
    TTempFolder root;
    TWorkFolder work(root, 0, OldFiles({"keep"}));
    fs::create_directories(root.Path("run-0/out/sub"));
    for (const char* output : {"out/x", "out/sub/../x", "out/sub/x"}) {
        SCOPED_TRACE(output);
        const std::string folder = RealPath((fs::path(root.Path("run-0")) / output).parent_path()) + "/";
        for (const char* tag : {"sps", "sas"})
            ASSERT_EQ(work.Run({tag, {"study-export", tag, output, "STUDY"}, {}}, Study(), Docs(), {}).Code, 0);
        const std::string base = folder + "x";
        EXPECT_NE(TTempFolder::Read(base + ".sps").find("DATA LIST FILE='" + base + ".dat'"), std::string::npos);
        const std::string sas = TTempFolder::Read(base + ".sas");
        EXPECT_EQ(sas.rfind("LIBNAME LIBRARY '" + folder + "';\nLIBNAME OUT '" + folder + "';\n", 0), 0u) << sas;
        EXPECT_NE(sas.find(" INFILE '" + base + ".dat' LRECL"), std::string::npos) << sas;
    }
    for (const char* tag : {"sav", "por", "dta8", "dta7", "sta", "kvf96", "dbf", "dif", "dat", "txt"})
        ASSERT_EQ(work.Run({tag, {"study-export", tag, "out/y", "STUDY"}, {}}, Study(), Docs(), {}).Code, 0);
    for (const auto& [name, content] : work.Out())
        EXPECT_EQ(content.find(".export-"), std::string::npos) << name;
}

// Private folders are registered for the signal clean-up however many exist
// at once, and making one, or failing to, leaves the signal mask as it was.
TEST(PrivateFolder, ASignalRemovesEveryFolderHoweverManyExist) {
    TTempFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
        DatasetIO::InstallStagingCleanup();
        sigset_t before, after;
        ::pthread_sigmask(SIG_SETMASK, nullptr, &before);
        std::vector<std::unique_ptr<DatasetIO::TPrivateFolder>> folders;
        for (int i = 0; i < 100; ++i)
            folders.push_back(std::make_unique<DatasetIO::TPrivateFolder>(folder.Path("")));
        try {
            DatasetIO::TPrivateFolder refused(folder.Path("missing"));
        } catch (const DatasetIO::EStagingError&) {
        }
        ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            if (sigismember(&before, signal) != sigismember(&after, signal))
                ::_exit(3);
        ::raise(SIGTERM);
        ::_exit(4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(fs::is_empty(folder.Path("")));
}

// A signal right after any store to the record by which the signal clean-up
// finds a private folder (made, handed a journal, keeping an old file that
// could not go back, given up, reused) never removes the kept old file, and
// removes everything else.
TEST(PrivateFolder, ASignalAtAnyStoreOfItsRecordNeverRemovesAKeptOldFile) {
    static int storesLeft = 0;
    bool everyStore = false;
    for (int store = 1; store <= 40 && !everyStore; ++store) {
        SCOPED_TRACE("signal after store " + std::to_string(store));
        TTempFolder folder;
        // Every name the old file could go back to is taken.
        folder.Write("x.dat", "another export's x.dat");
        folder.Write("x.dat.previous", "taken");
        for (int number = 2; number <= 99; ++number)
            folder.Write("x.dat.previous." + std::to_string(number), "taken");
        const pid_t child = ::fork();
        if (child == 0) {
            DatasetIO::InstallStagingCleanup();
            storesLeft = store;
            DatasetIO::SetRegistrationProbe([] {
                if (--storesLeft == 0)
                    ::raise(SIGTERM);
            });
            {
                DatasetIO::TPrivateFolder staging(folder.Path(""));
                DatasetIO::TMoveJournal journal;
                journal.Entries.push_back(
                    {staging.Entry("x.dat"), folder.Path("x.dat"), staging.Entry(".previous/x.dat"), 0, 0});
                staging.SetJournal(&journal);
                fs::create_directory(staging.Entry(".previous"));
                std::ofstream(staging.Entry(".previous/x.dat")) << "old x.dat";
                std::ofstream(folder.Path("set aside")) << "";
                staging.PutBack(journal);
                staging.SetJournal(nullptr);
            }
            // The next folder takes the same record.
            { DatasetIO::TPrivateFolder next(folder.Path("")); }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        everyStore = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(everyStore || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)) << status;
        std::vector<std::string> kept, others;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path("")))
            if (entry.path().string().find("/.export-") != std::string::npos && entry.is_regular_file())
                (entry.path().filename() == "x.dat" ? kept : others).push_back(entry.path().string());
        // Once the old file was set aside, it stays.
        ASSERT_EQ(kept.size(), fs::exists(folder.Path("set aside")) ? 1u : 0u);
        if (!kept.empty())
            EXPECT_EQ(TTempFolder::Read(kept[0]), "old x.dat");
        EXPECT_TRUE(others.empty()) << others[0];
    }
    EXPECT_TRUE(everyStore) << "a signal was raised after every store";
}

} // namespace
