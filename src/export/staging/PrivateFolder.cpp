#include "export/staging/PrivateFolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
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
// then filled, then marked for removal; the handler reads only nodes so
// marked. Nodes are reused, never freed, so the list is as long as the most
// folders that ever existed at once.
struct TFolderRegistration {
    // What a signal does with the folder. One atomic, so that the handler
    // never sees half of a change: a folder is never found both to be removed
    // and no longer keeping its set-aside files.
    enum TState : int {
        Free,                 // no folder
        Busy,                 // being filled or given up: left alone
        Remove,               // removed whole
        RemoveAllButSetAside, // an old file waits in the set-aside folder, which stays
    };
    std::atomic<int> State{Free};
    std::string Path;
    std::atomic<const TMoveJournal*> Journal{nullptr};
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

std::atomic<void (*)()> Probe{nullptr};

// Called after every store to a node, so that a test can signal there.
void Stored() {
    if (void (*probe)() = Probe.load())
        probe();
}

template <typename T, typename V>
void Store(std::atomic<T>& field, V value) {
    field.store(value);
    Stored();
}

TNode* Register(const std::string& path) {
    for (TNode* node = Nodes.load(); node; node = node->Next) {
        int free = TNode::Free;
        if (node->State.compare_exchange_strong(free, TNode::Busy)) {
            Stored();
            try {
                node->Path = path;
            } catch (...) {
                Store(node->State, TNode::Free);
                throw;
            }
            Store(node->Journal, nullptr);
            Store(node->State, TNode::Remove);
            return node;
        }
    }
    auto* node = new TNode;
    node->Path = path;
    node->State.store(TNode::Remove);
    node->Next = Nodes.load();
    while (!Nodes.compare_exchange_weak(node->Next, node)) {
    }
    Stored();
    return node;
}

// The folder is left alone first, then the node emptied: a signal at any
// moment sees it as it was or not at all.
void Unregister(TNode* node) {
    if (!node)
        return;
    Store(node->State, TNode::Busy);
    Store(node->Journal, nullptr);
    Store(node->State, TNode::Free);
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

// A removal under way: the path of the entry at hand, built in place as the
// walk goes down, and the first entry that stayed with its error. Fixed
// buffers, so that a signal handler can use it.
class TRemoval {
public:
    explicit TRemoval(const char* path) noexcept { Enter(path); }

    const char* Path() const noexcept { return MPath; }
    // Path + "/" + Name until the matching Leave; false (and nothing added)
    // when the path would not fit.
    bool Enter(const char* name) noexcept {
        const std::size_t length = std::strlen(name);
        const std::size_t slash = MLength > 0 ? 1 : 0;
        if (MLength + slash + length >= sizeof MPath)
            return false;
        MMarks[MDepth++ % MaxDepth] = MLength;
        if (slash)
            MPath[MLength++] = '/';
        std::memcpy(MPath + MLength, name, length + 1);
        MLength += length;
        return true;
    }
    void Leave() noexcept {
        MLength = MMarks[--MDepth % MaxDepth];
        MPath[MLength] = '\0';
    }
    // The entry at hand stays, because of Error; the first one is kept.
    void Stayed(int error) noexcept {
        if (MError != 0)
            return;
        MError = error;
        std::memcpy(MFailed, MPath, MLength + 1);
    }
    int Error() const noexcept { return MError; }
    const char* Failed() const noexcept { return MFailed; }

private:
    static constexpr std::size_t MaxDepth = 8;
    char MPath[PATH_MAX] = {};
    char MFailed[PATH_MAX] = {};
    std::size_t MLength = 0;
    std::size_t MMarks[MaxDepth] = {};
    std::size_t MDepth = 0;
    int MError = 0;
};

// Removes the entries of the open folder Dir but the one named Keep (none when
// null); subfolders to a small depth. Removal names the folder.
void RemoveEntries(int dir, TRemoval& removal, int depth, const char* keep = nullptr) noexcept {
    alignas(8) char buffer[4096];
    for (;;) {
        const long read = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (read < 0)
            removal.Stayed(errno);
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
            const bool named = removal.Enter(name);
            if (::unlinkat(dir, name, 0) != 0) {
                if (errno != EISDIR || depth <= 0) {
                    removal.Stayed(errno == EISDIR ? ENOTEMPTY : errno);
                } else {
                    const int sub = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (sub >= 0) {
                        RemoveEntries(sub, removal, depth - 1);
                        ::close(sub);
                    }
                    if (::unlinkat(dir, name, AT_REMOVEDIR) != 0)
                        removal.Stayed(errno);
                }
            }
            if (named)
                removal.Leave();
        }
    }
}

// Removes the folder of Removal and everything below it without following
// links; Removal then tells what stayed. Safe in a signal handler.
void RemoveTree(TRemoval& removal) noexcept {
    const int dir = ::open(removal.Path(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        if (errno != ENOENT && ::unlink(removal.Path()) != 0 && errno != ENOENT)
            removal.Stayed(errno);
        return;
    }
    RemoveEntries(dir, removal, 4);
    ::close(dir);
    if (::rmdir(removal.Path()) != 0)
        removal.Stayed(errno);
}

// Everything in the folder of Removal but the set-aside files.
void EmptyAllButSetAside(TRemoval& removal) noexcept {
    const int dir = ::open(removal.Path(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        removal.Stayed(errno);
        return;
    }
    RemoveEntries(dir, removal, 4, SetAsideFolder);
    ::close(dir);
}

// LeftBehindMessage, without allocating.
void LeftBehindText(TFixedText& text, const char* folder, const char* entry, int error) noexcept {
    text.Add("The folder \"").Add(folder).Add("\" is left behind: ");
    if (std::strcmp(entry, folder) == 0)
        text.Add("it");
    else
        text.Add("\"").Add(entry).Add("\"");
    text.Add(" could not be removed (").Add(MoveFailureCause(error)).Add(").");
}

// Writes "program: " and the text of Tell on standard error without allocating.
template <typename TTell>
void WriteFromHandler(TTell tell) noexcept {
    TFixedText text;
    text.Add(program_invocation_short_name).Add(": ");
    tell(text);
    text.Add("\n");
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.Text(), text.Size());
    errno = saved;
}

void TellFromHandler(const TMoveEntry& entry, const char* keptAt, int error, void*) {
    WriteFromHandler([&](TFixedText& text) { KeptMessage(text, entry.Final.c_str(), keptAt, error); });
}

// Old files that a commit has set aside go back before anything is removed,
// and a folder where one of them stays is not removed.
void RemoveOnSignal(int signal) {
    bool placed = Placed.load();
    for (TNode* node = Nodes.load(); node; node = node->Next) {
        const int state = node->State.load();
        if (state != TNode::Remove && state != TNode::RemoveAllButSetAside)
            continue;
        bool keep = state == TNode::RemoveAllButSetAside;
        if (const TMoveJournal* journal = node->Journal.load()) {
            if (journal->Done.load() || AllInPlace(*journal))
                placed = true;
            else if (UndoMoves(*journal, TellFromHandler) > 0)
                keep = true;
        }
        TRemoval removal(node->Path.c_str());
        if (keep)
            EmptyAllButSetAside(removal);
        else
            RemoveTree(removal);
        // Nothing stays without a word.
        if (removal.Error() != 0)
            WriteFromHandler(
                [&](TFixedText& text) { LeftBehindText(text, node->Path.c_str(), removal.Failed(), removal.Error()); });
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

std::string TemporaryFolderMessage(const std::string& folder, int error) {
    return "Unable to write into the temporary folder \"" + folder + "\"" +
           (error == 0 ? std::string() : std::string(": ") + MoveFailureCause(error));
}

std::string LeftBehindMessage(const std::string& folder, const std::string& entry, int error) {
    TFixedText text;
    LeftBehindText(text, folder.c_str(), entry.c_str(), error);
    return text.Text();
}

void NoteFilesInPlace() { Placed.store(true); }

void SetRegistrationProbe(void (*probe)()) { Probe.store(probe); }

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
                TRemoval removal(buffer.data());
                RemoveTree(removal);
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
    try {
        Remove();
    } catch (...) {
        // Only the message could not be made; the folder went or stays as Remove left it.
    }
}

std::string TPrivateFolder::Remove() {
    if (MPath.empty())
        return {};
    TRemoval removal(MPath.c_str());
    if (MKeepSetAside)
        EmptyAllButSetAside(removal);
    else
        RemoveTree(removal);
    Unregister(MNode);
    MNode = nullptr;
    const std::string path = std::move(MPath);
    MPath.clear();
    return removal.Error() == 0 ? std::string() : LeftBehindMessage(path, removal.Failed(), removal.Error());
}

std::string TPrivateFolder::PutBack(const TMoveJournal& journal) {
    std::string messages;
    // A signal meanwhile would undo the same moves and not know where the
    // old files went.
    TCleanupSignalsBlocked blocked;
    if (UndoMoves(journal, TellInText, &messages) > 0) {
        MKeepSetAside = true;
        if (MNode)
            Store(MNode->State, TNode::RemoveAllButSetAside);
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
        Store(MNode->Journal, journal);
}

std::string TPrivateFolder::Entry(const std::string& name) const { return MPath + "/" + name; }

} // namespace DatasetIO
