// Exports onto a small file system that fills up: a sweep of disk sizes on a
// study large enough that the disk fills in every stage of every export that
// takes room (the temporary copy beside the output and the writer; the move
// into place takes none, so sizes that fit show it replacing the old files).
// Each run either succeeds with complete files or exits with 2 and a message
// that names the user's file and says the disk is full, leaving the old files
// byte for byte and nothing else. Needs a private mount (root in a mount
// namespace); the runs go side by side, each on its own disk.
#include "foundation/TempFolder.h"
#include "studywriter/Fixtures.h"
#include "studywriter/SampleStudy.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Tool(const std::string& name) { return std::string(DRAVONO_BIN_DIR) + "/" + name; }

// Names and contents of the files below a folder, by path relative to it.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        files[name] = entry.is_directory() ? "<folder>" : TTempFolder::Read(entry.path().string());
    }
    return files;
}

// One export on a disk of Pages 4 KiB pages that holds the old files.
struct TRun {
    std::string Label;
    std::vector<std::string> Command; // the output is "DISK/x" (or "DISK/p" for pages)
    std::map<std::string, std::string> Old;
    int Pages = 0;
    std::string Folder;    // of this run: the disk's mount point and what the run left
    std::string Options{}; // more mount options, remounted with them once the old files are written
    int Code = -1;
    std::string Error;
    std::map<std::string, std::string> Left;
};

// Mounts the disk in a namespace of its own, writes the old files, runs the
// command (the disk's path in place of DISK) and copies what the disk holds
// afterwards out of it.
void Run(TRun& run) {
    const std::string disk = run.Folder + "/disk", left = run.Folder + "/left", error = run.Folder + "/error";
    fs::create_directories(disk);
    fs::create_directories(left);
    std::string script =
        "mount -t tmpfs -o size=" + std::to_string(run.Pages * 4) + "k tmpfs " + ShellQuoted(disk) + " || exit 99; ";
    for (const auto& [name, content] : run.Old)
        script += "printf %s " + ShellQuoted(content) + " > " + ShellQuoted(disk + "/" + name) + " || exit 98; ";
    if (!run.Options.empty())
        script += "mount -o remount," + run.Options + " " + ShellQuoted(disk) + " || exit 99; ";
    for (const std::string& word : run.Command) {
        std::string argument = word;
        if (argument.rfind("DISK", 0) == 0)
            argument.replace(0, 4, disk);
        script += ShellQuoted(argument) + " ";
    }
    script += "2> " + ShellQuoted(error) + "; code=$?; cp -a " + ShellQuoted(disk + "/.") + " " + ShellQuoted(left) +
              "; exit $code";
    const TCommandRun done = RunPiped("unshare -m sh -c " + ShellQuoted(script) + " >/dev/null 2>&1; echo $?");
    run.Code = std::stoi(done.Out);
    run.Error = TTempFolder::Read(error);
    run.Left = Snapshot(left);
}

void RunAll(std::vector<TRun>& runs) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < runs.size();)
                Run(runs[i]);
        });
    for (std::thread& worker : workers)
        worker.join();
}

struct TExport {
    std::string Label;
    std::vector<std::string> Command;
    std::vector<std::string> Files; // old files at the names it writes
    bool Copies = false;            // a dataset export: its temporary copy fills the disk first
};

} // namespace

