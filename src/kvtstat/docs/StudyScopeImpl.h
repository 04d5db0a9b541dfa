/*
 * Declares the implementation behind TStudyScope. It owns the keywords, linked texts and summary
 * data description of a "Scope" element and passes itself to them as link manager and keywords
 * manager. MElements keeps the source and the cached built element, and Changed carries notices
 * from the parts up to the owning study description.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Keywords.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/StudyScope.h"

#include <memory>
#include <string>

namespace KVTstat {

class TStudyDescriptionImpl;

class TStudyScopeImpl : public TLinkManager, public TKeywordsManager {
public:
    explicit TStudyScopeImpl(TStudyDescriptionImpl* owner);
    // Takes the element over on success.
    TStudyScopeImpl(TStudyDescriptionImpl* owner, XML::TElement* element);
    ~TStudyScopeImpl() override;
    TStudyScopeImpl(const TStudyScopeImpl&) = delete;
    TStudyScopeImpl& operator=(const TStudyScopeImpl&) = delete;

    void SetAbstract(const TLinkedText& abstract);
    const TLinkedText& GetAbstract() const { return *MAbstract; }
    void SetNotes(const TLinkedText& notes);
    TKeywords& GetKeywords() { return *MKeywords; }
    TKeywords& GetTopicClassifications() { return *MTopicClassifications; }
    TSummaryDataDescription& GetSummaryDataDescription() { return *MSummaryDataDescription; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // Stays null while the reading constructor runs Initialize, so notices raised during reading
    // go no further than this object.
    TStudyDescriptionImpl* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TKeywords> MKeywords;
    std::unique_ptr<TKeywords> MTopicClassifications;
    std::unique_ptr<TLinkedText> MAbstract;
    std::unique_ptr<TSummaryDataDescription> MSummaryDataDescription;
    std::unique_ptr<TLinkedText> MNotes;
};

} // namespace KVTstat
