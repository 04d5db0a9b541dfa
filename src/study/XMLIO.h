#pragma once

// Storage of single documentation values in XML elements. The read routines
// consume: they remove from the element what they have read, so that what is
// left is the content a part does not know. The insert routines write nothing
// for an empty value.

#include "foundation/Date.h"
#include "foundation/Unicode.h"

#include <string>

namespace XML {
class TElement;
}
namespace Dravono {
class TLinkedText;
class TLinkedTextList;
} // namespace Dravono

namespace DravonoImpl {

class TLinkManager;

// The linked text of the first child of that name: its first ExtLink child
// becomes the link, its character data the text; the child is removed when
// nothing else is left in it. Empty when there is no such child. The new
// linked text belongs to the link manager; the caller owns it.
Dravono::TLinkedText* ReadLinkedText(TLinkManager* LinkManager, XML::TElement* Element, const std::string& Name);
// Writes a linked text with content into the first child of that name, or a
// new one: a copy of its ExtLink element, then the text.
void InsertLinkedText(TLinkManager* LinkManager, const Dravono::TLinkedText* LinkedText,
                      XML::TElement* ParentElement, const std::string& ElementName);
// Appends one new child of that name per item with content: the text, then a
// copy of the item's ExtLink element.
void InsertLinkedTextList(TLinkManager* LinkManager, const Dravono::TLinkedTextList* LinkedTextList,
                          XML::TElement* ParentElement, const std::string& ElementName);

// The attribute's value, or "" when there is none; the attribute is removed.
std::string ReadAttribute(XML::TElement* Element, const std::string& Name);
// An empty value removes the attribute; otherwise it is replaced in place or appended.
void InsertAttribute(XML::TElement* Element, const std::string& Name, const std::string& Value);
// Default when the attribute is missing; otherwise true unless exactly "FALSE";
// the attribute is removed.
bool ReadBoolAttribute(XML::TElement* Element, const std::string& Name, bool Default);

// The date that the element's year, month and day attributes of those names
// hold, as far as they are there; the empty date for a year out of range, for
// any other value that is not legal, or for one that is no integer.
Utils::TDate DateFromAttributes(const XML::TElement& Element, const char* Year, const char* Month, const char* Day);

// The date of the first child of that name ("y", "m", "d" attributes); the
// empty date for a missing child or any value that is not legal. With Remove,
// the child is deleted afterwards with everything in it.
Utils::TDate ReadDate(XML::TElement* Element, const std::string& Name, bool Remove);
Utils::TDate ReadDate(XML::TElement* Element);
// Appends a child of that name with "y", then "m" and "d" as far as they are
// set; nothing for a date without a year.
void InsertDate(XML::TElement* ParentElement, const std::string& Name, const Utils::TDate& Date);
void InsertDate(XML::TElement* ParentElement, const Utils::TDate& Date);

// The text of the first child of that name, "" when there is none; its text
// is removed, and the child too when nothing is left in it.
TUnicode ReadElementText(XML::TElement* Element, const std::string& Name);
// Replaces the text of the first child of that name, or appends a new child
// holding it; nothing for an empty value.
void InsertElementText(const TUnicode& Value, XML::TElement* Element, const std::string& Name);

std::string BoolToString(bool Value);
// "TRUE" or "FALSE"; any other text is refused with EInvalidFile.
bool StringToBool(const std::string& Text);

// Lookups that leave the element as it is: its name is Name; it has the
// attribute; the value of an attribute it has.
bool IsNamed(const XML::TElement& Element, const char* Name);
bool HasAttribute(const XML::TElement& Element, const char* Name);
std::string AttributeText(const XML::TElement& Element, const char* Name);

// "<?xml version='1.0'?>" and the element written without indentation,
// Huffman-compressed: the content of a study file's XML block.
std::string CompressElement(const XML::TElement* Element);

} // namespace DravonoImpl
