#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Keywords.h"

#include <string>

namespace KVTstat {

class TKeywordsImpl : public TRecordListImpl<TKeywordsImpl, TKeywordsManager, TKeyword, 3> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TKeywordsImpl() = default;
    using TKeywordInfo = TItem;

    static constexpr const char* ListName = "Keywords";
    static constexpr const char* ItemName = "kw";
    static constexpr std::array<const char*, 3> Attributes{"Text", "Vocab", "VocabURI"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<3>::TValues Values(const TKeyword& k) { return {k.Text, k.Vocab, k.VocabURI}; }
    [[noreturn]] static void InvalidOp(const std::string& message);

    void Assign(TKeywordsImpl& other);
};

} // namespace KVTstat
