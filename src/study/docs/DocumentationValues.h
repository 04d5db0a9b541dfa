#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "foundation/XmlParts.h"

#include <string>

namespace XML {
class TElement;
}

// The setter rule and the value forms that only the documentation parts use.
namespace DravonoImpl {

// Stores the value only when it differs from the member; true when it did.
using XmlParts::StoreIfDiffers;

// A date held as the child Date of a wrapper element: read from the first
// wrapper of that name, which is then deleted whole; empty without a wrapper.
Utils::TDate ReadWrappedDate(XML::TElement& parent, const std::string& wrapper);
// Appends a new wrapper holding the date as its child Date; nothing for a date without year.
void InsertWrappedDate(XML::TElement& parent, const std::string& wrapper, const Utils::TDate& date);

} // namespace DravonoImpl
