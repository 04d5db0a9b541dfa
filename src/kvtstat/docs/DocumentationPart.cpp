/*
 * Creates an empty source element, replaces the source by a deep copy, and starts a build as a
 * fresh deep copy of the remainder.
 */
#include "kvtstat/docs/DocumentationPart.h"

#include "foundation/XmlUtils.h"

namespace KVTstat {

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

} // namespace KVTstat
