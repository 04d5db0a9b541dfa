#pragma once

#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"
#include "study/docs/SummaryDataDescription.h"

#include <memory>

namespace DravonoImpl {
class TStudyScopeImpl;
}

namespace Dravono {

// What a study is about: keywords, topic classifications, abstract, summary data description and notes
// (element Scope).
// Made by its owner from an implementation; not copyable.
class TStudyScope {
public:
    explicit TStudyScope(DravonoImpl::TStudyScopeImpl* impl);
    ~TStudyScope();
    TStudyScope(const TStudyScope&) = delete;
    TStudyScope& operator=(const TStudyScope&) = delete;

    const TKeywords& GetKeywords() const;
    TKeywords& GetKeywords();
    const TKeywords& SetKeywords(const TKeywords& value);
    const TKeywords& GetTopicClassifications() const;
    TKeywords& GetTopicClassifications();
    const TKeywords& SetTopicClassifications(const TKeywords& value);
    TLinkedText GetAbstract() const;
    const TLinkedText& SetAbstract(const TLinkedText& value);
    const TSummaryDataDescription& GetSummaryDataDescription() const;
    TSummaryDataDescription& GetSummaryDataDescription();
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TStudyScopeImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TStudyScopeImpl> MImpl;
};

} // namespace Dravono
