#pragma once

// The XML form of a resource description: one element "ResourceDescription"
// with the attribute Version "1.02" (versions "1.00" and "1.01" read the same
// way), the identification as further attributes and one child element per
// descriptive entry that holds a value.
//
// Content of a stored element that this version does not know (other
// attributes of the root, child elements of other names in the root, in a
// part or in a list container) is kept with the description and written
// back in front of the known content, so that reading and writing again
// loses nothing.

#include "foundation/Exceptions.h"

#include <memory>

namespace XML {
class TElement;
}

namespace Dravono {

class TResourceDescription;

namespace ResourceDescriptionIO {

DECLARE_EXCEPTION(EParseError);

// The version written, and the versions read.
inline constexpr const char* CurrentVersion = "1.02";

// A new description without owner and with its modified mark cleared. The
// element stays the caller's and is not changed. A root of another name, a
// missing or unknown version and a file name that is not valid raise
// EParseError; whatever else the element holds never fails the read.
std::unique_ptr<TResourceDescription> ReadResourceDescription(const XML::TElement* Element);

// A new "ResourceDescription" element that belongs to the caller.
std::unique_ptr<XML::TElement> WriteResourceDescription(const TResourceDescription* Description);

} // namespace ResourceDescriptionIO

} // namespace Dravono
