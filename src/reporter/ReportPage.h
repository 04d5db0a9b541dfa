#pragma once

#include "foundation/FileName.h"
#include "foundation/MishlogParams.h"

#include <string>
#include <vector>

namespace Mishlog {

// The report page "Mishlog.html": a form that the user's browser posts to the
// report address of the crash message, with the message's texts in hidden
// fields and boxes for the user's e-mail address and comment.

// The four HTML-special characters '"', '&', '<' and '>' as entities.
std::string EscapeHtml(const std::string& text);
// UTF-8 text as the page's iso-8859-1 bytes: characters beyond that set as
// numeric character references, bytes that are not UTF-8 as "?".
std::string ToPageText(const std::string& text);
// True for an absolute http or https address with a host, free of blanks and
// control characters; the page is written only for such an address.
bool IsReportAddress(const std::string& address);
// The page for a crash message and the twelve language texts (line breaks
// expanded, Windows-1252 bytes as the language file holds them).
std::string ComposeReportPage(const Mishlog::TParams& params, const std::vector<std::string>& texts);
// Writes the page beside the program and returns its name. Throws
// FileUtils::EFileUtilsError when the page cannot be written whole; no
// partial page is left then.
FileUtils::TFileName WriteReportPage(const Mishlog::TParams& params, const std::vector<std::string>& texts);

} // namespace Mishlog
