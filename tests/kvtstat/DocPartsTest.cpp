/*
 * A table-driven test checks the constructors of the documentation part classes over the DocParts
 * fixture. Each case pairs a build from an element under a fixture owner with a build that has no
 * owner at all. It also gives the expected exception name, the class whose InvalidOp raises, and
 * the null-element message, whose trailing period varies by class. The loop checks the owner
 * first, then a null element, then an element of another name, and confirms that a refused element
 * is left as it was. Three owner-only constructors are checked after the loop.
 */
#include "DocPartsFixture.h"
#include "Expect.h"
#include "kvtstat/Errors.h"

#include <functional>

using namespace KVTstat;
using namespace DocParts;

namespace {

// Every documentation class refuses a missing owner first, then a missing
// element, then an element of another name, through its own raiser.
TEST_F(TDocPartsTest, ConstructorsRefuseOwnerThenElementThenName) {
    // Each row names the XML element the class expects and the class name from which the raiser
    // "<impl>::InvalidOp" is built. It also holds the exact null-element text, because some
    // classes end it with a period and some do not, and the exception name the last exception info
    // must report.
    struct Case {
        std::string element;
        std::string impl;
        std::string nullMessage;
        std::string exception;
        // fromElement builds the part under a fixture member as owner for the element it is given.
        // withoutOwner passes null for both owner and element, so getting "Owner==NULL." proves
        // the owner is checked before the element.
        std::function<void(XML::TElement*)> fromElement;
        std::function<void()> withoutOwner;
    };
    // These three exception names are shared by many rows; the other classes name their own error
    // class inline.
    const std::string citation = "KVTstat::ECitationError", study = "KVTstat::EStudyDescriptionError",
                      material = "KVTstat::EOtherMaterialError";
    // Some rows go through factory functions such as CreateVersion or CreateCitation rather than a
    // constructor. For OtherMaterials the null owner is cast to TDatasetImpl* so that the call
    // selects the constructor taking a dataset owner.
    const Case cases[] = {
        {"Version", "TVersionImpl", "Element==NULL", "KVTstat::EVersionError", [&](XML::TElement* e) { CreateVersion(&Versions, e); },
         [] { CreateVersion(nullptr, nullptr); }},
        {"TitleStmt", "TTitleStatementImpl", "Element==NULL", citation, [&](XML::TElement* e) { TTitleStatementImpl p(&Citation, e); },
         [] { TTitleStatementImpl p(nullptr, nullptr); }},
        {"ProdStmt", "TProductionStatementImpl", "Element==NULL", citation, [&](XML::TElement* e) { TProductionStatementImpl p(&Citation, e); },
         [] { TProductionStatementImpl p(nullptr, nullptr); }},
        {"Producers", "TProducersImpl", "Element==NULL.", citation, [&](XML::TElement* e) { TProducersImpl p(&Production, e); },
         [] { TProducersImpl p(nullptr, nullptr); }},
        {"Fundings", "TFundingsImpl", "Element==NULL.", citation, [&](XML::TElement* e) { TFundingsImpl p(&Production, e); },
         [] { TFundingsImpl p(nullptr, nullptr); }},
        {"Authors", "TAuthorsImpl", "Element==NULL.", citation, [&](XML::TElement* e) { TAuthorsImpl p(&Citation, e); },
         [] { TAuthorsImpl p(nullptr, nullptr); }},
        {"Acknowledgments", "TAcknowledgmentsImpl", "Element==NULL.", citation,
         [&](XML::TElement* e) { TAcknowledgmentsImpl p(&Citation, e); },
         [] { TAcknowledgmentsImpl p(nullptr, nullptr); }},
        {"DistributorStmt", "TDistributorStatementImpl", "Element==NULL.", citation,
         [&](XML::TElement* e) { TDistributorStatementImpl p(&Citation, e); },
         [] { TDistributorStatementImpl p(nullptr, nullptr); }},
        {"Distributors", "TDistributorsImpl", "Element==NULL.", citation, [&](XML::TElement* e) { TDistributorsImpl p(&Distribution, e); },
         [] { TDistributorsImpl p(nullptr, nullptr); }},
        {"Contacts", "TContactsImpl", "Element==NULL.", citation, [&](XML::TElement* e) { CreateContacts(&Contacts, e); },
         [] { CreateContacts(nullptr, nullptr); }},
        {"Holdings", "THoldingsImpl", "Element==NULL", citation, [&](XML::TElement* e) { THoldingsImpl p(&Citation, e); },
         [] { THoldingsImpl p(nullptr, nullptr); }},
        {"Citation", "TCitationImpl", "Element==NULL", citation, [&](XML::TElement* e) { CreateCitation(&Citations, e); },
         [] { CreateCitation(nullptr, nullptr); }},
        {"DocDesc", "TDocumentDescriptionImpl", "Element==NULL", "KVTstat::EDocumentDescriptionError",
         [&](XML::TElement* e) { TDocumentDescriptionImpl p(DatasetImpl, e); },
         [] { TDocumentDescriptionImpl p(nullptr, nullptr); }},
        {"Keywords", "TKeywordsImpl", "Element==NULL.", study, [&](XML::TElement* e) { CreateKeywords(&Keywords, e); },
         [] { CreateKeywords(nullptr, nullptr); }},
        {"Scope", "TStudyScopeImpl", "Element==NULL.", study, [&](XML::TElement* e) { TStudyScopeImpl p(&Study, e); },
         [] { TStudyScopeImpl p(nullptr, nullptr); }},
        {"TimeSpans", "TTimeSpansImpl", "Element==NULL.", study, [&](XML::TElement* e) { TTimeSpansImpl p(&Summary, e); },
         [] { TTimeSpansImpl p(nullptr, nullptr); }},
        {"Countries", "TCountriesImpl", "Element==NULL.", study, [&](XML::TElement* e) { TCountriesImpl p(&Summary, e); },
         [] { TCountriesImpl p(nullptr, nullptr); }},
        {"SumDataDesc", "TSummaryDataDescriptionImpl", "Element==NULL.", study, [&](XML::TElement* e) { TSummaryDataDescriptionImpl p(&Scope, e); },
         [] { TSummaryDataDescriptionImpl p(nullptr, nullptr); }},
        {"DataCollectors", "TDataCollectorsImpl", "Element==NULL.", study,
         [&](XML::TElement* e) { TDataCollectorsImpl p(&Methodology, e); },
         [] { TDataCollectorsImpl p(nullptr, nullptr); }},
        {"Methodology", "TMethodologyImpl", "Element==NULL", study, [&](XML::TElement* e) { TMethodologyImpl p(&Study, e); },
         [] { TMethodologyImpl p(nullptr, nullptr); }},
        {"StorageLocations", "TStorageLocationsImpl", "Element==NULL.", study,
         [&](XML::TElement* e) { TStorageLocationsImpl p(&Availability, e); },
         [] { TStorageLocationsImpl p(nullptr, nullptr); }},
        {"Availability", "TAvailabilityImpl", "Element==NULL.", study, [&](XML::TElement* e) { TAvailabilityImpl p(&Access, e); },
         [] { TAvailabilityImpl p(nullptr, nullptr); }},
        {"AccessPerm", "TAccessPermissionsImpl", "Element==NULL.", study, [&](XML::TElement* e) { TAccessPermissionsImpl p(&Use, e); },
         [] { TAccessPermissionsImpl p(nullptr, nullptr); }},
        {"UseStmt", "TUseStatementImpl", "Element==NULL.", study, [&](XML::TElement* e) { TUseStatementImpl p(&Access, e); },
         [] { TUseStatementImpl p(nullptr, nullptr); }},
        {"AccessConditions", "TAccessConditionsImpl", "Element==NULL.", study, [&](XML::TElement* e) { TAccessConditionsImpl p(&Study, e); },
         [] { TAccessConditionsImpl p(nullptr, nullptr); }},
        {"OtherMaterial", "TOtherMaterialImpl", "Element==NULL", material,
         [&](XML::TElement* e) { TOtherMaterialImpl p(&Materials, e); },
         [] { TOtherMaterialImpl p(nullptr, nullptr); }},
        {"OtherMaterials", "TOtherMaterialsImpl", "Element==NULL", material, [&](XML::TElement* e) { TOtherMaterialsImpl p(DatasetImpl, e); },
         [] { TOtherMaterialsImpl p(static_cast<TDatasetImpl*>(nullptr), nullptr); }},
        {"OtherStudyMaterials", "TOtherStudyMaterialsImpl", "Element==NULL", study,
         [&](XML::TElement* e) { TOtherStudyMaterialsImpl p(&Study, e); },
         [] { TOtherStudyMaterialsImpl p(nullptr, nullptr); }},
        {"StudyDesc", "TStudyDescriptionImpl", "Element==NULL.", study, [&](XML::TElement* e) { TStudyDescriptionImpl p(DatasetImpl, e); },
         [] { TStudyDescriptionImpl p(nullptr, nullptr); }},
        {"FileDesc", "TFileDescriptionImpl", "Element==NULL", "KVTstat::EFileDescriptionError",
         [&](XML::TElement* e) { TFileDescriptionImpl p(DatasetImpl, e); },
         [] { TFileDescriptionImpl p(nullptr, nullptr); }},
    };
    // Each case checks the three refusals in the order the constructors apply them, and each
    // refusal must come from the same raiser.
    for (const auto& c : cases) {
        // With both arguments null, only the owner refusal can be expected if the owner check
        // comes first.
        EXPECT_EQ(RaisedMessage<Exceptions::EException>(c.withoutOwner), "Owner==NULL.") << c.element;
        // GetLastExceptionInfo tells the exception classes apart by name, since RaisedMessage only
        // requires the common EException base.
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), c.exception) << c.element;
        // For example, the "Holdings" row expects "THoldingsImpl::InvalidOp".
        const std::string raiser = c.impl + "::InvalidOp";
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), raiser);
        // With a valid owner and a null element, the row's own message must appear, with or
        // without its trailing period as the row says.
        EXPECT_EQ(RaisedMessage<Exceptions::EException>([&] { c.fromElement(nullptr); }), c.nullMessage)
            << c.element;
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), raiser) << c.element;
        // A refused element stays with its caller.
        auto wrong = Parse("<Other/>");
        // The message is built from the row's expected name, e.g. "Expected 'Citation' element,
        // got 'Other' element." for the Citation row.
        EXPECT_EQ(RaisedMessage<Exceptions::EException>([&] { c.fromElement(wrong.get()); }),
                  "Expected '" + c.element + "' element, got 'Other' element.");
        // The refused element is still held by wrong and writes out unchanged, so the failed
        // constructor neither kept nor altered it.
        EXPECT_EQ(Text(wrong.get()), "<Other/>");
    }
    // The empty constructors check the owner too.
    EXPECT_EQ(RaisedMessage<ECitationError>([] { TAuthorsImpl p(nullptr); }), "Owner==NULL.");
    // The one-argument constructors also refuse a null owner. Here the exception class itself is
    // checked rather than its reported name.
    EXPECT_EQ(RaisedMessage<EStudyDescriptionError>([] { TTimeSpansImpl p(nullptr); }), "Owner==NULL.");
    EXPECT_EQ(RaisedMessage<EFileDescriptionError>([] { TFileDescriptionImpl p(nullptr); }), "Owner==NULL.");
}

} // namespace
