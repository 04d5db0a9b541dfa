/*
 * Adds the "docDscr" element under codeBook, always, even when the document description is empty.
 * Its children follow in this order: citation, guide, status, source document and notes.
 */
#include "ddi/sections/DocDscr.h"

#include "ddi/CitationWriter.h"
#include "ddi/ElementWriters.h"
#include "foundation/XmlElement.h"
#include "study/Study.h"
#include "study/docs/DocumentDescription.h"

namespace DDI {

void WriteDocDscr(const Dravono::TStudy& study, const TParams& params, XML::TElement& codeBook) {
    const Dravono::TDocumentDescription& description = study.GetDocumentDescription();
    XML::TElement* docDscr = codeBook.AddElement("docDscr");
    // The own citation is written with true and the "docSrc" citation with false. That flag is the
    // only difference in how the two are passed to WriteCitation.
    WriteCitation(study, params, *docDscr, "citation", description.GetCitation(), true);
    WriteLinkedText(*docDscr, "guide", description.GetGuide());
    WriteLinkedText(*docDscr, "docStatus", description.GetStatus());
    WriteCitation(study, params, *docDscr, "docSrc", description.GetDocSource(), false);
    WriteLinkedText(*docDscr, "notes", description.GetNotes());
}

} // namespace DDI
