#pragma once

#include <cstdio>
#include <list>
#include <string>

namespace Mishlog {

// A stdio file that remembers its name and mode, so that it can be closed
// when the process runs short of streams and reopened by name when it is
// next used. Listed files are kept on OpenFileList while their stream is
// open; when an open fails, the oldest of them is closed and the open is
// tried once more.
class PFILE {
public:
    enum TMode { READ = 0, WRITE = 1, UPDATE = 2 };
    enum TWriteVariant { START_EMPTY = 0, APPEND = 1 };

    explicit PFILE(bool listed = false);
    virtual ~PFILE();
    PFILE(const PFILE&) = delete;
    PFILE& operator=(const PFILE&) = delete;

    // Text appended to the stdio mode.
    virtual const char* ModeSuffix() const;

    // Opens the stream; a null path reopens the remembered one. Returns 1
    // when a stream is open afterwards, else 0.
    int Open(const char* path, int mode, int variant = START_EMPTY);
    // Closes the stream and takes the file off OpenFileList; the stdio
    // close result, or 0 when nothing was open.
    int Close();
    int Seek(long offset, int origin);
    long Tell();
    void SetName(const char* path);
    // Closes the first open listed file on OpenFileList.
    void CloseOldest();

    bool IsOpen() const { return MStream != nullptr; }
    // The open stream, reopened by name first when it was closed.
    std::FILE* Stream();
    const std::string& GetName() const { return MPath; }

private:
    bool Reopen();

    std::string MPath;
    bool MHasPath = false;
    int MMode = READ;
    int MVariant = START_EMPTY;
    std::FILE* MStream = nullptr;
    bool MListed;
};

// A binary file, always listed.
class BINFILE : public PFILE {
public:
    BINFILE() : PFILE(true) {}
    const char* ModeSuffix() const override;
};

// The listed files whose streams are open, oldest first.
extern std::list<PFILE*> OpenFileList;

} // namespace Mishlog
