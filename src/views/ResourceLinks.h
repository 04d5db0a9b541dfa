#pragma once

// The links that pages write to resources, in a form the reader's link
// handler can check before it opens anything: web and mail addresses by their
// scheme, local files as file URLs of an existing file.

#include <string>
#include <string_view>

namespace Views {

// True for an address whose scheme (any letter case) is http, https, ftp or mailto.
bool IsWebLink(std::string_view address);

// A "file://" URL of an absolute path; every byte outside the unreserved
// characters and "/" is percent-encoded.
std::string FileURL(std::string_view path);

// The path of a "file://" URL with its escapes decoded; "" when the address
// is not such a URL or its escapes are broken.
std::string PathOfFileURL(std::string_view address);

// True for an existing regular file that a desktop would show rather than
// run: not executable, not a script ("#!"), and without the suffix of a
// program, script, package or desktop entry (any letter case).
bool IsSafeLocalFile(const std::string& path);

// What a link handler may open: a web or mail address, or the file URL of an
// existing regular file.
bool IsAllowedLink(std::string_view address);

} // namespace Views
