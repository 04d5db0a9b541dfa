#include "export/staging/PrivateFolder.h"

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

// The folders a signal must remove, in a list that only grows: the handler
// walks it without allocating or locking. A node is claimed by its state,
// then filled, then marked ready; the handler reads only ready nodes. Nodes
// are reused, never freed, so the list is as long as the most folders that
// ever existed at once.
struct TFolderRegistration {
    std::atomic<int> State{0}; // 0 free, 1 being filled or emptied, 2 ready
    std::string Path;
    std::atomic<const TMoveJournal*> Journal{nullptr};
    // An old file waits in the set-aside folder: that folder stays.
    std::atomic<bool> KeepSetAside{false};
    TFolderRegistration* Next = nullptr;
};

namespace {

using TNode = TFolderRegistration;

constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<TNode*> Nodes{nullptr};

// Set once a commit has put every file in place; with ExitOnceInPlace a
// signal then ends the program as a success.
std::atomic<bool> Placed{false};
std::atomic<bool> ExitOnceInPlace{false};

TNode* Register(const std::string& path) {
    for (TNode* node = Nodes.load(); node; node = node->Next) {
        int free = 0;
        if (node->State.compare_exchange_strong(free, 1)) {
            try {
                node->Path = path;
            } catch (...) {
                node->State.store(0);
                throw;
            }
            node->State.store(2);
            return node;
        }
    }
    auto* node = new TNode;
    node->Path = path;
    node->State.store(2);
    node->Next = Nodes.load();
    while (!Nodes.compare_exchange_weak(node->Next, node)) {
    }
    return node;
}

void Unregister(TNode* node) {
    if (!node)
        return;
    node->Journal.store(nullptr);
    node->KeepSetAside.store(false);
    node->State.store(0);
}

// Blocks the signals that remove private folders while it exists, so that a
// folder is never made without being registered; the mask comes back on
// every path.
class TCleanupSignalsBlocked {
public:
    TCleanupSignalsBlocked() {
        sigset_t signals;
        sigemptyset(&signals);
        for (int signal : CleanupSignals)
            sigaddset(&signals, signal);
        ::pthread_sigmask(SIG_BLOCK, &signals, &MPrevious);
    }
    ~TCleanupSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &MPrevious, nullptr); }
    TCleanupSignalsBlocked(const TCleanupSignalsBlocked&) = delete;
    TCleanupSignalsBlocked& operator=(const TCleanupSignalsBlocked&) = delete;

private:
    sigset_t MPrevious;
};

// Removes the entries of the open folder Dir but the one named Keep (none when
// null); subfolders to a small depth.
void RemoveEntries(int dir, int depth, const char* keep = nullptr) noexcept {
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
            if (keep && std::strcmp(name, keep) == 0)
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

// Everything in the folder but the set-aside files.
void EmptyAllButSetAside(const char* path) noexcept {
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    RemoveEntries(dir, 4, SetAsideFolder);
    ::close(dir);
}

// Writes "program: Message" on standard error without allocating.
void TellFromHandler(const TMoveEntry& entry, const char* keptAt, int error, void*) {
    TFixedText text;
    text.Add(program_invocation_short_name).Add(": ");
    KeptMessage(text, entry.Final.c_str(), keptAt, error);
    text.Add("\n");
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.Text(), text.Size());
    errno = saved;
}

// Old files that a commit has set aside go back before anything is removed,
// and a folder where one of them stays is not removed.
void RemoveOnSignal(int signal) {
    bool placed = Placed.load();
    for (TNode* node = Nodes.load(); node; node = node->Next) {
        if (node->State.load() != 2)
            continue;
        bool keep = node->KeepSetAside.load();
        if (const TMoveJournal* journal = node->Journal.load()) {
            if (journal->Done.load() || AllInPlace(*journal))
                placed = true;
            else if (UndoMoves(*journal, TellFromHandler) > 0)
                keep = true;
        }
        if (keep)
            EmptyAllButSetAside(node->Path.c_str());
        else
            RemoveTree(node->Path.c_str());
    }
    if (placed && ExitOnceInPlace.load())
        ::_exit(0);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void TellInText(const TMoveEntry& entry, const char* keptAt, int error, void* context) {
    TFixedText text;
    KeptMessage(text, entry.Final.c_str(), keptAt, error);
    auto& messages = *static_cast<std::string*>(context);
    try {
        messages += ' ';
        messages += text.Text();
    } catch (...) {
    }
}

std::string FolderName(const std::string& parent) { return parent.empty() ? std::string(".") : parent; }

} // namespace

std::string FolderMessage(const std::string& folder, int error) {
    return "Unable to write into the folder \"" + folder + "\". " + MoveFailureCause(error) + ".";
}

void NoteFilesInPlace() { Placed.store(true); }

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

void InstallStagingCleanup(TSignalAfterPlacing after) {
    ExitOnceInPlace.store(after == TSignalAfterPlacing::ExitSuccess);
    struct sigaction action {};
    action.sa_handler = RemoveOnSignal;
    // A second signal waits until the first has put everything back.
    sigemptyset(&action.sa_mask);
    for (int signal : CleanupSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : CleanupSignals)
        ::sigaction(signal, &action, nullptr);
}

TPrivateFolder::TPrivateFolder(const std::string& parent) {
    std::string pattern = FolderName(parent);
    if (pattern.back() != '/')
        pattern += '/';
    pattern += ".export-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int error = 0;
    {
        // A signal between making the folder and registering it would leave it.
        TCleanupSignalsBlocked blocked;
        if (::mkdtemp(buffer.data()) != nullptr) {
            try {
                MPath = buffer.data();
                MNode = Register(MPath);
            } catch (...) {
                RemoveTree(buffer.data());
                throw;
            }
        } else {
            error = errno;
        }
    }
    if (MPath.empty())
        throw EStagingError(EXCEPTION_INFO("TPrivateFolder::TPrivateFolder", FolderMessage(FolderName(parent), error)));
}

TPrivateFolder::~TPrivateFolder() {
    if (MKeepSetAside)
        EmptyAllButSetAside(MPath.c_str());
    else if (!MPath.empty())
        RemoveTree(MPath.c_str());
    Unregister(MNode);
}

std::string TPrivateFolder::PutBack(const TMoveJournal& journal) {
    std::string messages;
    // A signal meanwhile would undo the same moves and not know where the
    // old files went.
    TCleanupSignalsBlocked blocked;
    if (UndoMoves(journal, TellInText, &messages) > 0) {
        MKeepSetAside = true;
        if (MNode)
            MNode->KeepSetAside.store(true);
    }
    return messages;
}

void TPrivateFolder::Forget() {
    Unregister(MNode);
    MNode = nullptr;
    MPath.clear();
}

void TPrivateFolder::SetJournal(const TMoveJournal* journal) {
    if (MNode)
        MNode->Journal.store(journal);
}

std::string TPrivateFolder::Entry(const std::string& name) const { return MPath + "/" + name; }

} // namespace DatasetIO
