#pragma once

namespace KVTstat {

class TStudyScopeImpl;
class TKeywords;
class TLinkedText;
class TSummaryDataDescription;

// The scope of a study, element "Scope" in the study description: keywords,
// topic classifications, abstract, summary data description and notes.
class TStudyScope {
public:
    explicit TStudyScope(TStudyScopeImpl* impl);
    ~TStudyScope();
    TStudyScope(const TStudyScope&) = delete;
    TStudyScope& operator=(const TStudyScope&) = delete;

    void SetAbstract(const TLinkedText& abstract);
    // A stand-alone copy of the abstract.
    TLinkedText GetAbstract() const;
    void SetNotes(const TLinkedText& notes);
    TKeywords& GetKeywords();
    TKeywords& GetTopicClassifications();
    TSummaryDataDescription& GetSummaryDataDescription();
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TStudyScopeImpl* MImpl;
};

} // namespace KVTstat
