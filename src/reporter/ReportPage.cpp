/*
 * Builds and writes the HTML report page: crash parameters become hidden fields of a form posted
 * to the report address, and language texts are placed as markup around them. Parameter values
 * pass through EscapeHtml and then ToPageText, which turns UTF-8 into single bytes for the
 * ISO-8859-1 page and into numeric character references above 0xFF. IsReportAddress decides
 * whether the dialog offers a report at all. WriteReportPage deletes any old page beside the
 * program, writes the new one and throws with the system error text when writing fails.
 */
#include "reporter/ReportPage.h"

#include "foundation/FileUtils.h"
#include "foundation/Process.h"
#include "reporter/LanguageFile.h"

#include <cstring>
#include <cstdint>

namespace Mishlog {

namespace {

// Length of the UTF-8 sequence at a position and its code point; 0 when the
// bytes there are not UTF-8.
std::size_t DecodeUtf8(const std::string& text, std::size_t at, std::uint32_t& code) {
    // at must be below text.size(); the loop in ToPageText keeps that.
    unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Example: bytes C3 A9 give 0x03 from the lead, shifted 6 and joined with 0x29, so code
        // 0xE9 and length 2.
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values beyond the
    // Unicode range and surrogate halves.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Escaping runs first; its entities are ASCII, so the conversion leaves them intact, and the
// references the conversion makes are not escaped again.
std::string Escaped(const std::string& text) { return ToPageText(EscapeHtml(text)); }

[[noreturn]] void PageError(const std::string& path, const std::string& reason) {
    throw FileUtils::EFileUtilsError(
        EXCEPTION_INFO("WriteReportPage", "The report page \"" + path + "\" could not be written: " + reason));
}

} // namespace

std::string EscapeHtml(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    // Single quotes pass through; every value is placed in double-quoted attributes or in element
    // text.
    for (char c : text) {
        switch (c) {
        case '"': result += "&quot;"; break;
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        default: result += c; break;
        }
    }
    return result;
}

std::string ToPageText(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::uint32_t code = 0;
        std::size_t length = DecodeUtf8(text, at, code);
        // Each invalid byte becomes one '?', and decoding resumes at the next byte.
        if (length == 0) {
            result += '?';
            ++at;
            continue;
        }
        // Example: U+00E9 becomes the single byte 0xE9; U+20AC becomes "&#8364;".
        if (code <= 0xFF)
            result += static_cast<char>(code);
        else
            result += "&#" + std::to_string(code) + ";";
        at += length;
    }
    return result;
}

bool IsReportAddress(const std::string& address) {
    std::string lower;
    for (char c : address) {
        unsigned char u = static_cast<unsigned char>(c);
        // Any space, control byte or DEL refuses the address outright, so the checked text never
        // holds whitespace.
        if (u <= 0x20 || u == 0x7F)
            return false;
        // ASCII-only lowercasing, used just for the scheme and host checks; the verdict is about
        // the original address.
        lower += static_cast<char>(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }
    std::size_t hostAt;
    // rfind at position 0 is a prefix test; only http and https are accepted.
    if (lower.rfind("https://", 0) == 0)
        hostAt = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostAt = 7;
    else
        return false;
    // The authority runs from after the scheme to the first '/', '?' or '#', or to the end.
    std::size_t hostEnd = lower.find_first_of("/?#", hostAt);
    std::string authority = lower.substr(hostAt, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostAt);
    std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
    // An empty host, or one that starts with a port, is refused, as is any host with one of the
    // listed characters.
    return !host.empty() && host[0] != ':' && host.find_first_of("\"'<>\\`{}|^") == std::string::npos;
}

std::string ComposeReportPage(const Mishlog::TParams& params, const std::vector<std::string>& texts) {
    // A missing index yields "**ERROR**" instead of failing.
    auto text = [&](std::size_t index) { return index < texts.size() ? texts[index] : std::string("**ERROR**"); };
    std::string programName = params.GetProgramName().GetValue();
    // Language texts are the file's Windows-1252 bytes, written as they are;
    // the crash message's UTF-8 values become page bytes. Markup of the
    // language file stays markup; every value placed into it is escaped.
    std::string title = ReplaceFirst(text(7), "%s", Escaped(programName));
    // The value must already be escaped; this adds only the attribute markup.
    auto hidden = [](const std::string& name, const std::string& value) {
        return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + value + "\" />";
    };

    // The charset declaration matches what ToPageText yields. Texts 4, 5, 8 and 9 go in unescaped
    // as markup; the subject, finish message and submit caption sit in attributes and are escaped.
    std::vector<std::string> lines = {
        "<html>",
        "<head>",
        "<title>" + title + "</title>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<style type=\"text/css\">",
        "   input.edit {",
        "      font-family: arial;",
        "      font-size: 80%;",
        "      width: 60%;",
        "   }",
        "   textarea {",
        "      font-family: arial;",
        "      font-size: 80%;",
        "      width: 60%;",
        "   }",
        "</style>",
        "</head>",
        "<body>",
        "<table border=\"0\" cellspacing=\"5\" cellpadding=\"5\" width=\"100%\">",
        "<tr><td>",
        "<form action=\"" + Escaped(params.GetReportURL().GetValue()) + "\" method=\"post\">",
        hidden("Trace", Escaped(params.GetTrace().GetValue())),
        hidden("Message", Escaped(params.GetMessage().GetValue())),
        hidden("ProgramName", Escaped(programName)),
        hidden("BuildDate", Escaped(params.GetBuildDate().GetValue())),
        hidden("Email", Escaped(params.GetEmail().GetValue())),
        hidden("Subject", ReplaceFirst(EscapeHtml(text(6)), "%s", Escaped(programName))),
        hidden("Language", Escaped(params.GetLanguage().GetValue())),
        hidden("OS", Escaped(params.GetOS().GetValue())),
        hidden("OSVer", Escaped(params.GetOSVer().GetValue())),
        hidden("OSLanguage", Escaped(params.GetOSLanguage().GetValue())),
        hidden("MemStatusBefore", Escaped(params.GetMemStatusBefore().GetValue())),
        hidden("MemStatusAfter", Escaped(params.GetMemStatusAfter().GetValue())),
        hidden("SubmitFinishedMsg", EscapeHtml(text(11))),
        "<h2>" + title + "</h2>",
        text(4) + "<br />",
        "<textarea cols=\"40\" rows=\"11\" name=\"ShownMessage\">" + Escaped(params.GetMessage().GetValue()) +
            "</textarea>",
        "<p />",
        text(5) + "<br />",
        "<input type=\"text\" class=\"edit\" size=\"41\" name=\"UserEmail\" />",
        "<p />",
        text(8) + "<br />",
        "<textarea cols=\"40\" rows=\"10\" name=\"Comment\"></textarea>",
        "<br /><br />" + ReplaceFirst(text(9), "\r\n", "<br />"),
        "<p />",
        "<input type=\"submit\" class=\"submit\" value=\"" + EscapeHtml(text(10)) + "\" />",
        "</form>",
        "</td></tr>",
        "</table>",
        "</body>",
        "</html>",
    };
    // Lines are joined with LF only, and the page ends with one.
    std::string page;
    for (const std::string& line : lines) {
        page += line;
        page += '\n';
    }
    return page;
}

FileUtils::TFileName WriteReportPage(const Mishlog::TParams& params, const std::vector<std::string>& texts) {
    FileUtils::TFileName name = GetProgramDirectory();
    name.SetName("Mishlog");
    name.SetExtension("html");
    std::string path = name.GetFullName();
    std::string page = ComposeReportPage(params, texts);

    // Any old page is removed first; a nonzero result of WriteWholeFile is an error code that
    // strerror turns into the reason text.
    FileUtils::DeleteFile(name);
    if (int error = FileUtils::WriteWholeFile(path, page))
        PageError(path, std::strerror(error));
    // The name goes back to the caller, which opens the page.
    return name;
}

} // namespace Mishlog
