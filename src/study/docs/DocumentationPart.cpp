#include "study/docs/DocumentationPart.h"

#include "foundation/Shell.h"
#include "foundation/XmlUtils.h"

namespace DravonoImpl {

bool HasKeptContent(const XML::TElement& element) {
    if (element.GetAttributeCount() > 0 || element.GetElementCount() > 0)
        return true;
    if (element.GetContentCount() == 0)
        return false;
    if (!element.GetText().IsEmpty())
        return true;
    // Only comments, processing instructions or empty character data remain;
    // a copy without character data tells them apart.
    std::unique_ptr<XML::TElement> copy(XML::CloneElement(element));
    copy->SetText(TUnicode());
    return copy->GetContentCount() > 0;
}

void CheckOwner(const void* owner, const std::string& function, const char* file, int line) {
    if (owner == nullptr)
        InvariantTest("Owner!=NULL", "Invalid parameter.", function, file, line);
}

void CheckElement(const XML::TElement* element, const std::string& name, const std::string& function, const char* file,
                  int line) {
    if (element == nullptr)
        InvariantTest("Element!=NULL", "Invalid parameter.", function, file, line);
    const std::string found = element->GetName().GetValue();
    if (found != name)
        InvariantTest("Element->GetName()==\"" + name + "\"",
                      "Expected '" + name + "' element, got '" + found + "' element.", function, file, line);
}

std::unique_ptr<XML::TElement> DetachChild(XML::TElement& parent, const std::string& name) {
    if (!parent.HasElement(name))
        return nullptr;
    return std::unique_ptr<XML::TElement>(parent.ExtractElement(name));
}

std::unique_ptr<XML::TElement> DetachWrapped(XML::TElement& parent, const std::string& wrapper,
                                             const std::string& inner) {
    std::unique_ptr<XML::TElement> wrapperElement = DetachChild(parent, wrapper);
    if (!wrapperElement)
        return nullptr;
    return DetachChild(*wrapperElement, inner);
}

void AppendCopy(XML::TElement& parent, const XML::TElement* element) {
    if (element != nullptr)
        parent.AppendElement(XML::CloneElement(*element));
}

void AppendWrappedCopy(XML::TElement& parent, const std::string& wrapper, const XML::TElement* element) {
    if (element != nullptr)
        AppendCopy(*parent.AddElement(wrapper), element);
}

TDocumentationPartImpl::~TDocumentationPartImpl() = default;

bool TDocumentationPartImpl::HasContent() const { return HasKeptContent(*MSource) || MembersHaveContent(); }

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
