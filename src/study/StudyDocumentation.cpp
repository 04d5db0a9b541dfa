// The documentation parts of the study's own blocks (document description,
// study description, other materials): loaded on first use and owned by the
// study, which receives their change notices.

#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlElement.h"
#include "study/DocumentDescriptionImpl.h"
#include "study/Exceptions.h"
#include "study/OtherMaterialsImpl.h"
#include "study/StudyDescriptionImpl.h"
#include "study/StudyImpl.h"

namespace DravonoImpl {

template <class THandle, class TImpl>
std::unique_ptr<THandle> TStudyImpl::LoadDocumentationPart(const TPartSlot& Slot) const {
    AStudyPartsOwner* self = const_cast<TStudyImpl*>(this);
    if (Slot.BlockID <= 0)
        return std::make_unique<THandle>(new TImpl(self));
    std::unique_ptr<XML::TElement> element = ReadXMLBlock(Slot.BlockID);
    // A damaged file is refused here; the part's own check of the name is a
    // broken precondition that would end the reader.
    const std::string name = element->GetName().GetValue();
    if (name != Slot.RootName)
        Dravono::InvalidFile(std::string("Expected '") + Slot.RootName + "' element, got '" + name + "' element.");
    return std::make_unique<THandle>(new TImpl(self, element.release()));
}

void TStudyImpl::LoadDocumentDescription() const {
    TRACK("TStudyImpl::LoadDocumentDescription");
    if (MDocumentDescription)
        InvariantTest("MDocumentDescription==NULL", "Document description has already been loaded.",
                      "TStudyImpl::LoadDocumentDescription", __FILE__, __LINE__);
    MDocumentDescription = LoadDocumentationPart<Dravono::TDocumentDescription, TDocumentDescriptionImpl>(
        MParts[Dravono::PART_DOCUMENT_DESCRIPTION]);
    MPartChanged[Dravono::PART_DOCUMENT_DESCRIPTION] = false;
}

void TStudyImpl::LoadStudyDescription() const {
    TRACK("TStudyImpl::LoadStudyDescription");
    if (MStudyDescription)
        InvariantTest("MStudyDescription==NULL", "Study description has already been loaded.",
                      "TStudyImpl::LoadStudyDescription", __FILE__, __LINE__);
    MStudyDescription = LoadDocumentationPart<Dravono::TStudyDescription, TStudyDescriptionImpl>(
        MParts[Dravono::PART_STUDY_DESCRIPTION]);
    MPartChanged[Dravono::PART_STUDY_DESCRIPTION] = false;
}

void TStudyImpl::LoadOtherMaterials() const {
    TRACK("TStudyImpl::LoadOtherMaterials");
    if (MOtherMaterials)
        InvariantTest("MOtherMaterials==NULL", "Other materials has already been loaded.",
                      "TStudyImpl::LoadOtherMaterials", __FILE__, __LINE__);
    MOtherMaterials =
        LoadDocumentationPart<Dravono::TOtherMaterials, TOtherMaterialsImpl>(MParts[Dravono::PART_OTHER_MATERIALS]);
    MPartChanged[Dravono::PART_OTHER_MATERIALS] = false;
}

Dravono::TDocumentDescription& TStudyImpl::GetDocumentDescription() const {
    if (!MDocumentDescription)
        LoadDocumentDescription();
    return *MDocumentDescription;
}

Dravono::TStudyDescription& TStudyImpl::GetStudyDescription() const {
    if (!MStudyDescription)
        LoadStudyDescription();
    return *MStudyDescription;
}

Dravono::TOtherMaterials& TStudyImpl::GetOtherMaterials() const {
    if (!MOtherMaterials)
        LoadOtherMaterials();
    return *MOtherMaterials;
}

void TStudyImpl::DocumentDescriptionChanged() {
    MPartChanged[Dravono::PART_DOCUMENT_DESCRIPTION] = true;
    DocumentationChanged();
}

void TStudyImpl::StudyDescriptionChanged() {
    MPartChanged[Dravono::PART_STUDY_DESCRIPTION] = true;
    DocumentationChanged();
}

void TStudyImpl::OtherMaterialsChanged() {
    MPartChanged[Dravono::PART_OTHER_MATERIALS] = true;
    DocumentationChanged();
}

// The reader opens every study read-only and never writes to it: a change is
// recorded in the flags only, and no status is written to the file.
void TStudyImpl::DocumentationChanged() {
    MModified = true;
    MDocumentationModified = true;
}

} // namespace DravonoImpl
