/*
 * Tests the HTML report page. EscapeHtml and ToPageText prepare text for a page declared
 * iso-8859-1: UTF-8 within that set becomes one byte, other characters become numeric references,
 * and each byte of a bad sequence becomes a '?'. IsReportAddress decides whether the report URL
 * may become the form's target. ComposeReportPage builds the page from the message parameters and
 * twelve language texts, and WriteReportPage stores it beside the program. The form checks read
 * the page with xmllint through XPath, so they test what an HTML parser sees.
 */
#include "ReporterFixture.h"
#include "foundation/FileUtils.h"
#include "foundation/Process.h"
#include "foundation/TempFolder.h"
#include "reporter/ReportPage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Mishlog;

namespace {

// Twelve language texts in file order, holding markup, quotes, an ampersand, %s slots and CR LF
// breaks, so each treatment the page applies shows up.
std::vector<std::string> Texts() {
    return {"t0", "t1", "t2", "t3", "Error <b>information</b>:", "Your e-mail:", "Report for %s",
            "Report for %s", "Comment:", "Line one\r\nLine two\r\nLine three", "Send \"now\"", "Thanks & bye"};
}

Mishlog::TParams Params() {
    // Every value carries something that needs escaping or conversion: markup signs, quotes, an
    // ampersand in the URL and characters beyond iso-8859-1.
    Mishlog::TParams params;
    params.SetTrace("WinMain(Main@1)\n  Open(<x>&\"y\")\n");
    params.SetMessage("Invariant test failed: a<b && c>\"d\"\nwhat 'now'\nZürich € 日本\n");
    params.SetCompanyName("Dravono");
    params.SetProgramName("Reader <beta> & co");
    params.SetBuildDate("2024-05-01");
    params.SetEmail("support@example.com");
    params.SetReportURL("https://reports.example.com/send?a=1&b=\"2\"");
    params.SetOS("Linux 6.1");
    params.SetOSVer("#1 SMP");
    params.SetOSLanguage("1031");
    params.SetMemStatusBefore("Total Physical=1, Total=2, Available=3");
    params.SetMemStatusAfter("Total Physical=4, Total=5, Available=6");
    return params;
}

TEST(ReportPage, EscapingAndPageText) {
    // The quote, ampersand and angle brackets are escaped; the apostrophe and line breaks pass
    // unchanged.
    EXPECT_EQ(EscapeHtml("a\"b&c<d>e'f\r\n"), "a&quot;b&amp;c&lt;d&gt;e'f\r\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"Z\xC3\xBCrich", "Z\xFCrich"},             // within iso-8859-1: one byte
        {"\xE2\x82\xAC", "&#8364;"},                // beyond it: a character reference
        {"\xF0\x9F\x98\x80", "&#128512;"},          // four-byte sequence
        {"a\xC3" "b", "a?b"},                       // not UTF-8
        {"\xED\xA0\xBD", "???"},                    // an encoded surrogate
        {"\xC0\xAF", "??"},                         // overlong form
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ToPageText(text), expected) << text;
}

// Only http and https, in any letter case, with a non-empty host and no spaces, quotes or line
// feeds are accepted; a user part and a port are allowed.
TEST(ReportPage, OnlyAbsoluteWebAddressesCanReceiveReports) {
    for (const char* good : {"https://reports.example.com/BugReporting/SendEMail.cfm", "http://example.org",
                             "HTTPS://Example.com:8443/x?y=1", "https://user@example.com/"})
        EXPECT_TRUE(IsReportAddress(good)) << good;
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.com", "https://",
                            "https:///path", "//example.com/x", "https://exa mple.com", "https://example.com/\n",
                            "https://:80/", "https://a\"b.com/", "data:text/html,x"})
        EXPECT_FALSE(IsReportAddress(bad)) << bad;
}

