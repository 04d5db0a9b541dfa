#include "kvtstat/docs/DocumentationPart.h"

#include "foundation/XmlUtils.h"

#include <sstream>

namespace KVTstat {

bool ElementHasContent(const XML::TElement& element) {
    if (element.GetAttributeCount() > 0 || element.GetElementCount() > 0)
        return true;
    if (element.GetContentCount() == 0)
        return false;
    if (!element.GetText().IsEmpty())
        return true;
    // What is left may be character data without text; comments, processing
    // instructions and CDATA sections (even empty ones) do count.
    std::ostringstream written;
    element.Write(written, "", true, false);
    return written.str() != "<" + element.GetName().GetValue() + "/>";
}

TPartElements::TPartElements() = default;

TPartElements::~TPartElements() = default;

void TPartElements::CreateSource(const char* name) {
    MSource = std::make_unique<XML::TElement>(TName(name));
}

void TPartElements::CopySource(const XML::TElement& source) {
    MSource.reset(XML::CloneElement(source));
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
