#pragma once

#include "kvtstat/docs/Authors.h"
#include "kvtstat/docs/DocumentationPart.h"

#include <string>

namespace KVTstat {

class TCitationImpl;

class TAuthorsImpl : public TRecordListImpl<TAuthorsImpl, TCitationImpl, TAuthor, 2> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TAuthorsImpl() = default;
    using TAuthorInfo = TItem;

    static constexpr const char* ListName = "Authors";
    static constexpr const char* ItemName = "Author";
    static constexpr std::array<const char*, 2> Attributes{"Name", "Affiliation"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<2>::TValues Values(const TAuthor& a) { return {a.Name, a.Affiliation}; }
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TAcknowledgmentsImpl : public TRecordListImpl<TAcknowledgmentsImpl, TCitationImpl, TAcknowledgment, 3> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TAcknowledgmentsImpl() = default;
    using TAcknowledgmentInfo = TItem;

    static constexpr const char* ListName = "Acknowledgments";
    static constexpr const char* ItemName = "Acknowledgment";
    static constexpr std::array<const char*, 3> Attributes{"Name", "Affiliation", "Role"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<3>::TValues Values(const TAcknowledgment& a) { return {a.Name, a.Affiliation, a.Role}; }
    [[noreturn]] static void InvalidOp(const std::string& message);
};

} // namespace KVTstat