TEST(ReportPage, TheFormPostsEveryHiddenFieldToTheReportAddress) {
    TTempFolder folder;
    Mishlog::TParams params = Params();
    std::string page = ComposeReportPage(params, Texts());
    std::string path = folder.Write("page.html", page);

    // Values read back through the parser equal the raw parameters, so every escape the page
    // writes decodes to the original.
    EXPECT_EQ(XPath(path, "string(//form/@action)"), params.GetReportURL().GetValue());
    EXPECT_EQ(XPath(path, "string(//form/@method)"), "post");
    // Subject is a "Report for %s" text with the program name in place of %s; Language is empty
    // because Params sets none.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Trace", params.GetTrace().GetValue()},
        {"Message", params.GetMessage().GetValue()},
        {"ProgramName", "Reader <beta> & co"},
        {"BuildDate", "2024-05-01"},
        {"Email", "support@example.com"},
        {"Subject", "Report for Reader <beta> & co"},
        {"Language", ""},
        {"OS", "Linux 6.1"},
        {"OSVer", "#1 SMP"},
        {"OSLanguage", "1031"},
        {"MemStatusBefore", "Total Physical=1, Total=2, Available=3"},
        {"MemStatusAfter", "Total Physical=4, Total=5, Available=6"},
        {"SubmitFinishedMsg", "Thanks & bye"},
    };
    for (const auto& [name, value] : fields) {
        EXPECT_EQ(XPath(path, "count(//form//input[@type=\"hidden\"][@name=\"" + name + "\"])"), "1") << name;
        EXPECT_EQ(XPath(path, "string(//form//input[@name=\"" + name + "\"]/@value)"), value) << name;
    }
    // Exactly 13 hidden fields, so there are none beyond the list above.
    EXPECT_EQ(XPath(path, "count(//form//input[@type=\"hidden\"])"), "13");
    EXPECT_EQ(XPath(path, "string(//form//textarea[@name=\"ShownMessage\"])"), params.GetMessage().GetValue());
    EXPECT_EQ(XPath(path, "count(//form//textarea[@name=\"Comment\"])"), "1");
    EXPECT_EQ(XPath(path, "count(//form//input[@name=\"UserEmail\"])"), "1");
    EXPECT_EQ(XPath(path, "string(//form//input[@type=\"submit\"]/@value)"), "Send \"now\"");
    // The program name is text inside markup of the language file.
    EXPECT_EQ(XPath(path, "string(//title)"), "Report for Reader <beta> & co");
    EXPECT_EQ(XPath(path, "string(//h2)"), "Report for Reader <beta> & co");
    // There is only one b element because the program name's "<beta>" was escaped and makes no
    // element.
    EXPECT_EQ(XPath(path, "count(//b)"), "1"); // language markup stays markup
}

TEST(ReportPage, LayoutLinesOfThePage) {
    std::string page = ComposeReportPage(Params(), Texts());
    // An rfind from position 0 that returns 0 checks that the page starts with this text, with the
    // program name escaped in the title.
    EXPECT_EQ(page.rfind("<html>\n<head>\n<title>Report for Reader &lt;beta&gt; &amp; co</title>\n"
                         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n",
                         0),
              0u);
    // Text 9 follows two breaks; only its first CR LF is turned into <br />, and the second stays
    // in the page as it is.
    EXPECT_NE(page.find("\n<br /><br />Line one<br />Line two\r\nLine three\n<p />\n"), std::string::npos);
    EXPECT_NE(page.find("\nError <b>information</b>:<br />\n<textarea cols=\"40\" rows=\"11\" name=\"ShownMessage\">"),
              std::string::npos);
    // The message's characters beyond iso-8859-1 appear as numeric references, and the umlaut as a
    // single byte.
    EXPECT_NE(page.find("Z\xFCrich &#8364; &#26085;&#26412;"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</form>\n</td></tr>\n</table>\n</body>\n</html>\n"));
}

TEST(ReportPage, WrittenBesideTheProgramReplacingAnOldOne) {
    TTempFolder folder;
    Shell::SetProgramPath(folder.Path("Mishlog"));
    folder.Write("Mishlog.html", "old page, longer than nothing");
    // The page goes next to the program path, named after it with .html, and replaces the old file
    // entirely: the whole file must equal a freshly composed page.
    FileUtils::TFileName name = WriteReportPage(Params(), Texts());
    EXPECT_EQ(name.GetFullName(), folder.Path("Mishlog.html"));
    EXPECT_EQ(TTempFolder::Read(name.GetFullName()), ComposeReportPage(Params(), Texts()));

    // A folder that cannot take the page: an error, and no page.
    Shell::SetProgramPath(folder.Path("missing/Mishlog"));
    // The folder does not exist, so writing throws and leaves no file behind.
    EXPECT_THROW(WriteReportPage(Params(), Texts()), FileUtils::EFileUtilsError);
    EXPECT_FALSE(FileUtils::FileExists(FileUtils::TFileName(folder.Path("missing/Mishlog.html"))));
    // Reset, so later tests do not look in this folder.
    Shell::SetProgramPath("");
}

} // namespace
