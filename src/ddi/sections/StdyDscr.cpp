/*
 * Assembles the "stdyDscr" element of the codebook. WriteStdyDscr always adds the element and a
 * citation, then passes the scope, methodology, access conditions and other study materials to
 * their section writers, and each of these may add nothing. The call order fixes the order of the
 * children. WriteOtherMaterials turns one list of materials into elements with a given name, each
 * with an optional short citation.
 */
#include "ddi/sections/StdyDscr.h"

#include "ddi/CitationWriter.h"
#include "ddi/ElementWriters.h"
#include "ddi/sections/DataAccs.h"
#include "ddi/sections/Method.h"
#include "ddi/sections/StdyInfo.h"
#include "foundation/XmlElement.h"
#include "study/Study.h"
#include "study/docs/OtherMaterial.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyDescription.h"

namespace DDI {

namespace {

void WriteOthrStdyMat(const Dravono::TOtherStudyMaterials& materials, XML::TElement& stdyDscr) {
    // When the materials have no content, no "othrStdyMat" element is added.
    if (!materials.HasContent())
        return;
    XML::TElement* othrStdyMat = stdyDscr.AddElement("othrStdyMat");
    // The four lists appear under the one "othrStdyMat" in this fixed order: related materials,
    // studies, publications, then references.
    WriteOtherMaterials(materials.GetRelatedMaterials(), *othrStdyMat, "relMat");
    WriteOtherMaterials(materials.GetRelatedStudies(), *othrStdyMat, "relStdy");
    WriteOtherMaterials(materials.GetRelatedPublications(), *othrStdyMat, "relPubl");
    WriteOtherMaterials(materials.GetReferences(), *othrStdyMat, "othRefs");
}

} // namespace

void WriteStdyDscr(const Dravono::TStudy& study, const TParams& params, XML::TElement& codeBook) {
    const Dravono::TStudyDescription& description = study.GetStudyDescription();
    XML::TElement* stdyDscr = codeBook.AddElement("stdyDscr");
    WriteCitation(study, params, *stdyDscr, "citation", description.GetCitation(), true);
    WriteStdyInfo(description.GetScope(), *stdyDscr);
    WriteMethod(description.GetMethodology(), *stdyDscr);
    WriteDataAccs(description.GetAccessConditions(), *stdyDscr);
    WriteOthrStdyMat(description.GetOtherStudyMaterials(), *stdyDscr);
}

void WriteOtherMaterials(const Dravono::TOtherMaterials& materials, XML::TElement& parent, const char* name) {
    for (int i = 0; i < materials.Count(); ++i) {
        const Dravono::TOtherMaterial& material = materials.Get(i);
        // The element is added before the check below. A material with only a description still
        // gets its element, but without a "citation".
        XML::TElement* element = AddTextElement(parent, name, material.GetDescription());
        const TUnicode title = material.GetTitle();
        const TUnicode uri = material.GetURI();
        const TUnicode notes = material.GetNotes();
        if (title.IsEmpty() && uri.IsEmpty() && notes.IsEmpty())
            continue;
        // "titlStmt" is added whenever "citation" is, even when the title is empty, for example
        // when only a URI is set.
        XML::TElement* citation = element->AddElement("citation");
        AddTextElement(*citation->AddElement("titlStmt"), "titl", title);
        if (!uri.IsEmpty())
            citation->AddElement("holdings")->AddAttribute("URI", uri.GetValue());
        if (!notes.IsEmpty())
            AddTextElement(*citation, "notes", notes);
    }
}

} // namespace DDI
