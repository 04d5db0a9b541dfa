#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/Date.h"

#include <memory>
#include <string>

namespace XML {
class TElement;
}

// The module's routines that read fields out of documentation elements and
// write them in. Readers consume what they read, so that what they do not
// know stays in the element and is written back.
namespace KVTstat {

class TLinkManager;
class TLinkedText;
class TLinkedTextList;

// The date of the first child of that name ("y", "m" and, only with "m", "d");
// the empty date when there is none or when any part fails. With Remove the
// child is removed whatever it held.
TDate ReadDate(XML::TElement& element, const std::string& name, bool remove);
TDate ReadDate(XML::TElement& element);

// Appends a child of that name with "y", then "m" and "d" as far as set;
// nothing for a date without year.
void InsertDate(XML::TElement& element, const std::string& name, const TDate& date);
void InsertDate(XML::TElement& element, const TDate& date);

// The value of the attribute, which is removed; empty when there is none.
TUnicode ReadAttribute(XML::TElement& element, const std::string& name);
// An empty value removes the attribute; another value replaces the value in
// place or appends the attribute.
void InsertAttribute(XML::TElement& element, const std::string& name, const TUnicode& value);
// Default when the attribute is missing; otherwise false only for exactly
// "FALSE". The attribute is removed.
bool ReadFlagAttribute(XML::TElement& element, const std::string& name, bool defaultValue);
// "true" or "false"; any other text raises EDatasetError.
bool AttributeToBool(const std::string& text);
std::string BoolToAttribute(bool value);

// The text of the first child of that name, whose character data is removed;
// the child goes when nothing is left in it.
TUnicode ReadElementText(XML::TElement& element, const std::string& name);
// Sets the text of the first child of that name, or appends one; nothing for
// an empty text.
void InsertElementText(const TUnicode& text, XML::TElement& element, const std::string& name);

// The linked text of the first child of that name: its first "ExtLink" child
// becomes the link, its character data the text; the child goes when nothing
// is left in it. Without such a child an empty linked text. The text reports
// to the manager.
std::unique_ptr<TLinkedText> ReadLinkedText(TLinkManager* manager, XML::TElement& element, const std::string& name);
// Nothing for a linked text without content. Otherwise the first child of
// that name (appended when there is none) receives a copy of the link
// element when the link has content, then the text as its character data.
void InsertLinkedText(TLinkManager* manager, const TLinkedText* text, XML::TElement* parent,
                      const std::string& name);
// Appends one child of that name per item with content: the text, then a copy
// of the link element when the link has content.
void InsertLinkedTextList(TLinkManager* manager, const TLinkedTextList* list, XML::TElement* parent,
                          const std::string& name);

} // namespace KVTstat
