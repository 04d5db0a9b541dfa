/*
 * Builds and checks link targets for pages: web and mail addresses by their scheme, and local
 * files as percent-encoded file URLs. PathOfFileURL decodes such a URL back into a path so that
 * IsAllowedLink can stat the file it names. IsSafeLocalFile is the stricter test applied before a
 * file link is written, while IsAllowedLink asks only for an existing regular file.
 */
#include "views/ResourceLinks.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>

namespace Views {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // Only the text is lowered, so every prefix must be passed in lower case, as all callers here
    // do.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char* const RunnableSuffixes[] = {
    "desktop", "sh",  "bash", "csh", "ksh", "zsh", "fish", "py",  "pyc", "pl",  "rb",       "php",
    "js",      "jar", "exe",  "com", "bat", "cmd", "msi",  "vbs", "ps1", "run", "appimage", "bin",
    "deb",     "rpm", "snap", "flatpakref", "lnk", "scr", "reg", "elf", "apk", "command", "tcl", "lua"};

} // namespace

bool IsSafeLocalFile(const std::string& path) {
    struct stat info {};
    // Any execute bit (mask 0111) rejects the file, as do a missing path and a file that is not
    // regular; stat follows symbolic links.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) != 0)
        return false;
    const std::string::size_type slash = path.rfind('/');
    const std::string::size_type dot = path.rfind('.');
    // The dot must come after the last slash, so "/a.d/file" has no suffix, while "/x/Setup.EXE"
    // gives "exe" and is rejected.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        std::string suffix = path.substr(dot + 1);
        for (char& c : suffix)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* runnable : RunnableSuffixes)
            if (suffix == runnable)
                return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return false;
    char start[2] = {};
    const std::size_t read = std::fread(start, 1, 2, file);
    std::fclose(file);
    return !(read == 2 && start[0] == '#' && start[1] == '!');
}

bool IsWebLink(std::string_view address) {
    for (std::string_view scheme : {"http:", "https:", "ftp:", "mailto:"})
        if (StartsWithNoCase(address, scheme))
            return true;
    return false;
}

std::string FileURL(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size() + path.size() / 10);
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
        } else {
            url += '%';
            // A space (0x20) becomes "%20": the high four bits give "2" and the low four give "0".
            url += hex[u >> 4];
            url += hex[u & 15];
        }
    }
    return url;
}

std::string PathOfFileURL(std::string_view address) {
    if (!StartsWithNoCase(address, "file://"))
        return "";
    address.remove_prefix(7);
    std::string path;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] != '%') {
            path += address[i];
            continue;
        }
        // A "%" needs two hex digits after it. "%2F" decodes to 2*16+15 = 47, a slash, and i then
        // skips both digits.
        int high = i + 1 < address.size() ? HexValue(address[i + 1]) : -1;
        int low = i + 2 < address.size() ? HexValue(address[i + 2]) : -1;
        if (high < 0 || low < 0)
            return "";
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // A host part before the path leaves a path that does not start with "/". A decoded zero byte
    // would cut the path short in C calls. Both cases give "".
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return "";
    return path;
}

bool IsAllowedLink(std::string_view address) {
    if (IsWebLink(address))
        return true;
    std::string path = PathOfFileURL(address);
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace Views
