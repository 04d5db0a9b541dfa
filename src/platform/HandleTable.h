#pragma once

// The open files of a file library that answers its callers with handles.
// The value calls, made once per value, find their file through this
// thread's last lookup and skip the lock and the table while no file has been
// released since.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace Platform {

template <class THandle, class TFile>
class THandleTable {
public:
    // Takes the file and answers its handle: the next number, never 0.
    THandle Add(std::unique_ptr<TFile> file) {
        std::lock_guard<std::mutex> guard(MLock);
        if (++MNext == 0)
            ++MNext;
        MFiles[MNext] = std::move(file);
        return MNext;
    }

    // The open file of Handle; null when none is open under it.
    TFile* Find(THandle handle) {
        TLastLookup& last = LastLookup();
        if (last.File && last.Table == this && last.Handle == handle &&
            last.Releases == MReleases.load(std::memory_order_acquire))
            return last.File;
        std::lock_guard<std::mutex> guard(MLock);
        auto found = MFiles.find(handle);
        if (found == MFiles.end())
            return nullptr;
        last = {this, handle, MReleases.load(std::memory_order_acquire), found->second.get()};
        return last.File;
    }

    // Takes the file of Handle out of the table; null when none is open under it.
    std::unique_ptr<TFile> Release(THandle handle) {
        std::lock_guard<std::mutex> guard(MLock);
        auto found = MFiles.find(handle);
        if (found == MFiles.end())
            return nullptr;
        std::unique_ptr<TFile> file = std::move(found->second);
        MFiles.erase(found);
        MReleases.fetch_add(1, std::memory_order_acq_rel);
        return file;
    }

private:
    // A remembered lookup is valid while its table's release count is unchanged.
    struct TLastLookup {
        const THandleTable* Table = nullptr;
        THandle Handle = 0;
        unsigned Releases = 0;
        TFile* File = nullptr;
    };

    static TLastLookup& LastLookup() {
        static thread_local TLastLookup last;
        return last;
    }

    std::mutex MLock;
    std::map<THandle, std::unique_ptr<TFile>> MFiles;
    THandle MNext = 0;
    std::atomic<unsigned> MReleases{0};
};

} // namespace Platform
