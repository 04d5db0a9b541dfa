#pragma once

#include "foundation/Exceptions.h"

#include <memory>
#include <string>

namespace FileUtils {

DECLARE_EXCEPTION(EInvalidFileName);

// The longest full path and the longest single component (directory, name with
// extension) that this platform's file system takes.
inline constexpr std::size_t MaxPathLength = 4095;
inline constexpr std::size_t MaxComponentLength = 255;

// The directory separator this type adds; "\" in a given path is read as one too.
inline constexpr char PathSeparator = '/';

// A file path as directory, base name and extension, with the full path composed
// from them. Every change of the full path is validated (length, forbidden
// characters) and raises EInvalidFileName when it fails; the rejected values stay
// in the object. Names order without regard to letter case; two names are the same
// file only when their full paths are byte-equal.
class TFileName {
public:
    TFileName();
    TFileName(const TFileName& other);
    TFileName(const char* path);
    TFileName(const std::string& path);
    ~TFileName();

    TFileName& operator=(const TFileName& other);
    TFileName& operator=(const char* path);
    TFileName& operator=(const std::string& path);

    // A non-empty directory that does not end in a separator gets one appended.
    TFileName& SetDirectory(const std::string& directory);
    TFileName& SetName(const std::string& name);
    // One leading "." of the argument is dropped; an empty extension removes the dot.
    TFileName& SetExtension(const std::string& extension);

    const char* c_str() const;
    std::string GetFullName() const;
    std::string GetPath() const;
    bool IsEmpty() const;
    std::string GetDirectory() const;
    std::string GetName() const;
    std::string GetExtension() const;
    std::string GetNameWithExtension() const;
    // The full path this name would have with another extension; this object is unchanged.
    std::string GetFullNameWithExtension(const std::string& extension) const;

private:
    class TFileNameImpl;
    std::unique_ptr<TFileNameImpl> MImpl;
};

// Byte-equal full paths.
bool operator==(const TFileName& a, const TFileName& b);
bool operator!=(const TFileName& a, const TFileName& b);
// Full paths compared with the letters a to z folded to upper case, as unsigned
// bytes; names equal that way are ordered by their bytes.
bool operator<(const TFileName& a, const TFileName& b);

} // namespace FileUtils
