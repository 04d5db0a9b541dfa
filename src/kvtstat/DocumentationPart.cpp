#include "kvtstat/DocumentationPart.h"

#include "foundation/XmlUtils.h"

#include <sstream>

namespace KVTstat {

TPartElements::TPartElements() = default;

void TPartElements::CreateSource(const char* name) {
    MSource = std::make_unique<XML::TElement>(TName(name));
}


TPartElements::~TPartElements() = default;

bool TPartElements::RemainderHasContent() const {
    if (MSource->GetAttributeCount() > 0 || MSource->GetElementCount() > 0)
        return true;
    if (MSource->GetContentCount() == 0)
        return false;
    if (!MSource->GetText().IsEmpty())
        return true;
    // What is left may be character data without text, as the line breaks of
    // a stored block become when it is read; such nodes are written as nothing
    // and count as nothing. Comments and processing instructions do count.
    std::ostringstream written;
    MSource->Write(written, "", true, false);
    return written.str() != "<" + MSource->GetName().GetValue() + "/>";
}

XML::TElement& TPartElements::StartBuild() {
    MBuilt.reset(XML::CloneElement(*MSource));
    return *MBuilt;
}

std::unique_ptr<XML::TElement> ExtractChild(XML::TElement& element, const char* name) {
    if (!element.HasElement(TName(name)))
        return nullptr;
    return std::unique_ptr<XML::TElement>(element.ExtractElement(TName(name)));
}

void AppendCopy(XML::TElement& parent, const XML::TElement& child) {
    parent.AppendElement(XML::CloneElement(child));
}

} // namespace KVTstat
