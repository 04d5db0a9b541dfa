#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Producers.h"

#include <string>

namespace KVTstat {

class TProductionStatementImpl;

class TProducersImpl : public TRecordListImpl<TProducersImpl, TProductionStatementImpl, TProducer, 4> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TProducersImpl() = default;
    using TProducerInfo = TItem;

    static constexpr const char* ListName = "Producers";
    static constexpr const char* ItemName = "Producer";
    static constexpr std::array<const char*, 4> Attributes{"Name", "Abbreviation", "Affiliation", "Role"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<4>::TValues Values(const TProducer& p) {
        return {p.Name, p.Abbreviation, p.Affiliation, p.Role};
    }
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TFundingsImpl : public TRecordListImpl<TFundingsImpl, TProductionStatementImpl, TFunding, 4> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TFundingsImpl() = default;
    using TFundingInfo = TItem;

    static constexpr const char* ListName = "Fundings";
    static constexpr const char* ItemName = "Funding";
    static constexpr std::array<const char*, 4> Attributes{"Agency", "Abbreviation", "Role", "GrantNumber"};
    static constexpr const char* NullElementMessage = "Element==NULL.";
    static TRecordList<4>::TValues Values(const TFunding& f) {
        return {f.Agency, f.Abbreviation, f.Role, f.GrantNumber};
    }
    [[noreturn]] static void InvalidOp(const std::string& message);
};

} // namespace KVTstat
