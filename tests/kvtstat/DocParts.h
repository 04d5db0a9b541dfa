/*
 * Shared helpers for the documentation part tests. They parse XML text into a root element the
 * caller owns, print an element on one line, build linked text, and provide owner stubs that count
 * the Changed notifications they receive.
 */
#pragma once

#include "foundation/XmlParser.h"
#include "kvtstat/docs/Citation.h"
#include "kvtstat/docs/Contacts.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Keywords.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/Version.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

// Helpers of the documentation part tests.
namespace DocParts {

// This throws instead of returning null, so a typo in test XML fails loudly. The root is taken out
// of the parsed document and returned in its own unique_ptr.
inline std::unique_ptr<XML::TElement> Parse(const std::string& text) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    if (!document)
        throw std::runtime_error("test XML does not parse: " + text);
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

// The element on one line, or "<none>".
inline std::string Text(const XML::TElement* element) {
    if (!element)
        return "<none>";
    std::ostringstream out;
    element->Write(out, "", true, false);
    return out.str();
}

// The element a part would write, through its implementation.
template <class THandle>
std::string Built(THandle& part) {
    // This reads the element through TPartAccess::Impl, which reaches the part's implementation
    // behind the handle.
    return Text(KVTstat::TPartAccess::Impl(part).GetElement());
}

inline KVTstat::TLinkedText Linked(const std::string& text, const std::string& uri = "") {
    KVTstat::TLinkedText linked;
    linked.SetText(text);
    // The default URI is empty, giving text with an empty link.
    linked.GetLink().SetURI(uri);
    return linked;
}

// Owners that count the changes they hear of.
struct TCountingLinks : KVTstat::TLinkManager {
    void Changed() override { ++Changes; }
    int Changes = 0;
};

// This adds a change counter to any parts manager, so tests can check how many notifications
// reached the owner.
template <class THandle, class TImpl>
struct TCounting : KVTstat::TPartsManager<THandle, TImpl> {
    void Changed() override { ++Changes; }
    int Changes = 0;
};

using TCountingCitations = TCounting<KVTstat::TCitation, KVTstat::TCitationImpl>;
using TCountingVersions = TCounting<KVTstat::TVersion, KVTstat::TVersionImpl>;
using TCountingKeywords = TCounting<KVTstat::TKeywords, KVTstat::TKeywordsImpl>;
using TCountingContacts = TCounting<KVTstat::TContacts, KVTstat::TContactsImpl>;

} // namespace DocParts
