/*
 * Implements a stdio wrapper that remembers path, mode and write variant, so a stream closed to
 * free a descriptor can be reopened on next use. Listed files join OpenFileList on each successful
 * open and leave it on close; when fopen fails, CloseOldest closes the first listed open file and
 * the open is tried once more. Stream, Seek and Tell go through Reopen before using the stream.
 */
#include "reporter/PFile.h"

#include <algorithm>
#include <strings.h>
#include <sys/stat.h>

namespace Mishlog {

PFILE::PFILE(bool listed) : MListed(listed) {}

PFILE::~PFILE() { Close(); }

const char* PFILE::ModeSuffix() const { return "b"; }

const char* BINFILE::ModeSuffix() const { return "b"; }

int PFILE::Open(const char* path, int mode, int variant) {
    // A write open always starts afresh; read and update reuse an open stream of the same mode,
    // rewound.
    if (mode != WRITE) {
        if (!path && !MHasPath)
            return 0;
        // Paths are compared ignoring case; a different path closes the old stream first.
        if (path && MHasPath && strcasecmp(path, MPath.c_str()) != 0)
            Close();
        if (MStream) {
            if (mode == MMode) {
                std::rewind(MStream);
                return 1;
            }
            Close();
        }
    }
    // A null path, or the remembered name's own buffer, keeps the remembered name.
    if (path && !(MHasPath && path == MPath.c_str()))
        SetName(path);
    if (!MHasPath)
        return 0;

    std::string stdioMode;
    switch (mode) {
    case READ: stdioMode = "r"; break;
    case UPDATE: stdioMode = "r+"; break;
    default:
        mode = WRITE;
        // Any mode other than READ or UPDATE becomes WRITE, and any variant other than APPEND
        // becomes START_EMPTY.
        MVariant = variant == APPEND ? APPEND : START_EMPTY;
        stdioMode = MVariant == APPEND ? "a" : "w";
        break;
    }
    MMode = mode;
    stdioMode += ModeSuffix();
    stdioMode += 'e'; // the descriptor is closed on exec

    Close();
    if (mode == UPDATE) {
        // "r+" fails on a missing file, so an update open first creates an empty one.
        struct stat info;
        if (::stat(MPath.c_str(), &info) != 0) {
            if (std::FILE* created = std::fopen(MPath.c_str(), "wbe"))
                std::fclose(created);
        }
    }
    MStream = std::fopen(MPath.c_str(), stdioMode.c_str());
    if (!MStream) {
        // One retry after freeing a listed stream; CloseOldest does nothing when this file is
        // unlisted.
        CloseOldest();
        MStream = std::fopen(MPath.c_str(), stdioMode.c_str());
    }
    if (MListed && MStream)
        OpenFileList.push_back(this);
    return MStream ? 1 : 0;
}

int PFILE::Close() {
    if (!MStream)
        return 0;
    int result = std::fclose(MStream);
    MStream = nullptr;
    if (MListed) {
        auto it = std::find(OpenFileList.begin(), OpenFileList.end(), this);
        if (it != OpenFileList.end())
            OpenFileList.erase(it);
    }
    return result;
}

// A file written before is reopened for update, never emptied again.
bool PFILE::Reopen() {
    if (MStream)
        return true;
    return Open(nullptr, MMode == WRITE ? UPDATE : MMode, MVariant) == 1;
}

std::FILE* PFILE::Stream() { return Reopen() ? MStream : nullptr; }

int PFILE::Seek(long offset, int origin) {
    if (!Reopen())
        return -1;
    return std::fseek(MStream, offset, origin);
}

long PFILE::Tell() {
    if (!Reopen())
        return -1;
    return std::ftell(MStream);
}

void PFILE::SetName(const char* path) {
    MPath = path ? path : "";
    MHasPath = path != nullptr;
}

void PFILE::CloseOldest() {
    if (!MListed)
        return;
    for (PFILE* file : OpenFileList) {
        // The list is in open order, so the first entry still holding a stream is the oldest open
        // file.
        if (file->MListed && file->MStream) {
            file->Close();
            return;
        }
    }
}

} // namespace Mishlog
