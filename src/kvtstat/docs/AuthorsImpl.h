/*
 * Binds the author and acknowledgment records to the shared record-list template. Each impl
 * supplies its list and item element names, a table from field names to record members, the
 * message for a null element and the function that raises misuse.
 */
#pragma once

#include "kvtstat/docs/Authors.h"
#include "kvtstat/docs/DocumentationPart.h"

#include <string>

namespace KVTstat {

class TCitationImpl;

class TAuthorsImpl : public TRecordListImpl<TAuthorsImpl, TCitationImpl, TAuthor> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TAuthorsImpl() = default;
    using TAuthorInfo = TItem;

    static constexpr const char* ListName = "Authors";
    static constexpr const char* ItemName = "Author";
    // Each entry pairs a field name with a TAuthor member; the table for acknowledgments below
    // adds Role as a third entry.
    static constexpr XmlParts::TRecordField<TAuthor> Fields[] = {
        {"Name", &TAuthor::Name},
        {"Affiliation", &TAuthor::Affiliation},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    // Defined in Authors.cpp, where it raises ECitationError.
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TAcknowledgmentsImpl : public TRecordListImpl<TAcknowledgmentsImpl, TCitationImpl, TAcknowledgment> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TAcknowledgmentsImpl() = default;
    using TAcknowledgmentInfo = TItem;

    static constexpr const char* ListName = "Acknowledgments";
    static constexpr const char* ItemName = "Acknowledgment";
    static constexpr XmlParts::TRecordField<TAcknowledgment> Fields[] = {
        {"Name", &TAcknowledgment::Name},
        {"Affiliation", &TAcknowledgment::Affiliation},
        {"Role", &TAcknowledgment::Role},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

} // namespace KVTstat
