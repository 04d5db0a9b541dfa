/*
 * Builds the "method" element of a study description from a methodology. WriteMethod writes the
 * data collection group through WriteDataColl, then notes, an "anlyInfo" group and the study
 * class. Each group element is added before anyone knows whether it will get content, and the
 * shared linked-text writers then fill it. RemoveIfEmpty deletes a group that ended up with no
 * child element, so no empty container stays in the output. The order of the Write calls fixes the
 * order of the child elements.
 */
#include "ddi/sections/Method.h"

#include "ddi/ElementWriters.h"
#include "foundation/XmlElement.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/Methodology.h"

namespace DDI {

namespace {

// Each collector becomes one "dataCollector" with its name as text. The abbreviation and
// affiliation are added as attributes only when they are set.
void WriteDataCollectors(XML::TElement& parent, const Dravono::TDataCollectors& collectors) {
    for (int i = 0; i < collectors.Count(); ++i) {
        const Dravono::TDataCollector collector = collectors.Get(i);
        XML::TElement* element = AddTextElement(parent, "dataCollector", collector.Name);
        AddAttributeIfSet(*element, "abbr", collector.Abbreviation);
        AddAttributeIfSet(*element, "affiliation", collector.Affiliation);
    }
}

// Removes the child when it has no child element.
void RemoveIfEmpty(XML::TElement& parent, XML::TElement* child) {
    // This is only meaningful once every writer for the group has run, since it tests what they
    // added.
    if (child->GetElementCount() == 0)
        parent.RemoveElement(child);
}

void WriteDataColl(const Dravono::TMethodology& methodology, XML::TElement& method) {
    XML::TElement* dataColl = method.AddElement("dataColl");
    WriteLinkedText(*dataColl, "timeMeth", methodology.GetTimeMethod());
    WriteDataCollectors(*dataColl, methodology.GetDataCollectors());
    WriteLinkedText(*dataColl, "frequenc", methodology.GetFrequency());
    WriteLinkedTextList(*dataColl, "sampProc", methodology.GetSampling());
    WriteLinkedText(*dataColl, "deviat", methodology.GetDeviations());
    WriteLinkedText(*dataColl, "collMode", methodology.GetCollectionMethod());
    WriteLinkedText(*dataColl, "resInstru", methodology.GetResearchInstrument());
    // "sources" must exist before WriteLinkedText can write into it. It is removed again right
    // away when no "dataSrc" was added, and it keeps its place between "resInstru" and "collSitu".
    XML::TElement* sources = dataColl->AddElement("sources");
    WriteLinkedText(*sources, "dataSrc", methodology.GetSources());
    RemoveIfEmpty(*dataColl, sources);
    WriteLinkedText(*dataColl, "collSitu", methodology.GetCollectionSituation());
    WriteLinkedText(*dataColl, "actMin", methodology.GetMinimizeLossActions());
    WriteLinkedText(*dataColl, "ConOps", methodology.GetControlOperations());
    WriteLinkedText(*dataColl, "weight", methodology.GetWeighting());
    WriteLinkedText(*dataColl, "cleanOps", methodology.GetCleaningOperations());
    // For example, a methodology whose only content is notes gives a "method" holding just
    // "notes", because this "dataColl" and the "anlyInfo" below are both dropped.
    RemoveIfEmpty(method, dataColl);
}

} // namespace

void WriteMethod(const Dravono::TMethodology& methodology, XML::TElement& stdyDscr) {
    // Without content, nothing at all is added to stdyDscr.
    if (!methodology.HasContent())
        return;
    XML::TElement* method = stdyDscr.AddElement("method");
    WriteDataColl(methodology, *method);
    WriteLinkedText(*method, "notes", methodology.GetNotes());
    // This follows the same add-then-remove pattern as "sources", so that "anlyInfo" keeps its
    // position between "notes" and "stdyClas".
    XML::TElement* anlyInfo = method->AddElement("anlyInfo");
    WriteLinkedText(*anlyInfo, "respRate", methodology.GetResponseRate());
    WriteLinkedText(*anlyInfo, "EstSmpErr", methodology.GetSamplingErrorEstimates());
    WriteLinkedText(*anlyInfo, "dataAppr", methodology.GetDataAppraisal());
    RemoveIfEmpty(*method, anlyInfo);
    WriteLinkedText(*method, "stdyClas", methodology.GetStudyClass());
}

} // namespace DDI
