/*
 * Implements the constructor checks and the lazily built, cached element shared by the
 * documentation parts.
 */
#include "study/docs/DocumentationPart.h"

#include "foundation/Shell.h"
#include "foundation/XmlUtils.h"

namespace DravonoImpl {

// Only a null owner fails this check.
void CheckOwner(const void* owner, const std::string& function, const char* file, int line) {
    if (owner == nullptr)
        InvariantTest("Owner!=NULL", "Invalid parameter.", function, file, line);
}

void CheckElement(const XML::TElement* element, const std::string& name, const std::string& function, const char* file,
                  int line) {
    if (element == nullptr)
        InvariantTest("Element!=NULL", "Invalid parameter.", function, file, line);
    // Names compare exactly. For example, a Citation element passed where DocDesc is expected
    // gives "Expected 'DocDesc' element, got 'Citation' element."
    const std::string found = element->GetName().GetValue();
    if (found != name)
        InvariantTest("Element->GetName()==\"" + name + "\"",
                      "Expected '" + name + "' element, got '" + found + "' element.", function, file, line);
}

TDocumentationPartImpl::~TDocumentationPartImpl() = default;

// Content kept in the source counts even when every member is empty. Examples are unknown
// attributes or children left after reading.
bool TDocumentationPartImpl::HasContent() const { return HasKeptContent(*MSource) || MembersHaveContent(); }

// A cached element is returned without testing content again, so every change must drop it.
// Otherwise the source is cloned, WriteMembers fills the clone, and the result is cached.
XML::TElement* TDocumentationPartImpl::GetElement() {
    if (MBuilt)
        return MBuilt.get();
    if (!HasContent())
        return nullptr;
    std::unique_ptr<XML::TElement> built(XML::CloneElement(*MSource));
    WriteMembers(*built);
    MBuilt = std::move(built);
    return MBuilt.get();
}

void TDocumentationPartImpl::CreateSource(const std::string& name) { MSource = std::make_unique<XML::TElement>(name); }

void TDocumentationPartImpl::AdoptSource(XML::TElement* element) { MSource.reset(element); }

} // namespace DravonoImpl
