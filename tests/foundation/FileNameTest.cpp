/*
 * Tests a file path value split into directory, name and extension: parsing, rebuilding through
 * setters, copies, length and character limits, comparisons, and a round trip through a real file.
 * Backslashes become forward slashes, the directory keeps a trailing slash, and the full name is
 * rebuilt from the three parts. Invalid input raises EInvalidFileName, read through
 * InvalidNameMessage, and a refused SetName or assignment still stores the new value.
 */
#include "foundation/FileName.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

using FileUtils::EInvalidFileName;
using FileUtils::TFileName;

// Every forbidden character, including an embedded zero byte, gives this same message.
const std::string ForbiddenMessage = "A filename cannot contain any of the following characters: *?\"<>|";

// The message of the EInvalidFileName that f raises, or "" if none.
template <class F>
std::string InvalidNameMessage(F&& f) {
    try {
        f();
    } catch (const EInvalidFileName& e) {
        return e.what();
    }
    return "";
}

struct TSplitCase {
    const char* Path;
    const char* Directory;
    const char* Name;
    const char* Extension;
    const char* FullName;
};

TEST(FileName, SplitsPathsIntoDirectoryNameAndExtension) {
    // A trailing dot stays in the name with no extension, and a name starting with a dot is all
    // extension. Only the last dot splits, and dots in the directory are ignored. "." and ".."
    // become directories with a trailing slash. A colon is an ordinary character, so
    // "C:survey.txt" has no directory.
    const TSplitCase cases[] = {
        {"", "", "", "", ""},
        {"/data/survey.txt", "/data/", "survey", "txt", "/data/survey.txt"},
        {"survey.txt", "", "survey", "txt", "survey.txt"},
        {"/data/", "/data/", "", "", "/data/"},
        {"C:\\Data\\survey.txt", "C:/Data/", "survey", "txt", "C:/Data/survey.txt"},
        {"survey.", "", "survey.", "", "survey."},
        {"/a/b...", "/a/", "b...", "", "/a/b..."},
        {".profile", "", "", "profile", ".profile"},
        {"a.b.c", "", "a.b", "c", "a.b.c"},
        {"/old.files/data", "/old.files/", "data", "", "/old.files/data"},
        {"/data/..", "/data/../", "", "", "/data/../"},
        {".", "./", "", "", "./"},
        {"..x", "", ".", "x", "..x"},
        {"C:survey.txt", "", "C:survey", "txt", "C:survey.txt"},
        {"a:b/c:d.e", "a:b/", "c:d", "e", "a:b/c:d.e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        TFileName name(c.Path);
        EXPECT_EQ(name.GetDirectory(), c.Directory);
        EXPECT_EQ(name.GetName(), c.Name);
        EXPECT_EQ(name.GetExtension(), c.Extension);
        EXPECT_EQ(name.GetFullName(), c.FullName);
        // GetPath and c_str give the same text as GetFullName.
        EXPECT_EQ(name.GetPath(), c.FullName);
        EXPECT_STREQ(name.c_str(), c.FullName);
        EXPECT_EQ(name.IsEmpty(), std::string(c.FullName).empty());
    }
}

TEST(FileName, SettersRecomposeTheFullPath) {
    TFileName name;
    EXPECT_EQ(name.GetNameWithExtension(), "");
    // Setters return the object so calls chain. A missing trailing slash is added to the
    // directory, and a leading dot on the extension is dropped.
    name.SetDirectory("/data").SetName("survey").SetExtension(".txt");
    EXPECT_EQ(name.GetFullName(), "/data/survey.txt");
    EXPECT_EQ(name.GetNameWithExtension(), "survey.txt");
    name.SetExtension("txt");
    EXPECT_EQ(name.GetFullName(), "/data/survey.txt");
    // An empty extension drops the dot as well.
    name.SetExtension("");
    EXPECT_EQ(name.GetFullName(), "/data/survey");
    EXPECT_EQ(name.GetNameWithExtension(), "survey");
    name.SetDirectory("out\\");
    EXPECT_EQ(name.GetDirectory(), "out/");
    name.SetDirectory("");
    EXPECT_EQ(name.GetFullName(), "survey");
    // GetFullNameWithExtension builds a text with another extension without changing the stored
    // one.
    EXPECT_EQ(name.GetFullNameWithExtension(".sav"), "survey.sav");
    EXPECT_EQ(name.GetFullName(), "survey");
}

TEST(FileName, CopiesAreIndependentValues) {
    TFileName a("/data/a.txt");
    TFileName b(a);
    b.SetName("b");
    TFileName c;
    c = a;
    // Self-assignment keeps the value.
    c = c;
    a = "/other/x";
    EXPECT_EQ(b.GetFullName(), "/data/b.txt");
    EXPECT_EQ(c.GetFullName(), "/data/a.txt");
    EXPECT_EQ(a.GetFullName(), "/other/x");
    a = std::string();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(FileName, LengthLimits) {
    // Components of 200 bytes keep every single one within the component limit.
    std::string longPath;
    // Adds "/" plus 200 'd' characters while another such part still fits, then pads with 'n' to
    // exactly MaxPathLength; one more character is refused.
    while (longPath.size() + 201 <= FileUtils::MaxPathLength)
        longPath += "/" + std::string(200, 'd');
    longPath += "/" + std::string(FileUtils::MaxPathLength - longPath.size() - 1, 'n');
    ASSERT_EQ(longPath.size(), FileUtils::MaxPathLength);
    EXPECT_EQ(TFileName(longPath).GetFullName(), longPath);
    EXPECT_EQ(InvalidNameMessage([&] { TFileName name(longPath + "x"); }), "File name exceeds maximum length.");

    // A component of exactly MaxComponentLength is accepted at the end or in the middle of a path,
    // and one more character is refused in either place. A 250-character name with an extension is
    // refused too.
    std::string component(FileUtils::MaxComponentLength, 'c');
    EXPECT_NO_THROW(TFileName("/data/" + component));
    EXPECT_NO_THROW(TFileName("/" + component + "/x"));
    EXPECT_EQ(InvalidNameMessage([&] { TFileName name("/data/" + component + "c"); }),
              "File name exceeds maximum length.");
    EXPECT_EQ(InvalidNameMessage([&] { TFileName name("/" + component + "c/x"); }),
              "File name exceeds maximum length.");
    EXPECT_EQ(InvalidNameMessage([&] { TFileName name("/data/" + std::string(250, 'n') + ".extension"); }),
              "File name exceeds maximum length.");
}

TEST(FileName, ForbiddenCharacters) {
    // Each of * ? " < > | is refused anywhere in the path, directory parts included.
    for (const char* path : {"/data/a*b", "/data/what?", "/da\"ta/x", "a<b", "a>b", "a|b"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(InvalidNameMessage([&] { TFileName name(path); }), ForbiddenMessage);
    }
    // The length 17 keeps the embedded zero byte inside the string, and it is refused the same
    // way.
    EXPECT_EQ(InvalidNameMessage([] { TFileName name(std::string("evil.txt\0.Dravono", 17)); }), ForbiddenMessage);
    // Colons, spaces and other punctuation are accepted.
    EXPECT_NO_THROW(TFileName("C:\\a:b"));
    EXPECT_NO_THROW(TFileName("/data/a b (1)#%&'.txt"));
}

TEST(FileName, FailedChangesKeepTheRejectedValues) {
    TFileName name("/data/survey.txt");
    // The refused name is still stored and appears in the full name after the exception.
    EXPECT_EQ(InvalidNameMessage([&] { name.SetName("sur?vey"); }), ForbiddenMessage);
    EXPECT_EQ(name.GetName(), "sur?vey");
    EXPECT_EQ(name.GetFullName(), "/data/sur?vey.txt");

    TFileName kept("/data/survey.txt");
    // A refused extension passed to GetFullNameWithExtension leaves the stored parts unchanged.
    EXPECT_EQ(InvalidNameMessage([&] { (void)kept.GetFullNameWithExtension("t*t"); }), ForbiddenMessage);
    EXPECT_EQ(kept.GetFullName(), "/data/survey.txt");
    EXPECT_EQ(kept.GetExtension(), "txt");

    EXPECT_EQ(InvalidNameMessage([&] { kept = "/x/a|b.c"; }), ForbiddenMessage);
    EXPECT_EQ(kept.GetFullName(), "/x/a|b.c");
}

TEST(FileName, EqualityIsByteWiseOrderIgnoresCase) {
    TFileName upper("/Data/Survey.TXT"), lower("/data/survey.txt");
    // Equality compares bytes, so names that differ only in case are unequal.
    EXPECT_FALSE(upper == lower);
    EXPECT_TRUE(upper != lower);
    EXPECT_TRUE(TFileName("/data/survey.txt") == lower);
    EXPECT_FALSE(TFileName("/data/survey.txt") != lower);

    // Letters fold to upper case, so the underscore orders after every letter.
    EXPECT_TRUE(TFileName("/data/ab") < TFileName("/data/a_"));
    // Ordering folds case, so B sorts before c and b before C.
    EXPECT_TRUE(TFileName("/data/B") < TFileName("/data/c"));
    EXPECT_TRUE(TFileName("/data/b") < TFileName("/data/C"));
    // A name that is a prefix of another sorts first.
    EXPECT_TRUE(TFileName("/data/a") < TFileName("/data/a.txt"));
    EXPECT_FALSE(TFileName("/data/a.txt") < TFileName("/data/a"));
    // Bytes above 127 compare unsigned.
    EXPECT_TRUE(TFileName("/data/z") < TFileName("/data/\xC3\xA4"));

    // Names equal but for case order by their bytes, so a set keeps both files.
    EXPECT_TRUE(upper < lower);
    EXPECT_FALSE(lower < upper);
    // The two case variants order by their bytes ('D' before 'd'), so the set keeps both. The
    // repeated lower-case path collapses, leaving three, and /data/other sorts first because O
    // folds before S.
    std::set<TFileName> files{lower, upper, TFileName("/data/survey.txt"), TFileName("/data/other")};
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(files.begin()->GetFullName(), "/data/other");
}

TEST(FileName, RealPathRoundTripsAndOpens) {
    TTempFolder folder;
    // The name has spaces, a non-ASCII byte sequence and two dots, so only the part after the last
    // dot is the extension.
    std::string path = folder.Write("Umfrage 2024 \xC3\xA4.v1.dat", "content");
    TFileName name(path);
    EXPECT_EQ(name.GetFullName(), path);
    EXPECT_EQ(name.GetDirectory() + name.GetNameWithExtension(), path);
    EXPECT_EQ(name.GetExtension(), "dat");
    // c_str gives a path the C library can open directly.
    FILE* f = std::fopen(name.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

} // namespace
