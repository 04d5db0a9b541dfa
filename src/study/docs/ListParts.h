/*
 * Declares the record structs behind the documentation's list parts. One table of macro calls then
 * generates three things for each list: a traits struct and an implementation class in
 * DravonoImpl, and a public handle class in Dravono. The traits give TListPartImpl the record
 * type, a class name, the list and item element names and a field table. The handle wraps the
 * implementation through TListPart with the same record type. Adding a list takes a record struct,
 * one DRAVONO_LIST_PART line and one DRAVONO_LIST_HANDLE line with the same List name.
 */
#pragma once

#include "foundation/Unicode.h"
#include "study/docs/ListPart.h"
#include "study/docs/ListPartImpl.h"

// The list parts of the documentation: one list element holding one item
// element per record, every value an attribute of its item element.
namespace Dravono {

// All four members appear in the Producers field table, so each is stored under an attribute named
// exactly like the member, for example Role under "Role".
struct TProducer {
    TUnicode Name;
    TUnicode Abbreviation;
    TUnicode Affiliation;
    TUnicode Role;
};

struct TFunding {
    TUnicode Agency;
    TUnicode Abbreviation;
    TUnicode Role;
    TUnicode GrantNumber;
};

struct TAuthor {
    TUnicode Name;
    TUnicode Affiliation;
};

struct TAcknowledgment {
    TUnicode Name;
    TUnicode Affiliation;
    TUnicode Role;
};

struct TDistributor {
    TUnicode Name;
    TUnicode Abbreviation;
    TUnicode Affiliation;
    TUnicode URI;
};

struct TContact {
    TUnicode Name;
    TUnicode Affiliation;
    TUnicode EMail;
    TUnicode URI;
};

// Its items are stored as "kw" elements, not "Keyword": the item element name passed to
// DRAVONO_LIST_PART is independent of the struct and Item names.
struct TKeyword {
    TUnicode Text;
    TUnicode Vocab;
    TUnicode VocabURI;
};

struct TCountry {
    TUnicode Name;
    TUnicode Abbreviation;
};

struct TDataCollector {
    TUnicode Name;
    TUnicode Abbreviation;
    TUnicode Affiliation;
};

// Its items are stored as "StorageLoc" elements, as set in the DRAVONO_LIST_PART call below.
struct TStorageLocation {
    TUnicode Name;
    TUnicode URI;
};

} // namespace Dravono

namespace DravonoImpl {

// List names the generated T<List>Traits and T<List>Impl, Item only names the T<Item>Info alias of
// TItemInfo, and Record is looked up in Dravono. The variadic arguments fill Fields in the order
// given. Example: DRAVONO_LIST_PART(Authors, Author, TAuthor, ...) yields TAuthorsTraits, and
// TAuthorsImpl with ClassName "TAuthorsImpl" and the alias TAuthorAuthorInfo... no: the alias
// TAuthorInfo. The inherited constructors mean the implementation adds no state of its own to
// TListPartImpl.
#define DRAVONO_LIST_PART(List, Item, Record, ListName, ItemName, ...)                                                 \
    struct T##List##Traits {                                                                                           \
        using TRecord = Dravono::Record;                                                                               \
        static constexpr const char* ClassName = "T" #List "Impl";                                                     \
        static constexpr const char* ListElement = ListName;                                                           \
        static constexpr const char* ItemElement = ItemName;                                                           \
        static constexpr XmlParts::TRecordField<TRecord> Fields[] = {__VA_ARGS__};                                     \
    };                                                                                                                 \
    class T##List##Impl : public TListPartImpl<T##List##Traits> {                                                      \
    public:                                                                                                            \
        using TListPartImpl::TListPartImpl;                                                                            \
        using T##Item##Info = TItemInfo;                                                                               \
    };

