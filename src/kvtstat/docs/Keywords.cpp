/*
 * Keyword lists are thin handles over a TKeywordsImpl, which turns generic record-list behaviour
 * into keywords. The handle owns its impl and deletes it. Assignment rebuilds this list from a
 * deep copy of the other list's element, and the factories make the impl first and give it to a
 * handle only after the handle is built. The two-argument factory reads the keywords from an
 * existing element.
 */
#include "kvtstat/docs/Keywords.h"

#include "foundation/XmlUtils.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/KeywordsImpl.h"

namespace KVTstat {

void TKeywordsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TKeywordsImpl::InvalidOp", message);
}

void TKeywordsImpl::Assign(TKeywordsImpl& other) {
    // Self-assignment returns at once, before the built element is dropped or a change is
    // reported.
    if (this == &other)
        return;
    // Reading a copy of the other's element gives copies of its items, each
    // with its whole element.
    std::unique_ptr<XML::TElement> copy;
    // An empty other list has no element to copy, so after the clear below this list stays empty.
    if (other.HasContent())
        copy.reset(XML::CloneElement(*other.GetElement()));
    // The built element and the items are dropped before the read, so that only the other list's
    // items remain.
    List().DropBuilt();
    List().Clear();
    if (copy)
        List().Read(*copy);
    // This reports a change even when the two lists held the same keywords.
    Changed();
}

TKeywords::TKeywords(TKeywordsImpl* impl) : MImpl(impl) {}

TKeywords::~TKeywords() {
    delete MImpl;
}

TKeywords& TKeywords::operator=(const TKeywords& other) {
    // The impl check also skips the case where two handles share one impl, since Assign on itself
    // would return early anyway.
    if (this != &other && MImpl != other.MImpl)
        MImpl->Assign(*other.MImpl);
    return *this;
}

void TKeywords::Add(const TKeyword& keyword) {
    MImpl->Add(keyword);
}

bool TKeywords::HasContent() const {
    return MImpl->HasContent();
}

std::unique_ptr<TKeywords> CreateKeywords(TKeywordsManager* owner) {
    return MakePart<TKeywords, TKeywordsImpl>(owner, nullptr);
}

std::unique_ptr<TKeywords> CreateKeywords(TKeywordsManager* owner, XML::TElement* element) {
    // If building the handle raises, the unique_ptr still frees the impl; the handle owns it only
    // once release runs.
    auto impl = std::make_unique<TKeywordsImpl>(owner, element);
    auto list = std::make_unique<TKeywords>(impl.get());
    (void)impl.release();
    return list;
}

} // namespace KVTstat
