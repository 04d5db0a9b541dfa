/*
 * Holds a file path both whole and split into directory, name and extension, and keeps the two
 * forms in step. Split cuts an incoming path at its last separator and its last dot, then sets the
 * three parts while the Updating flag holds Recompose off, so the path is joined and checked once
 * at the end. Each setter normalizes its part (backslashes become PathSeparator, the directory
 * ends in a separator, the extension loses one leading dot) and then calls Recompose. Recompose
 * rebuilds FullPath and runs Validate on it, which throws EInvalidFileName. Equality and ordering
 * look only at the full path.
 */
#include "foundation/FileName.h"

#include <algorithm>

namespace FileUtils {

namespace {

// Characters no file name may hold. The first one found is reported.
constexpr char ForbiddenCharacters[] = "*?\"<>|";

// Both slash kinds end a component when lengths are checked.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WithNativeSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', PathSeparator);
    return path;
}

// Folds ASCII letters only; bytes outside 'a' to 'z' compare unchanged.
unsigned char FoldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// Returns -1, 0 or 1; when one string is a prefix of the other, the shorter sorts first, so "abc"
// comes before "ABCD".
int CompareNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = FoldCase(static_cast<unsigned char>(a[i]));
        unsigned char y = FoldCase(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

class TFileName::TFileNameImpl {
public:
    // True while Split sets the three parts one by one, so the half-updated path is neither joined
    // nor validated.
    bool Updating = false;
    std::string Directory;
    std::string Name;
    std::string Extension;
    std::string FullPath;

    void Split(const std::string& path);
    void SetDirectory(const std::string& directory);
    void SetName(const std::string& name);
    void SetExtension(const std::string& extension);
    void Recompose();

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    static void Validate(const std::string& fullPath);
};

void TFileName::TFileNameImpl::InvalidOp(const std::string& message) {
    throw EInvalidFileName(EXCEPTION_INFO("TFileNameImpl::InvalidOp", message));
}

void TFileName::TFileNameImpl::Validate(const std::string& fullPath) {
    bool tooLong = fullPath.size() > MaxPathLength;
    std::size_t componentStart = 0;
    // Each component is measured at the next separator or at the end: for "ab/cde", i=2 gives
    // length 2 and sets componentStart to 3, and i=6 gives 3. Two separators in a row give a
    // length of 0.
    for (std::size_t i = 0; i <= fullPath.size() && !tooLong; ++i) {
        if (i == fullPath.size() || IsSeparator(fullPath[i])) {
            tooLong = i - componentStart > MaxComponentLength;
            componentStart = i + 1;
        }
    }
    if (tooLong)
        InvalidOp("File name exceeds maximum length.");
    for (const char* c = ForbiddenCharacters; *c; ++c) {
        // The message lists the whole forbidden set, not the character found.
        if (fullPath.find(*c) != std::string::npos)
            InvalidOp(std::string("A filename cannot contain any of the following characters: ") + ForbiddenCharacters);
    }
    // A zero byte would end the path that the operating system sees early.
    if (fullPath.find('\0') != std::string::npos)
        InvalidOp(std::string("A filename cannot contain any of the following characters: ") + ForbiddenCharacters);
}

void TFileName::TFileNameImpl::Recompose() {
    if (Updating)
        return;
    std::string composed = Directory + Name;
    if (!Extension.empty())
        composed += "." + Extension;
    // An unchanged path skips validation, so it is checked only when it changes.
    if (composed == FullPath)
        return;
    // FullPath is stored before Validate runs, so a throw leaves the new text in place.
    FullPath = composed;
    Validate(FullPath);
}

void TFileName::TFileNameImpl::SetDirectory(const std::string& directory) {
    Directory = WithNativeSeparators(directory);
    // An empty directory stays empty, so a bare name gets no leading separator.
    if (!Directory.empty() && Directory.back() != PathSeparator)
        Directory += PathSeparator;
    Recompose();
}

void TFileName::TFileNameImpl::SetName(const std::string& name) {
    Name = name;
    Recompose();
}

void TFileName::TFileNameImpl::SetExtension(const std::string& extension) {
    // Only one dot is stripped: "..x" is kept as ".x".
    Extension = (!extension.empty() && extension[0] == '.') ? extension.substr(1) : extension;
    Recompose();
}

void TFileName::TFileNameImpl::Split(const std::string& path) {
    if (path.empty()) {
        Directory.clear();
        Name.clear();
        Extension.clear();
        FullPath.clear();
        return;
    }
    std::string native = WithNativeSeparators(path);
    std::size_t lastSeparator = native.rfind(PathSeparator);
    std::size_t componentStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    std::string directory = native.substr(0, componentStart);
    std::string component = native.substr(componentStart);
    std::string name, extension;
    if (component == "." || component == "..") {
        // The current or the parent folder: all directory.
        directory = native;
    } else if (component.back() == '.') {
        // A trailing dot belongs to the name, so that it survives recomposition.
        name = component;
    } else {
        // The last dot splits, so "report.tar.gz" gives name "report.tar" and extension "gz". A
        // leading dot, as in ".cfg", gives an empty name and extension "cfg".
        std::size_t dot = component.rfind('.');
        if (dot == std::string::npos) {
            name = component;
        } else {
            name = component.substr(0, dot);
            extension = component.substr(dot);
        }
    }
    // The flag makes the three setters skip Recompose; it is reset before rethrowing so that later
    // setters on this object still recompose.
    Updating = true;
    try {
        SetDirectory(directory);
        SetName(name);
        SetExtension(extension);
    } catch (...) {
        Updating = false;
        throw;
    }
    Updating = false;
    // Joins and validates the path once, now that all three parts are set.
    Recompose();
}

TFileName::TFileName() : MImpl(std::make_unique<TFileNameImpl>()) {}

TFileName::TFileName(const TFileName& other) : MImpl(std::make_unique<TFileNameImpl>(*other.MImpl)) {}

TFileName::TFileName(const char* path) : MImpl(std::make_unique<TFileNameImpl>()) {
    // A null pointer is taken as an empty path.
    MImpl->Split(path ? std::string(path) : std::string());
}

TFileName::TFileName(const std::string& path) : MImpl(std::make_unique<TFileNameImpl>()) { MImpl->Split(path); }

TFileName::~TFileName() = default;

TFileName& TFileName::operator=(const TFileName& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

TFileName& TFileName::operator=(const char* path) {
    MImpl->Split(path ? std::string(path) : std::string());
    return *this;
}

TFileName& TFileName::operator=(const std::string& path) {
    MImpl->Split(path);
    return *this;
}

TFileName& TFileName::SetDirectory(const std::string& directory) {
    MImpl->SetDirectory(directory);
    return *this;
}

TFileName& TFileName::SetName(const std::string& name) {
    MImpl->SetName(name);
    return *this;
}

TFileName& TFileName::SetExtension(const std::string& extension) {
    MImpl->SetExtension(extension);
    return *this;
}

const char* TFileName::c_str() const { return MImpl->FullPath.c_str(); }
std::string TFileName::GetFullName() const { return MImpl->FullPath; }
std::string TFileName::GetPath() const { return MImpl->FullPath; }
bool TFileName::IsEmpty() const { return MImpl->FullPath.empty(); }
std::string TFileName::GetDirectory() const { return MImpl->Directory; }
std::string TFileName::GetName() const { return MImpl->Name; }
std::string TFileName::GetExtension() const { return MImpl->Extension; }

std::string TFileName::GetNameWithExtension() const {
    return MImpl->Extension.empty() ? MImpl->Name : MImpl->Name + "." + MImpl->Extension;
}

std::string TFileName::GetFullNameWithExtension(const std::string& extension) const {
    // Works on a copy so this name keeps its extension; a bad extension throws from the copy's
    // validation.
    TFileName copy(*this);
    copy.SetExtension(extension);
    return copy.GetFullName();
}

// Exact, case-sensitive comparison of the full paths.
bool operator==(const TFileName& a, const TFileName& b) { return a.GetFullName() == b.GetFullName(); }

bool operator!=(const TFileName& a, const TFileName& b) { return !(a == b); }

bool operator<(const TFileName& a, const TFileName& b) {
    std::string x = a.GetFullName(), y = b.GetFullName();
    int order = CompareNoCase(x, y);
    // Orders without regard to case first, then breaks ties by exact text so that names differing
    // only in case are not equivalent: "A.txt" and "a.txt" tie at first, then 'A' < 'a' puts
    // "A.txt" first.
    return order != 0 ? order < 0 : x < y;
}

} // namespace FileUtils
