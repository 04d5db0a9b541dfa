#pragma once

// Opening files with Windows-like access and sharing rules on top of POSIX
// descriptors. Used by the file functions and TFile; not part of the public API.

#include "foundation/FileUtils.h"

#include <string>

namespace FileUtils::Sharing {

// The error code of an open refused because another opener's sharing forbids it.
inline constexpr int SharingViolation = -1;
// The error code of an open refused because the path names a FIFO, a socket or
// a device.
inline constexpr int NotRegularFile = -2;

// Opens the path with the access of the mode (O_CLOEXEC always), creating a missing
// file only when create is set. Only regular files are opened: folders, FIFOs,
// sockets and devices are refused without waiting for a peer, and so is write
// access to a read-only file. When claim is set, the descriptor keeps open-file-description
// locks that announce its access and sharing to later openers. Returns the
// descriptor, or -1 with an errno value or SharingViolation in error.
int Open(const std::string& path, TAccessMode access, TShareMode share, bool create, bool claim, int& error);

// The system's text for an errno value (or for SharingViolation).
std::string ErrorText(int error);

} // namespace FileUtils::Sharing
