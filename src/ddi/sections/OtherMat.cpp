/*
 * Writes each of the study's other materials, in stored order, as an "otherMat" child of the
 * codebook, with its title, description and notes as text elements.
 */
#include "ddi/sections/OtherMat.h"

#include "ddi/ElementWriters.h"
#include "foundation/XmlElement.h"
#include "study/Study.h"
#include "study/docs/OtherMaterial.h"
#include "study/docs/OtherMaterials.h"

namespace DDI {

void WriteOtherMat(const Dravono::TStudy& study, XML::TElement& codeBook) {
    const Dravono::TOtherMaterials& materials = study.GetOtherMaterials();
    for (int i = 0; i < materials.Count(); ++i) {
        const Dravono::TOtherMaterial& material = materials.Get(i);
        XML::TElement* otherMat = codeBook.AddElement("otherMat");
        // Every entry gets the fixed level "study", while the URI attribute is added only when it
        // is set.
        otherMat->AddAttribute("level", "study");
        AddAttributeIfSet(*otherMat, "URI", material.GetURI());
        WriteTextElement(*otherMat, "labl", material.GetTitle());
        WriteTextElement(*otherMat, "txt", material.GetDescription());
        WriteTextElement(*otherMat, "notes", material.GetNotes());
    }
}

} // namespace DDI
