#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"

#include <string>

namespace XML {
class TElement;
}

namespace Dravono {
class TKeywords;
class TLink;
class TLinkedText;
class TLinkedTextList;
class TVersion;
} // namespace Dravono

// The element writers every section of the DDI document shares. Each appends
// at the end of the parent it is given, so the order of calls is the order
// in the file.
namespace DDI {

// The date as 2004, 2004-03 or 2004-03-07; "" for a date without a year.
std::string DateText(const Utils::TDate& date);

// Appends an element with the text as the XML writer holds a text (plain
// character data, or a CDATA section where it has line feeds or runs of
// blanks), but a text with a carriage return, which neither keeps (a reader
// takes one in a CDATA section as a line feed): it goes exactly, as character
// data with each carriage return as "&#13;", as WriteExactText writes it.
// Every text of the study reaches the document through here.
XML::TElement* AddTextElement(XML::TElement& parent, const char* name, const TUnicode& text);
// The same when the text is not empty; returns the element, or null.
XML::TElement* WriteTextElement(XML::TElement& parent, const char* name, const TUnicode& text);
// Appends an element that holds the text exactly, also when it is empty:
// where plain character data would change its whitespace (blanks at either
// end, runs of blanks, tabs, line breaks), the text goes into a CDATA
// section, which a reader takes as it stands; a text with a carriage return
// is written as character data with the carriage return as "&#13;", since a
// reader turns one in a CDATA section into a line feed. Control characters
// that XML 1.0 cannot hold at all (below U+0020 but tab, line feed and
// carriage return) are written as "?", as everywhere in the XML writer.
XML::TElement* WriteExactText(XML::TElement& parent, const char* name, const TUnicode& text);
// Adds the attribute when the value is not empty.
void AddAttributeIfSet(XML::TElement& element, const char* name, const TUnicode& value);

// The link's "ExtLink" child with "URI", "role" and "title"; nothing without a URI.
void WriteExtLink(XML::TElement& element, const Dravono::TLink& link);

// An element with the linked text right-trimmed and its ExtLink. Nothing (and
// null) when the trimmed text and the link's URI are both empty, unless
// always is set, which writes the element even then.
XML::TElement* WriteLinkedText(XML::TElement& parent, const char* name, const Dravono::TLinkedText& text,
                               bool always = false);

// One element per item that has content, in list order.
void WriteLinkedTextList(XML::TElement& parent, const char* name, const Dravono::TLinkedTextList& list);

// "verStmt" with "version", "verResp" and "notes", when the version has content.
void WriteVerStmt(XML::TElement& parent, const Dravono::TVersion& version);

// One element per keyword with a text, carrying "vocab" and "vocabURI" when set.
void WriteKeywordElements(const Dravono::TKeywords& keywords, XML::TElement& parent, const char* name);

} // namespace DDI
