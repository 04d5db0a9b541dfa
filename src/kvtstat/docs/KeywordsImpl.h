/*
 * Fits the generic record list to keywords: the element names "Keywords" and "kw", the three
 * attributes mapped onto TKeyword members, and the null-element message. Errors are raised as
 * EStudyDescriptionError.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Keywords.h"

#include <string>

namespace KVTstat {

class TKeywordsImpl : public TRecordListImpl<TKeywordsImpl, TKeywordsManager, TKeyword> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TKeywordsImpl() = default;
    using TKeywordInfo = TItem;

    static constexpr const char* ListName = "Keywords";
    static constexpr const char* ItemName = "kw";
    // The attribute name of each entry is read into and written from the given TKeyword member.
    static constexpr XmlParts::TRecordField<TKeyword> Fields[] = {
        {"Text", &TKeyword::Text},
        {"Vocab", &TKeyword::Vocab},
        {"VocabURI", &TKeyword::VocabURI},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);

    void Assign(TKeywordsImpl& other);
};

} // namespace KVTstat
