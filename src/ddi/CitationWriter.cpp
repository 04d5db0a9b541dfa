/*
 * Writes a study's citation as a DDI element: WriteCitation appends the named element and calls
 * one writer per statement in a fixed order (title, responsibility, production, distribution,
 * series, version, bibliographic citation, holdings, notes). Because each writer appends at the
 * end, the children appear in the document in that order. Each statement writer decides for itself
 * whether its element appears, mostly by skipping it when the statement has no content, while the
 * title statement is written every time. The always flag reaches only the production statement,
 * where it forces the element and adds the software entry. Attributes go through
 * AddAttributeIfSet, so empty values never become attributes.
 */
#include "ddi/CitationWriter.h"

#include "ddi/ElementWriters.h"
#include "ddi/Params.h"
#include "foundation/FileName.h"
#include "foundation/ShellHooks.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "study/Study.h"
#include "study/docs/Citation.h"

#include <set>

namespace DDI {

namespace {

// Without a title the citation is named after the study file.
void WriteTitlStmt(const Dravono::TStudy& study, XML::TElement& citation, const Dravono::TTitleStatement& title) {
    // titlStmt and its titl are written for every citation element that is written, so it has at
    // least this child.
    XML::TElement* titlStmt = citation.AddElement("titlStmt");
    TUnicode text = title.GetTitle();
    if (text.IsEmpty())
        text = TUnicode(study.GetDisplayFileName().GetName());
    AddTextElement(*titlStmt, "titl", text);
    // The other title parts appear only when they are not empty, in this order after titl.
    WriteTextElement(*titlStmt, "subTitl", title.GetSubTitle());
    WriteTextElement(*titlStmt, "altTitl", title.GetAlternativeTitle());
    WriteTextElement(*titlStmt, "parTitl", title.GetParallelTitle());
    WriteTextElement(*titlStmt, "IDNo", title.GetIDNumber());
}

void WriteAuthEnty(XML::TElement& rspStmt, const Dravono::TAuthors& authors) {
    for (int i = 0; i < authors.Count(); ++i) {
        const Dravono::TAuthor author = authors.Get(i);
        // Every author gets an AuthEnty, even one with an empty name, because AddTextElement
        // writes empty text too.
        XML::TElement* element = AddTextElement(rspStmt, "AuthEnty", author.Name);
        AddAttributeIfSet(*element, "affiliation", author.Affiliation);
    }
}

void WriteOthId(XML::TElement& rspStmt, const Dravono::TAcknowledgments& acknowledgments) {
    for (int i = 0; i < acknowledgments.Count(); ++i) {
        const Dravono::TAcknowledgment acknowledgment = acknowledgments.Get(i);
        // An othId is written for every acknowledgment, but its p child appears only when the name
        // is set. An acknowledgment with only a role therefore gives an othId that holds
        // attributes alone.
        XML::TElement* element = rspStmt.AddElement("othId");
        WriteTextElement(*element, "p", acknowledgment.Name);
        AddAttributeIfSet(*element, "role", acknowledgment.Role);
        AddAttributeIfSet(*element, "affiliation", acknowledgment.Affiliation);
    }
}

void WriteRspStmt(XML::TElement& citationElement, const Dravono::TCitation& citation) {
    const Dravono::TAuthors& authors = citation.GetAuthors();
    const Dravono::TAcknowledgments& acknowledgments = citation.GetAcknowledgments();
    // rspStmt is left out instead of being written empty. Within it, all AuthEnty elements come
    // before all othId elements.
    if (authors.Count() == 0 && acknowledgments.Count() == 0)
        return;
    XML::TElement* rspStmt = citationElement.AddElement("rspStmt");
    WriteAuthEnty(*rspStmt, authors);
    WriteOthId(*rspStmt, acknowledgments);
}

void WriteProducers(XML::TElement& prodStmt, const Dravono::TProducers& producers) {
    for (int i = 0; i < producers.Count(); ++i) {
        const Dravono::TProducer producer = producers.Get(i);
        // As with authors, a producer with an empty name still gives a producer element.
        XML::TElement* element = AddTextElement(prodStmt, "producer", producer.Name);
        AddAttributeIfSet(*element, "abbr", producer.Abbreviation);
        AddAttributeIfSet(*element, "affiliation", producer.Affiliation);
        AddAttributeIfSet(*element, "role", producer.Role);
    }
}

// Grant numbers: one "grantNo" when the funding agencies share one number,
// one per funding naming its agency when they have several.
void WriteFundings(XML::TElement& prodStmt, const Dravono::TFundings& fundings) {
    // A set holds the distinct grant numbers of the fundings that name an agency, so two fundings
    // with the same number count once.
    std::set<std::string> numbers;
    for (int i = 0; i < fundings.Count(); ++i) {
        const Dravono::TFunding funding = fundings.Get(i);
        // A funding without an agency name gets no fundAg, and its grant number is not collected,
        // even if it has an abbreviation.
        if (funding.Agency.IsEmpty())
            continue;
        XML::TElement* element = AddTextElement(prodStmt, "fundAg", funding.Agency);
        AddAttributeIfSet(*element, "abbr", funding.Abbreviation);
        AddAttributeIfSet(*element, "role", funding.Role);
        numbers.insert(funding.GrantNumber.GetValue());
    }
    // A set holding only the empty number means no named funding has one, so no grantNo is
    // written. Example: agencies A and B both with G1 give the set {G1}, and one grantNo G1
    // without an agency attribute.
    if (numbers.size() == 1 && numbers.begin()->empty())
        numbers.clear();
    if (numbers.size() == 1) {
        AddTextElement(prodStmt, "grantNo", TUnicode(*numbers.begin()));
        return;
    }
    // With two or more numbers, each funding's number is tied to its agency. Example: A with G1
    // and B without a number give the set {"", G1} of size two, so the loop below writes only A's
    // grantNo G1 with agency A.
    if (numbers.size() < 2)
        return;
    for (int i = 0; i < fundings.Count(); ++i) {
        const Dravono::TFunding funding = fundings.Get(i);
        // This pass also takes fundings that have an abbreviation but no agency name, which got no
        // fundAg above. The agency attribute prefers the abbreviation over the agency name.
        if (funding.GrantNumber.IsEmpty() || (funding.Agency.IsEmpty() && funding.Abbreviation.IsEmpty()))
            continue;
        XML::TElement* element = AddTextElement(prodStmt, "grantNo", funding.GrantNumber);
        element->AddAttribute("agency",
                              (funding.Abbreviation.IsEmpty() ? funding.Agency : funding.Abbreviation).GetValue());
        AddAttributeIfSet(*element, "role", funding.Role);
    }
}

void WriteProdStmt(const TParams& params, XML::TElement& citation, const Dravono::TProductionStatement& production,
                   bool always) {
    // With always set, prodStmt is written even without content, because it has to carry the
    // software element.
    if (!always && !production.HasContent())
        return;
    XML::TElement* prodStmt = citation.AddElement("prodStmt");
    WriteProducers(*prodStmt, production.GetProducers());
    WriteTextElement(*prodStmt, "copyright", production.GetCopyright());
    const std::string date = DateText(production.GetProductionDate());
    // prodDate carries the same date text both as content and in its date attribute. It is left
    // out when the date has no year.
    if (!date.empty())
        prodStmt->AddElement("prodDate", TUnicode(date))->AddAttribute("date", date);
    WriteLinkedText(*prodStmt, "prodPlac", production.GetProductionPlace());
    if (always) {
        XML::TElement* software = prodStmt->AddElement("software", params.ProgramName);
        software->AddAttribute("version", params.ProgramVersion.GetValue());
        // Without a program date in the params, the date is derived from the compiler's __DATE__
        // for this file.
        software->AddAttribute("date", params.ProgramDate.empty() ? Shell::BuildDateFromCompileDate(__DATE__)
                                                                  : params.ProgramDate);
    }
    // Funding agencies and grant numbers come last, after software, so they follow it in the file.
    WriteFundings(*prodStmt, production.GetFundings());
}

void WriteDistributors(XML::TElement& distStmt, const Dravono::TDistributors& distributors) {
    for (int i = 0; i < distributors.Count(); ++i) {
        const Dravono::TDistributor distributor = distributors.Get(i);
        XML::TElement* element = AddTextElement(distStmt, "distrbtr", distributor.Name);
        AddAttributeIfSet(*element, "abbr", distributor.Abbreviation);
        AddAttributeIfSet(*element, "affiliation", distributor.Affiliation);
        AddAttributeIfSet(*element, "URI", distributor.URI);
    }
}

void WriteDatedElement(XML::TElement& parent, const char* name, const Utils::TDate& date) {
    // The element gets only a date attribute and no text; a date without a year gives nothing at
    // all.
    if (date.HasYear())
        parent.AddElement(name)->AddAttribute("date", DateText(date));
}

void WriteDistStmt(XML::TElement& citation, const Dravono::TDistributorStatement& distribution) {
    if (!distribution.HasContent())
        return;
    XML::TElement* distStmt = citation.AddElement("distStmt");
    WriteDistributors(*distStmt, distribution.GetDistributors());
    WriteContacts(*distStmt, distribution.GetContacts());
    // WriteTextElement returns null for an empty depositor name, so the depositor's abbreviation
    // and affiliation are dropped along with it.
    if (XML::TElement* depositor = WriteTextElement(*distStmt, "depositr", distribution.GetDepositorName())) {
        AddAttributeIfSet(*depositor, "abbr", distribution.GetDepositorAbbreviation());
        AddAttributeIfSet(*depositor, "affiliation", distribution.GetDepositorAffiliation());
    }
    WriteDatedElement(*distStmt, "depDate", distribution.GetDepositDate());
    WriteDatedElement(*distStmt, "distDate", distribution.GetDistributionDate());
}

void WriteSerStmt(XML::TElement& citationElement, const Dravono::TCitation& citation) {
    const TUnicode uri = citation.GetSeriesURI();
    const TUnicode name = citation.GetSeriesName();
    const Dravono::TLinkedText information = citation.GetSeriesInformation();
    // The series URI is an attribute of serStmt itself, so a URI alone still gives a serStmt, with
    // no children.
    if (uri.IsEmpty() && name.IsEmpty() && !information.HasContent())
        return;
    XML::TElement* serStmt = citationElement.AddElement("serStmt");
    AddAttributeIfSet(*serStmt, "URI", uri);
    WriteTextElement(*serStmt, "serName", name);
    WriteLinkedText(*serStmt, "serInfo", information);
}

void WriteHoldings(XML::TElement& parent, const Dravono::THoldings& holdings) {
    if (!holdings.HasContent())
        return;
    // The holdings text is right-trimmed, but HasContent alone decides whether the element is
    // written, so trimming can leave it written with empty text.
    XML::TElement* element = AddTextElement(parent, "holdings", TUnicode(TrimRight(holdings.GetText().GetValue())));
    AddAttributeIfSet(*element, "location", holdings.GetLocation());
    AddAttributeIfSet(*element, "callno", holdings.GetCallNumber());
    AddAttributeIfSet(*element, "URI", holdings.GetURI());
}

} // namespace

// Every contact is written, even one with an empty name. The function is declared in the header,
// which lets WriteDistStmt above call it.
void WriteContacts(XML::TElement& parent, const Dravono::TContacts& contacts) {
    for (int i = 0; i < contacts.Count(); ++i) {
        const Dravono::TContact contact = contacts.Get(i);
        XML::TElement* element = AddTextElement(parent, "contact", contact.Name);
        AddAttributeIfSet(*element, "affiliation", contact.Affiliation);
        AddAttributeIfSet(*element, "URI", contact.URI);
        AddAttributeIfSet(*element, "email", contact.EMail);
    }
}

void WriteCitation(const Dravono::TStudy& study, const TParams& params, XML::TElement& parent, const char* name,
                   const Dravono::TCitation& citation, bool always) {
    if (!always && !citation.HasContent())
        return;
    XML::TElement* element = parent.AddElement(name);
    WriteTitlStmt(study, *element, citation.GetTitleStatement());
    WriteRspStmt(*element, citation);
    // Only the production statement receives always, so a forced citation holds at least titlStmt
    // and prodStmt.
    WriteProdStmt(params, *element, citation.GetProductionStatement(), always);
    WriteDistStmt(*element, citation.GetDistributorStatement());
    WriteSerStmt(*element, citation);
    WriteVerStmt(*element, citation.GetVersion());
    WriteLinkedText(*element, "biblCit", citation.GetBiblCitation());
    WriteHoldings(*element, citation.GetHoldings());
    WriteLinkedText(*element, "notes", citation.GetNotes());
}

} // namespace DDI
