// A dataset on a disk that runs full: a tmpfs of a few pages where mounting is
// permitted, else a file-size limit (RLIMIT_FSIZE) in a child process.
#include "DatasetFixture.h"
#include "Expect.h"
#include "foundation/FileUtils.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/FileProbes.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/Variable.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace KVTstat;

namespace {

constexpr std::int64_t PageSize = 4096;

// Takes the disk's free space away and gives it back.
class TDiskLimit {
public:
    virtual ~TDiskLimit() = default;
    // From now on no file may grow beyond the bytes it already occupies.
    virtual void Limit() = 0;
    virtual void Release() = 0;
    virtual std::string Folder() const = 0;
};

// A tmpfs of a few pages; Limit fills every free page with a filler file.
class TTmpfsDisk : public TDiskLimit {
public:
    TTmpfsDisk() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dravono-disk-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a mount point");
        MPath = pattern;
        MMounted = ::mount("tmpfs", MPath.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
    }
    ~TTmpfsDisk() override {
        if (MMounted)
            ::umount2(MPath.c_str(), MNT_DETACH);
        ::rmdir(MPath.c_str());
    }
    bool Mounted() const { return MMounted; }
    std::string Folder() const override { return MPath; }
    void Limit() override {
        int fd = ::open((MPath + "/filler").c_str(), O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
        std::string page(PageSize, 'f');
        while (::write(fd, page.data(), page.size()) > 0) {
        }
        ::close(fd);
    }
    void Release() override { ::unlink((MPath + "/filler").c_str()); }

private:
    std::string MPath;
    bool MMounted = false;
};

// A file-size limit on this process; run only in a child process.
class TFileSizeLimit : public TDiskLimit {
public:
    explicit TFileSizeLimit(std::string folder) : MFolder(std::move(folder)) { std::signal(SIGXFSZ, SIG_IGN); }
    std::string Folder() const override { return MFolder; }
    // Everything written so far ends below this size.
    void Limit() override { Set(MLimit); }
    void Release() override { Set(RLIM_INFINITY); }
    void SetLimit(rlim_t limit) { MLimit = limit; }

private:
    static void Set(rlim_t limit) {
        rlimit value{limit, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &value);
    }
    std::string MFolder;
    rlim_t MLimit = 0;
};

std::int64_t FileSize(const std::string& path) {
    return static_cast<std::int64_t>(TTempFolder::Read(path).size());
}

// Grows the file so that it ends on a page boundary: any further growth needs a new page.
void PadToPage(TDataset& dataset, const std::string& path) {
    std::int64_t size = FileSize(path);
    std::int64_t padding = (PageSize - (size + 15) % PageSize) % PageSize;
    if (padding == 0)
        padding = PageSize;
    TDatasetImpl& impl = dataset.GetImpl();
    impl.BeginUpdate();
    impl.GetAddressTable().AllocateBlock(0, padding);
    impl.EndUpdate();
}

#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition))                                                  \
            return std::string("line ") + std::to_string(__LINE__) + ": " #condition; \
    } while (0)

// The scenarios return "" when everything held, else the first check that failed.
std::string SaveOnAFullDisk(TDiskLimit& disk, TFileSizeLimit* sizeLimit) {
    std::string path = disk.Folder() + "/full.KVTstat";
    {
        TDataset dataset(path, 1);
        // The document description loses its block, so that setting it again needs a new one.
        DocProduction(dataset).SetProductionDate(TDate());
        CHECK(dataset.Save());
        PadToPage(dataset, path);
        std::string before = TTempFolder::Read(path);
        if (sizeLimit)
            sizeLimit->SetLimit(before.size());
        disk.Limit();
        DocProduction(dataset).SetProductionDate(MakeDate(2004, 5, 7));
        CHECK(StateOnDisk(path) == 4);
        CHECK(!dataset.Save());
        // The file is as it was, the state the one before the save, the dataset still modified.
        std::string after = TTempFolder::Read(path);
        CHECK(after.size() == before.size());
        CHECK(HeaderField(after, 47, 1) == 4);
        after[10 + 47] = before[10 + 47];
        CHECK(after == before);
        CHECK(dataset.GetImpl().IsModified());
        CHECK(dataset.GetImpl().GetState() == 4);
        disk.Release();
        CHECK(dataset.Save());
        CHECK(StateOnDisk(path) == 0);
    }
    TDataset reopened(path, true);
    CHECK(DocProduction(reopened).GetProductionDate() == MakeDate(2004, 5, 7));
    return "";
}

std::string DestructorOnAFullDisk(TDiskLimit& disk, TFileSizeLimit* sizeLimit) {
    std::string path = disk.Folder() + "/close.KVTstat";
    auto* dataset = new TDataset(path, 1);
    DocProduction(*dataset).SetProductionDate(TDate());
    CHECK(dataset->Save());
    PadToPage(*dataset, path);
    if (sizeLimit)
        sizeLimit->SetLimit(FileSize(path));
    disk.Limit();
    DocProduction(*dataset).SetProductionDate(MakeDate(2004));
    // The closing save fails and raises nothing (a raise would end the program
    // here): an owner that must know calls Save.
    delete dataset;
    disk.Release();
    // The file and its lock were released, and the file is readable as it was before.
    CHECK(!IsFileInUse(path, false));
    {
        TDataset reopened(path, false);
        CHECK(DocProduction(reopened).GetProductionDate().IsEmpty());
    }

    // While another exception is in flight the destructor stays silent and still frees the file.
    disk.Limit();
    try {
        TDataset inFlight(path, false);
        DocProduction(inFlight).SetProductionDate(MakeDate(2004));
        throw std::runtime_error("export failed");
    } catch (const std::runtime_error&) {
    }
    disk.Release();
    CHECK(!IsFileInUse(path, false));
    return "";
}

std::string CreateOnAFullDisk(TDiskLimit& disk, TFileSizeLimit* sizeLimit) {
    std::string path = disk.Folder() + "/new.KVTstat";
    if (sizeLimit)
        sizeLimit->SetLimit(0);
    disk.Limit();
    bool raised = false;
    try {
        TDataset dataset(path, 1);
    } catch (const EOutOfDiskSpace&) {
        raised = true;
    }
    disk.Release();
    CHECK(raised);
    CHECK(!FileUtils::FileExists(path));
    return "";
}

std::string VariablesAndCasesOnAFullDisk(TDiskLimit& disk, TFileSizeLimit* sizeLimit) {
    std::string path = disk.Folder() + "/grow.KVTstat";
    {
        TDataset dataset(path, 1);
        CHECK(dataset.AddCases(100, false));
        TNewVarInfo text;
        text.Kind = TNewVarInfo::DynamicString;
        text.Name = "text";
        CHECK(dataset.AddVariables({text}, false));
        CHECK(dataset.Save());
        dataset.GetImpl().ClearModified();
        PadToPage(dataset, path);
        std::string before = TTempFolder::Read(path);
        if (sizeLimit)
            sizeLimit->SetLimit(before.size());
        disk.Limit();
        // Neither new variables nor new cases fit: both answer false and change nothing.
        TNewVarInfo wide;
        wide.Kind = TNewVarInfo::FixedString;
        wide.FixedStringLength = 200;
        CHECK(!dataset.AddVariables({wide}, true));
        CHECK(dataset.VariableCount() == 1);
        CHECK(!dataset.AddCases(10000, true));
        CHECK(dataset.CaseCount() == 100);
        CHECK(TTempFolder::Read(path) == before);
        // New texts need blocks of their own: the save fails, the texts stay in memory.
        dataset.GetDynamicStringVariable(0)->SetValues(std::vector<std::string>(100, std::string(300, 't')));
        CHECK(!dataset.Save());
        CHECK(StateOnDisk(path) == 3);
        disk.Release();
        CHECK(dataset.Save());
        CHECK(dataset.AddVariables({wide}, true));
    }
    TDataset reopened(path, true);
    CHECK(reopened.VariableCount() == 2);
    CHECK(reopened.GetDynamicStringVariable(0)->GetValue(99) == std::string(300, 't'));
    CHECK(reopened.GetFixedStringVariable(1)->GetValue(99).empty());
    return "";
}

using TScenario = std::string (*)(TDiskLimit&, TFileSizeLimit*);

// Runs the scenario on a small tmpfs, or in a child process under a file-size limit.
void RunOnAFullDisk(TScenario scenario) {
    TTmpfsDisk tmpfs;
    if (tmpfs.Mounted()) {
        EXPECT_EQ(scenario(tmpfs, nullptr), "");
        return;
    }
    TTempFolder folder;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        TFileSizeLimit limit(folder.Path(""));
        std::string result;
        try {
            result = scenario(limit, &limit);
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        }
        if (!result.empty())
            std::fprintf(stderr, "%s\n", result.c_str());
        _exit(result.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scenario failed in the child; see its output";
}

} // namespace

TEST(KVTstatFullDisk, ASaveThatCannotReserveLeavesTheFileAsItWas) {
    RunOnAFullDisk(SaveOnAFullDisk);
}

TEST(KVTstatFullDisk, TheDestructorNeverRaisesAndAlwaysFreesTheFile) { RunOnAFullDisk(DestructorOnAFullDisk); }

TEST(KVTstatFullDisk, CreationOnAFullDiskLeavesNoFile) {
    RunOnAFullDisk(CreateOnAFullDisk);
}

TEST(KVTstatFullDisk, VariablesAndCasesThatDoNotFitChangeNothing) {
    RunOnAFullDisk(VariablesAndCasesOnAFullDisk);
}
