/*
 * Binds the producer and funding records to the record-list template, which receives each class as
 * its first argument. Each class supplies the names of the list and item elements, a table of
 * field names with the record members they fill, a message for a null element, and the error
 * raiser. TProductionStatementImpl is the owner type of both lists.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Producers.h"

#include <string>

namespace KVTstat {

class TProductionStatementImpl;

// TProducer is the record type whose members the Fields table names.
class TProducersImpl : public TRecordListImpl<TProducersImpl, TProductionStatementImpl, TProducer> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TProducersImpl() = default;
    using TProducerInfo = TItem;

    static constexpr const char* ListName = "Producers";
    static constexpr const char* ItemName = "Producer";
    // Each entry pairs a field name with the TProducer member holding its value.
    static constexpr XmlParts::TRecordField<TProducer> Fields[] = {
        {"Name", &TProducer::Name},
        {"Abbreviation", &TProducer::Abbreviation},
        {"Affiliation", &TProducer::Affiliation},
        {"Role", &TProducer::Role},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

// Same shape as TProducersImpl, with TFunding as its record type.
class TFundingsImpl : public TRecordListImpl<TFundingsImpl, TProductionStatementImpl, TFunding> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TFundingsImpl() = default;
    using TFundingInfo = TItem;

    static constexpr const char* ListName = "Fundings";
    static constexpr const char* ItemName = "Funding";
    // Each entry pairs a field name with the TFunding member holding its value.
    static constexpr XmlParts::TRecordField<TFunding> Fields[] = {
        {"Agency", &TFunding::Agency},
        {"Abbreviation", &TFunding::Abbreviation},
        {"Role", &TFunding::Role},
        {"GrantNumber", &TFunding::GrantNumber},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

} // namespace KVTstat