TEST(FullDisk, EveryStageOfEveryExportMeetsAFullDiskWithAMessageAndLeavesTheOldFiles) {
    if (RunCommandLine("unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt' 2>/dev/null").ExitCode != 0)
        GTEST_SKIP() << "no private mounts here";
    TTempFolder folder;
    // Tens of kilobytes of cases: the temporary copy, beside the output, and
    // each type's files fill disks of a few pages.
    const std::string data = folder.Path("data.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(3000, 12, true), data);
    // The documentation exports need the documentation and resources.
    const std::string sample = folder.Path("sample.Dravono");
    StudyWriter::Write(StudyWriter::SampleStudy(), sample);

    std::vector<TExport> exports;
    const std::vector<std::pair<std::string, std::vector<std::string>>> types = {
        {"sav", {"x.sav"}},  {"por", {"x.por"}},  {"sps", {"x.dat", "x.sps"}}, {"sas", {"x.dat", "x.sas"}},
        {"dta8", {"x.dta"}}, {"dta7", {"x.dta"}}, {"sta", {"x.sta"}},          {"kvf96", {"x.kvf", "x.dkm", "x.ind"}},
        {"dbf", {"x.dbf"}},  {"dif", {"x.dif"}},  {"dat", {"x.dat"}},          {"txt", {"x.txt"}},
    };
    for (const auto& [tag, files] : types)
        exports.push_back({tag, {Tool("study-export"), tag, "DISK/x", data}, files, true});
    exports.push_back({"ddi", {Tool("study-export"), "--ddi", "DISK/x.xml", sample}, {}});
    exports.push_back({"dublin-core", {Tool("study-export"), "--dublin-core", "DISK/x.rdf", sample}, {"x.rdf"}});
    exports.push_back({"pages", {Tool("study-dump"), "--pages", "DISK/p", sample}, {}});
    exports.push_back({"study-copy", {Tool("study-copy"), data, "1", "DISK/x.KVTstat"}, {}});

    // The pages each export needs, to a factor of two: the first power of two
    // at which it succeeds on an empty disk.
    std::map<std::string, int> needed;
    for (int pages = 1; pages <= 1024 && needed.size() < exports.size(); pages *= 2) {
        std::vector<TRun> probes;
        for (const TExport& e : exports)
            if (!needed.count(e.Label))
                probes.push_back(
                    {e.Label, e.Command, {}, pages, folder.Path("probe-" + e.Label + "-" + std::to_string(pages))});
        RunAll(probes);
        for (const TRun& probe : probes)
            if (probe.Code == 0)
                needed[probe.Label] = pages;
    }

    std::vector<TRun> runs;
    for (const TExport& e : exports) {
        ASSERT_TRUE(needed.count(e.Label)) << e.Label << " never fits";
        std::map<std::string, std::string> old;
        for (const std::string& name : e.Files)
            old[name] = "old " + name;
        // Eight sizes up to the one that fits beside the old files, a page each.
        const int need = needed[e.Label] + static_cast<int>(old.size());
        for (int pages = 1; pages < need; pages += std::max(1, need / 8))
            runs.push_back(
                {e.Label, e.Command, old, pages, folder.Path("run-" + e.Label + "-" + std::to_string(pages))});
        runs.push_back({e.Label, e.Command, old, need, folder.Path("run-" + e.Label + "-fits")});
    }
    RunAll(runs);

    const std::string copyFull = "Export failed. Not enough free disk space. Free some space and try again.";
    std::map<std::string, std::set<std::string>> stages;
    for (const TRun& run : runs) {
        SCOPED_TRACE(run.Label + " on " + std::to_string(run.Pages) + " pages: " + run.Error);
        const std::string disk = run.Folder + "/disk";
        ASSERT_NE(run.Code, 99) << "mount failed";
        if (run.Code == 98)
            continue; // the old files alone fill the disk
        for (const auto& [name, content] : run.Left)
            EXPECT_EQ(name.find(".export-"), std::string::npos) << "left behind: " << name;
        if (run.Code == 0) {
            stages[run.Label].insert("done");
            for (const auto& [name, content] : run.Old)
                EXPECT_NE(run.Left.at(name), content) << name;
            continue;
        }
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Left, run.Old) << "the old files as they were, and nothing else";
        EXPECT_NE(run.Error.find("Not enough free disk space"), std::string::npos);
        EXPECT_EQ(run.Error.find(".export-"), std::string::npos) << "the staging folder is never named";
        if (run.Error.find(copyFull) != std::string::npos) {
            stages[run.Label].insert("copy");
            continue;
        }
        stages[run.Label].insert("writer");
        // The message names the user's file.
        EXPECT_NE(run.Error.find(disk + "/" + (run.Label == "pages" ? "p/" : "x.")), std::string::npos);
    }
    for (const TExport& e : exports) {
        std::set<std::string> expected = {"writer", "done"};
        if (e.Copies)
            expected.insert("copy");
        EXPECT_EQ(stages[e.Label], expected) << e.Label;
    }
}

// A folder that takes no file at all, read-only or out of room for even a
// name: every export says so once, naming the folder and the cause, and
// leaves the old files.
TEST(FullDisk, AFolderThatTakesNoFileIsOneMessageNamingItAndTheCause) {
    if (RunCommandLine("unshare -m sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt' 2>/dev/null").ExitCode != 0)
        GTEST_SKIP() << "no private mounts here";
    TTempFolder folder;
    const std::string data = folder.Path("data.Dravono");
    StudyWriter::Write(StudyWriter::LargeStudy(20, 3, true), data);
    const std::string sample = folder.Path("sample.Dravono");
    StudyWriter::Write(StudyWriter::SampleStudy(), sample);
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"sps", {Tool("study-export"), "sps", "DISK/x", data}},
        {"kvf96", {Tool("study-export"), "kvf96", "DISK/x", data}},
        {"ddi", {Tool("study-export"), "--ddi", "DISK/x.xml", sample}},
        {"dublin-core", {Tool("study-export"), "--dublin-core", "DISK/x.rdf", sample}},
        {"study-copy", {Tool("study-copy"), data, "1", "DISK/x.KVTstat"}},
    };
    // Read-only, and a disk whose every inode is taken by the old files.
    const std::vector<std::pair<std::string, std::string>> disks = {{"ro", "Read-only file system"},
                                                                    {"nr_inodes=3", "Not enough free disk space"}};
    std::vector<TRun> runs;
    for (const auto& [label, command] : commands)
        for (const auto& [options, cause] : disks)
            runs.push_back({label + " " + options,
                            command,
                            {{"x.sps", "old"}, {"x.rdf", "old"}},
                            64,
                            folder.Path("run-" + std::to_string(runs.size())),
                            options});
    RunAll(runs);
    for (const TRun& run : runs) {
        SCOPED_TRACE(run.Label + ": " + run.Error);
        ASSERT_NE(run.Code, 99) << "mount failed";
        ASSERT_NE(run.Code, 98) << "the old files do not fit";
        const std::string cause = run.Options == "ro" ? disks[0].second : disks[1].second;
        const std::string message = "Unable to write into the folder \"" + run.Folder + "/disk\". " + cause + ".";
        EXPECT_EQ(run.Code, 2);
        const std::size_t at = run.Error.find(message);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(run.Error.find(message, at + 1), std::string::npos) << "once";
        EXPECT_EQ(run.Left, run.Old);
    }
}
