#pragma once

#include "foundation/XmlElement.h"
#include "kvtstat/docs/DocumentationPart.h"

// Lookups by name that answer "none" instead of raising, and the small edits
// that the extended-information classes make to their elements.
namespace KVTstat {

inline XML::TElement* FindChild(XML::TElement& element, const char* name) {
    const TName key(name);
    return element.HasElement(key) ? element.GetElement(key) : nullptr;
}

inline XML::TAttribute* FindAttribute(XML::TElement& element, const char* name) {
    const TName key(name);
    return element.HasAttribute(key) ? element.GetAttribute(key) : nullptr;
}

inline const XML::TAttribute* FindAttribute(const XML::TElement& element, const char* name) {
    const TName key(name);
    return element.HasAttribute(key) ? element.GetAttribute(key) : nullptr;
}

// The first child of that name, appended when there is none.
inline XML::TElement& FirstOrNewChild(XML::TElement& element, const char* name) {
    if (XML::TElement* child = FindChild(element, name))
        return *child;
    return *element.AddElement(TName(name));
}

// Removes the child when it holds no attribute and no content.
inline void RemoveWhenEmpty(XML::TElement& parent, XML::TElement* child) {
    if (!ElementHasContent(*child))
        parent.RemoveElement(child);
}

} // namespace KVTstat
