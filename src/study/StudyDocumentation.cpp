// The documentation parts of the study's own blocks (document description,
// study description, other materials): loaded on first use and owned by the
// study, which receives their change notices.

#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlElement.h"
#include "study/docs/DocumentDescriptionImpl.h"
#include "study/Exceptions.h"
#include "study/docs/OtherMaterialsImpl.h"
#include "study/docs/StudyDescriptionImpl.h"
#include "study/StudyImpl.h"

namespace DravonoImpl {

// Builds a part's handle. When the part has no block (ID 0 or less) the impl starts empty;
// otherwise it gets the element read from the block, whose root must be named Slot.RootName. The
// element is handed to the impl as a raw pointer. The const_cast gives the impl the study as its
// parts owner from within a const loader.
template <class THandle, class TImpl>
std::unique_ptr<THandle> TStudyImpl::LoadDocumentationPart(const TPartSlot& Slot) const {
    AStudyPartsOwner* self = const_cast<TStudyImpl*>(this);
    if (Slot.BlockID <= 0)
        return std::make_unique<THandle>(new TImpl(self));
    // A block that cannot be read or has the wrong root throws here, before anything is assigned,
    // so the member stays null.
    std::unique_ptr<XML::TElement> element = ReadXMLPart(Slot.BlockID, Slot.RootName);
    return std::make_unique<THandle>(new TImpl(self, element.release()));
}

void TStudyImpl::LoadDocumentDescription() const {
    TRACK("TStudyImpl::LoadDocumentDescription");
    // A second load would replace the handle and leave any reference handed out earlier dangling.
    if (MDocumentDescription)
        InvariantTest("MDocumentDescription==NULL", "Document description has already been loaded.",
                      "TStudyImpl::LoadDocumentDescription", __FILE__, __LINE__);
    MDocumentDescription = LoadDocumentationPart<Dravono::TDocumentDescription, TDocumentDescriptionImpl>(
        MParts[Dravono::PART_DOCUMENT_DESCRIPTION]);
    // A part just read matches the file, so its changed mark starts cleared.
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
    // The first call loads the part and later calls return the same object; the const method can
    // do this because the handle member it sets is mutable.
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

// Each part's change notice marks only that part and then goes through DocumentationChanged for
// the study-wide marks and the status write.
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

// Example: a first Changed() writes STATUS_MODIFIED. A later documentation notice is still the
// first of its kind and rewrites the byte as STATUS_DOCUMENTATION_MODIFIED. Further notices of
// either kind write nothing.
void TStudyImpl::DocumentationChanged() {
    const bool first = !MDocumentationModified;
    MModified = true;
    MDocumentationModified = true;
    if (first)
        WriteStatus();
}

// Only the first change of any kind writes. Once a documentation change has set MModified, this
// writes nothing.
void TStudyImpl::Changed() {
    const bool first = !MModified;
    MModified = true;
    if (first)
        WriteStatus();
}

// The marks are set before the write, so a study whose file refuses it (every
// study opened read-only does) still counts as changed, and later notices
// write nothing. The refusal passes to whoever changed the model.
void TStudyImpl::WriteStatus() {
    TRACK("TStudyImpl::WriteStatus");
    // A study with documentation changes is always written as 4, even when its data changed too;
    // this method writes only 4, 1 or 0.
    const int status = MDocumentationModified ? Dravono::STATUS_DOCUMENTATION_MODIFIED
                       : MModified            ? Dravono::STATUS_MODIFIED
                                              : Dravono::STATUS_NOT_MODIFIED;
    // The byte goes into the in-memory header at offset 9, and then the whole header goes back to
    // file offset 27. A false return is reported through OutOfDiskSpace.
    MHeader->Write_uint8(9, status);
    if (!MHeader->WriteToFile(*MFile, 27))
        Dravono::OutOfDiskSpace();
    MFile->Flush();
}

} // namespace DravonoImpl
