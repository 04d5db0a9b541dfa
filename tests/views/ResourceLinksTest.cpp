// The links that pages write to resources and what a link handler may open.

#include "views/ResourceLinks.h"

#include "foundation/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace Views;

// Only the scheme decides, in any letter case: a bare host, a scheme without its colon,
// javascript:, file: and data: are all refused.
TEST(ResourceLinks, WebLinksByScheme) {
    for (const char* address : {"http://example.org", "HTTPS://example.org/a", "ftp://x", "mailto:a@b.org"})
        EXPECT_TRUE(IsWebLink(address)) << address;
    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "example.org", "", "http", "data:x"})
        EXPECT_FALSE(IsWebLink(address)) << address;
}

TEST(ResourceLinks, FileUrlRoundTrip) {
    const std::string path = "/tmp/a b/100% \"sure\"/\xC3\x86r\xC3\xB8.pdf";
    std::string url = FileURL(path);
    // Spaces, % and quotes are percent-encoded, as is each UTF-8 byte above ASCII, and decoding
    // gives back the path byte for byte.
    EXPECT_EQ(url, "file:///tmp/a%20b/100%25%20%22sure%22/%C3%86r%C3%B8.pdf");
    EXPECT_EQ(PathOfFileURL(url), path);
    // Broken escapes, a host in place of an absolute path, other schemes and an encoded NUL byte
    // all decode to the empty string.
    for (const char* broken : {"file:///a%2", "file:///a%zz", "file://relative", "http://x", "file:///a%00b"})
        EXPECT_EQ(PathOfFileURL(broken), "") << broken;
}

TEST(ResourceLinks, HandlerOpensWebLinksAndExistingFilesOnly) {
    TTempFolder folder;
    std::string file = folder.Write("doc one.pdf", "x");
    EXPECT_TRUE(IsAllowedLink(FileURL(file)));
    EXPECT_TRUE(IsAllowedLink("https://example.org"));
    EXPECT_FALSE(IsAllowedLink(FileURL(folder.Path("missing.pdf"))));
    // A URL of the folder itself is refused too, and so is a bare path that is not a URL.
    EXPECT_FALSE(IsAllowedLink(FileURL(folder.Path(""))));
    EXPECT_FALSE(IsAllowedLink(file));
    EXPECT_FALSE(IsAllowedLink("javascript:alert(1)"));
}

} // namespace