// #Name turns the member into its attribute name, so the two cannot drift apart:
// DRAVONO_FIELD(TFunding, GrantNumber) pairs "GrantNumber" with &Dravono::TFunding::GrantNumber.
#define DRAVONO_FIELD(Record, Name)                                                                                    \
    XmlParts::TRecordField<Dravono::Record> { #Name, &Dravono::Record::Name }

// Both macros are undefined after these calls so they do not leak into files that include this
// header.
DRAVONO_LIST_PART(Producers, Producer, TProducer, "Producers", "Producer", DRAVONO_FIELD(TProducer, Name),
                  DRAVONO_FIELD(TProducer, Abbreviation), DRAVONO_FIELD(TProducer, Affiliation),
                  DRAVONO_FIELD(TProducer, Role))
DRAVONO_LIST_PART(Fundings, Funding, TFunding, "Fundings", "Funding", DRAVONO_FIELD(TFunding, Agency),
                  DRAVONO_FIELD(TFunding, Abbreviation), DRAVONO_FIELD(TFunding, Role),
                  DRAVONO_FIELD(TFunding, GrantNumber))
DRAVONO_LIST_PART(Authors, Author, TAuthor, "Authors", "Author", DRAVONO_FIELD(TAuthor, Name),
                  DRAVONO_FIELD(TAuthor, Affiliation))
DRAVONO_LIST_PART(Acknowledgments, Acknowledgment, TAcknowledgment, "Acknowledgments", "Acknowledgment",
                  DRAVONO_FIELD(TAcknowledgment, Name), DRAVONO_FIELD(TAcknowledgment, Affiliation),
                  DRAVONO_FIELD(TAcknowledgment, Role))
DRAVONO_LIST_PART(Distributors, Distributor, TDistributor, "Distributors", "Distributor",
                  DRAVONO_FIELD(TDistributor, Name), DRAVONO_FIELD(TDistributor, Abbreviation),
                  DRAVONO_FIELD(TDistributor, Affiliation), DRAVONO_FIELD(TDistributor, URI))
DRAVONO_LIST_PART(Contacts, Contact, TContact, "Contacts", "Contact", DRAVONO_FIELD(TContact, Name),
                  DRAVONO_FIELD(TContact, Affiliation), DRAVONO_FIELD(TContact, EMail), DRAVONO_FIELD(TContact, URI))
DRAVONO_LIST_PART(Keywords, Keyword, TKeyword, "Keywords", "kw", DRAVONO_FIELD(TKeyword, Text),
                  DRAVONO_FIELD(TKeyword, Vocab), DRAVONO_FIELD(TKeyword, VocabURI))
DRAVONO_LIST_PART(Countries, Country, TCountry, "Countries", "Country", DRAVONO_FIELD(TCountry, Name),
                  DRAVONO_FIELD(TCountry, Abbreviation))
DRAVONO_LIST_PART(DataCollectors, DataCollector, TDataCollector, "DataCollectors", "DataCollector",
                  DRAVONO_FIELD(TDataCollector, Name), DRAVONO_FIELD(TDataCollector, Abbreviation),
                  DRAVONO_FIELD(TDataCollector, Affiliation))
DRAVONO_LIST_PART(StorageLocations, StorageLocation, TStorageLocation, "StorageLocations", "StorageLoc",
                  DRAVONO_FIELD(TStorageLocation, Name), DRAVONO_FIELD(TStorageLocation, URI))

#undef DRAVONO_FIELD
#undef DRAVONO_LIST_PART

} // namespace DravonoImpl

namespace Dravono {

// Each handle derives from TListPart over the matching implementation and record, inheriting its
// constructors. List must match a DRAVONO_LIST_PART call above so that DravonoImpl::T<List>Impl
// exists.
#define DRAVONO_LIST_HANDLE(List, Record)                                                                              \
    class T##List : public TListPart<DravonoImpl::T##List##Impl, Record> {                                             \
    public:                                                                                                            \
        using TListPart::TListPart;                                                                                    \
    };

DRAVONO_LIST_HANDLE(Producers, TProducer)
DRAVONO_LIST_HANDLE(Fundings, TFunding)
DRAVONO_LIST_HANDLE(Authors, TAuthor)
DRAVONO_LIST_HANDLE(Acknowledgments, TAcknowledgment)
DRAVONO_LIST_HANDLE(Distributors, TDistributor)
DRAVONO_LIST_HANDLE(Contacts, TContact)
DRAVONO_LIST_HANDLE(Keywords, TKeyword)
DRAVONO_LIST_HANDLE(Countries, TCountry)
DRAVONO_LIST_HANDLE(DataCollectors, TDataCollector)
DRAVONO_LIST_HANDLE(StorageLocations, TStorageLocation)

#undef DRAVONO_LIST_HANDLE

} // namespace Dravono
