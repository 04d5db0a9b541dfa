#pragma once

#include "foundation/XmlDocument.h"
#include "foundation/XmlParts.h"
#include "study/docs/PartOwners.h"

#include <memory>
#include <string>

// What every documentation part shares: the checks of its constructors, the
// test for kept content, the reading and writing of sub-part elements, and
// the base that keeps the source element and the cached built element.
namespace DravonoImpl {

// True when the element holds an attribute or a content node other than
// character data without text. Whitespace between tags, which the parser keeps
// as empty character data, is never content.
using XmlParts::HasKeptContent;

// The checks of a part's constructors, in their fixed order: the owner, then
// the element, then the element's name. Each failure is an invariant failure.
void CheckOwner(const void* owner, const std::string& function, const char* file, int line);
void CheckElement(const XML::TElement* element, const std::string& name, const std::string& function, const char* file,
                  int line);

#define CHECK_PART_OWNER(owner, function) ::DravonoImpl::CheckOwner((owner), (function), __FILE__, __LINE__)
#define CHECK_PART_ELEMENT(element, name, function)                                                                    \
    ::DravonoImpl::CheckElement((element), (name), (function), __FILE__, __LINE__)

// Sub-part elements move out of the source element and copies of built
// elements into the element being built through the XML parts toolkit.
using XmlParts::AppendCopy;
using XmlParts::AppendWrappedCopy;
using XmlParts::DetachChild;
using XmlParts::DetachWrapped;

// Base of the documentation parts that keep a source element and rebuild a
// cached element from it: whatever reading left in the source element comes
// first in the built element, the part's own members follow.
class TDocumentationPartImpl {
public:
    virtual ~TDocumentationPartImpl();
    TDocumentationPartImpl(const TDocumentationPartImpl&) = delete;
    TDocumentationPartImpl& operator=(const TDocumentationPartImpl&) = delete;

    // Whether the part would write anything.
    bool HasContent() const;

    // The built element, cached until the next change; null when the part has
    // no content. The part keeps ownership.
    XML::TElement* GetElement();

protected:
    TDocumentationPartImpl() = default;

    // A part created new starts from an empty element of its name.
    void CreateSource(const std::string& name);
    // A part read from XML takes the element over.
    void AdoptSource(XML::TElement* element);
    XML::TElement& Source() const { return *MSource; }

    void DropBuiltElement() { MBuilt.reset(); }

    virtual bool MembersHaveContent() const = 0;
    // Adds the part's attributes to, and appends its members behind, the copy
    // of the source element.
    virtual void WriteMembers(XML::TElement& built) = 0;

private:
    std::unique_ptr<XML::TElement> MSource;
    std::unique_ptr<XML::TElement> MBuilt;
};

} // namespace DravonoImpl

namespace DravonoImpl {

// A sub-part of the owner: read from the element, which it takes over, or new
// and empty when there is none.
template <class THandle, class TImpl>
std::unique_ptr<THandle> MakePart(APartOwner* owner, std::unique_ptr<XML::TElement> element) {
    if (!element)
        return std::make_unique<THandle>(new TImpl(owner));
    return std::make_unique<THandle>(new TImpl(owner, element.release()));
}

} // namespace DravonoImpl
