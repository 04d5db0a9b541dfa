// Every write of a save is checked: a save during which any write fails never
// reports success, and the file it leaves either reads back as it was before
// the save or is refused as corrupt.
//
// The test executable puts its own pwrite in front of the C library's, which
// passes every call on until a test arms it to fail from the Nth call on.
#include "DatasetFixture.h"
#include "Expect.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/types.h>

namespace {

std::atomic<long> WritesLeft{-1}; // -1: never fail
std::atomic<long> FailedWrites{0};

using TPwrite = ssize_t (*)(int, const void*, size_t, off_t);

ssize_t PassOrFail(const char* name, int fd, const void* buffer, size_t n, off_t position) {
    static TPwrite real = reinterpret_cast<TPwrite>(dlsym(RTLD_NEXT, name));
    long left = WritesLeft.load();
    if (left == 0) {
        ++FailedWrites;
        errno = ENOSPC;
        return -1;
    }
    if (left > 0)
        --WritesLeft;
    return real(fd, buffer, n, position);
}

// Fails every write from the (n+1)th on, until Disarm.
void ArmAfter(long n) {
    FailedWrites = 0;
    WritesLeft = n;
}
void Disarm() {
    WritesLeft = -1;
}

} // namespace

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t n, off_t position) {
    return PassOrFail("pwrite", fd, buffer, n, position);
}
extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t n, off_t position) {
    return PassOrFail("pwrite64", fd, buffer, n, position);
}

using namespace KVTstat;

TEST(KVTstatFailingWrites, NoSaveReportsSuccessAfterAFailedWrite) {
    TTempFolder folder;
    std::string original = folder.Path("original.KVTstat");
    {
        TDataset dataset(original, 1);
        DocProduction(dataset).SetProductionDate(MakeDate(1999));
        ASSERT_TRUE(dataset.Save());
    }
    const std::string content = TTempFolder::Read(original);
    const TDate newDate = MakeDate(2004, 5, 7);

    bool completed = false;
    int corrupt = 0, unchanged = 0;
    for (long n = 0; n < 200 && !completed; ++n) {
        std::string path = folder.Write("run.KVTstat", content);
        TDataset* dataset = new TDataset(path, false);
        DocProduction(*dataset).SetProductionDate(newDate);
        // A larger study description moves the blocks behind the first one.
        StudyProduction(*dataset).SetProductionDate(TDate());
        ArmAfter(n);
        bool saved = false;
        try {
            saved = dataset->Save();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "n=" << n << ": Save raised " << e.what();
        }
        long failed = FailedWrites.load();
        // A failed save is retried by the destructor, on a disk that still refuses.
        if (saved)
            Disarm();
        else
            ArmAfter(0);
        if (saved) {
            EXPECT_EQ(failed, 0) << "n=" << n << ": a save reported success after a failed write";
            completed = true;
        } else {
            EXPECT_GT(failed, 0) << "n=" << n;
        }
        // Raises nothing: a raise from the destructor would end the program here.
        delete dataset;
        Disarm();

        try {
            TDataset reopened(path, true);
            TDate date = DocProduction(reopened).GetProductionDate();
            if (saved) {
                EXPECT_EQ(date, newDate);
            } else {
                EXPECT_EQ(date, MakeDate(1999)) << "n=" << n << ": a failed save left other contents";
                ++unchanged;
            }
        } catch (const EDatasetError& e) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(std::string(e.what()), "The dataset \"" + path + "\" is corrupt.") << "n=" << n;
            ++corrupt;
        }
    }
    EXPECT_TRUE(completed);
    // Both outcomes occur: failures before the commit and after it.
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(corrupt, 0);
}
