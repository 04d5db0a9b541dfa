#pragma once

#include "foundation/XmlDocument.h"

namespace XML {

// A copy of the element with its whole subtree, made by writing it on one line
// and parsing the text again; it has no parent and belongs to the caller.
// Raises EDocumentError "Parsing failed at line ..." when the text does not parse.
TElement* CloneElement(const TElement& element);

} // namespace XML
