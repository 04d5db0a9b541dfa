/*
 * Builds the "stdyInfo" element from a study scope. It writes a subject holding keywords and topic
 * classifications, the abstract, a "sumDscr" and the notes. "sumDscr" gathers time periods,
 * collection dates, nations, geographic coverage and unit, analysis unit, universe and kind of
 * data. Each level first checks HasContent or the list counts, so that an empty group is never
 * added. Time spans go through WriteTimeSpan, which turns one stored span into one or two dated
 * elements.
 */
#include "ddi/sections/StdyInfo.h"

#include "ddi/ElementWriters.h"
#include "foundation/XmlElement.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/StudyScope.h"
#include "study/docs/SummaryDataDescription.h"
#include "study/docs/TimeSpans.h"

namespace DDI {

namespace {

// A span without a start date is not written. A span with an end date becomes
// two elements, its start and its end; the cycle goes on both.
void WriteTimeSpan(XML::TElement& parent, const char* name, const Utils::TDate& start, const Utils::TDate& end,
                   const TUnicode& cycle) {
    // A span with an end year but no start year is skipped entirely.
    if (!start.HasYear())
        return;
    XML::TElement* first = parent.AddElement(name);
    first->AddAttribute("date", DateText(start));
    // For example, a start in 2001 with no end gives one element with event "single". A start in
    // 2001 and an end in 2003 give two elements, one with "start" and one with "end".
    if (!end.HasYear()) {
        first->AddAttribute("event", "single");
    } else {
        first->AddAttribute("event", "start");
        XML::TElement* second = parent.AddElement(name);
        second->AddAttribute("date", DateText(end));
        second->AddAttribute("event", "end");
        // The cycle is set here on the end element, and after the branch on the start element, so
        // on both it follows "event".
        AddAttributeIfSet(*second, "cycle", cycle);
    }
    AddAttributeIfSet(*first, "cycle", cycle);
}

void WriteTimeSpans(XML::TElement& parent, const char* name, const Dravono::TTimeSpans& spans) {
    // Start, end and cycle are all read at the same index, so the three lists are treated as
    // parallel.
    for (int i = 0; i < spans.Count(); ++i)
        WriteTimeSpan(parent, name, spans.GetStart(i), spans.GetEnd(i), spans.GetCycle(i));
}

void WriteNations(const Dravono::TCountries& countries, XML::TElement& parent) {
    for (int i = 0; i < countries.Count(); ++i) {
        const Dravono::TCountry country = countries.Get(i);
        // The country name becomes the text of "nation", and "abbr" is added only when set.
        XML::TElement* element = AddTextElement(parent, "nation", country.Name);
        AddAttributeIfSet(*element, "abbr", country.Abbreviation);
    }
}

void WriteSumDscr(const Dravono::TSummaryDataDescription& summary, XML::TElement& stdyInfo) {
    // A summary without content adds no "sumDscr".
    if (!summary.HasContent())
        return;
    XML::TElement* sumDscr = stdyInfo.AddElement("sumDscr");
    WriteTimeSpans(*sumDscr, "timePrd", summary.GetTimePeriods());
    WriteTimeSpans(*sumDscr, "collDate", summary.GetCollectionDates());
    WriteNations(summary.GetCountries(), *sumDscr);
    WriteLinkedTextList(*sumDscr, "geogCover", summary.GetGeographicCoverage());
    WriteLinkedTextList(*sumDscr, "geogUnit", summary.GetGeographicUnit());
    WriteLinkedText(*sumDscr, "anlyUnit", summary.GetAnalysisUnit());
    WriteLinkedTextList(*sumDscr, "universe", summary.GetUniverse());
    WriteLinkedText(*sumDscr, "dataKind", summary.GetDataKind());
}

} // namespace

void WriteStdyInfo(const Dravono::TStudyScope& scope, XML::TElement& stdyDscr) {
    if (!scope.HasContent())
        return;
    XML::TElement* stdyInfo = stdyDscr.AddElement("stdyInfo");
    const Dravono::TKeywords& keywords = scope.GetKeywords();
    const Dravono::TKeywords& topics = scope.GetTopicClassifications();
    // "subject" is added only when at least one keyword or topic exists. Keywords are written
    // before topic classifications.
    if (keywords.Count() > 0 || topics.Count() > 0) {
        XML::TElement* subject = stdyInfo->AddElement("subject");
        WriteKeywordElements(keywords, *subject, "keyword");
        WriteKeywordElements(topics, *subject, "topcClas");
    }
    WriteLinkedText(*stdyInfo, "abstract", scope.GetAbstract());
    // The summary sits between the abstract and the notes.
    WriteSumDscr(scope.GetSummaryDataDescription(), *stdyInfo);
    WriteLinkedText(*stdyInfo, "notes", scope.GetNotes());
}

} // namespace DDI
