#include "export/staging/PrivateFolder.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace DatasetIO {

namespace {

// The folders a signal must remove: fixed slots, so that the handler neither
// allocates nor locks. A slot is claimed by its flag, then filled, then marked
// ready; the handler reads only ready slots.
constexpr int SlotCount = 64;
constexpr std::size_t SlotSize = 4096;

struct TSlot {
    std::atomic<int> State{0}; // 0 free, 1 being filled or emptied, 2 ready
    char Path[SlotSize];
};

std::array<TSlot, SlotCount> Slots;

int Register(const std::string& path) {
    if (path.size() >= SlotSize)
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        int free = 0;
        if (Slots[i].State.compare_exchange_strong(free, 1)) {
            std::memcpy(Slots[i].Path, path.c_str(), path.size() + 1);
            Slots[i].State.store(2);
            return i;
        }
    }
    return -1;
}

void Unregister(int slot) {
    if (slot >= 0)
        Slots[slot].State.store(0);
}

// Removes the entries of the open folder Dir; subfolders to a small depth.
void RemoveEntries(int dir, int depth) noexcept {
    alignas(8) char buffer[4096];
    for (;;) {
        const long read = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (read <= 0)
            return;
        for (long offset = 0; offset < read;) {
            struct TEntry {
                ino64_t Inode;
                off64_t Next;
                unsigned short Length;
                unsigned char Type;
                char Name[1];
            };
            const auto* entry = reinterpret_cast<const TEntry*>(buffer + offset);
            offset += entry->Length;
            const char* name = entry->Name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (::unlinkat(dir, name, 0) == 0 || errno != EISDIR || depth <= 0)
                continue;
            const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                RemoveEntries(sub, depth - 1);
                ::close(sub);
            }
            ::unlinkat(dir, name, AT_REMOVEDIR);
        }
    }
}

void RemoveOnSignal(int signal) {
    for (TSlot& slot : Slots)
        if (slot.State.load() == 2)
            RemoveTree(slot.Path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

std::string FolderName(const std::string& parent) { return parent.empty() ? std::string(".") : parent; }

} // namespace

std::string FolderMessage(const std::string& folder) {
    return "Unable to write into the folder \"" + folder + "\".";
}

void RemoveTree(const char* path) noexcept {
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        ::unlink(path);
        return;
    }
    RemoveEntries(dir, 4);
    ::close(dir);
    ::rmdir(path);
}

void InstallStagingCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

TPrivateFolder::TPrivateFolder(const std::string& parent) {
    std::string pattern = FolderName(parent);
    if (pattern.back() != '/')
        pattern += '/';
    pattern += ".export-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // A signal between making the folder and registering it would leave it.
    sigset_t signals, previous;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous);
    const bool made = ::mkdtemp(buffer.data()) != nullptr;
    if (made) {
        MPath = buffer.data();
        MSlot = Register(MPath);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!made)
        throw EStagingError(EXCEPTION_INFO("TPrivateFolder::TPrivateFolder", FolderMessage(FolderName(parent))));
}

TPrivateFolder::~TPrivateFolder() {
    RemoveTree(MPath.c_str());
    Unregister(MSlot);
}

std::string TPrivateFolder::Entry(const std::string& name) const { return MPath + "/" + name; }

} // namespace DatasetIO
