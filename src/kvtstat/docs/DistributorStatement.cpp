/*
 * Reads, edits and writes the distributor statement of a citation. It covers the distributors and
 * contacts lists, three depositor attributes and two dates, each date wrapped in its own child
 * element. Reading runs Initialize inside TakeSource before the owner is set. Setters route
 * through SetString and SetDate, which call Changed only when the value differs; Changed drops the
 * cached element and tells the owning citation, and GetElement rebuilds lazily in a fixed order.
 * This impl also serves as the contacts manager for its contacts list.
 */
#include "kvtstat/docs/DistributorStatement.h"

#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/docs/ContactsImpl.h"
#include "kvtstat/docs/DistributorStatementImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "DistributorStmt";

// A date held as a child of that name that wraps a "Date" element. The first
// such child is consumed whole, whatever else it holds.
TDate ReadWrappedDate(XML::TElement& source, const char* name) {
    auto wrapper = ExtractChild(source, name);
    return wrapper ? ReadDate(*wrapper) : TDate();
}

// An empty date writes nothing, so a round trip keeps an absent date absent. Otherwise it adds a
// child of that name and writes the date inside it, which is the shape that ReadWrappedDate reads.
void InsertWrappedDate(XML::TElement& built, const char* name, const TDate& date) {
    if (date.IsEmpty())
        return;
    InsertDate(*built.AddElement(TName(name)), date);
}

} // namespace

TDistributorStatementImpl::TDistributorStatementImpl(TCitationImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MDistributors = MakePart<TDistributors, TDistributorsImpl>(this, nullptr);
    // Contacts are made through CreateContacts with this impl as their manager, unlike
    // distributors, which use MakePart.
    MContacts = CreateContacts(this);
}

TDistributorStatementImpl::TDistributorStatementImpl(TCitationImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TDistributorStatementImpl::~TDistributorStatementImpl() = default;

void TDistributorStatementImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TDistributorStatementImpl::InvalidOp", message);
}

void TDistributorStatementImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MDistributors = MakePart<TDistributors, TDistributorsImpl>(this, ExtractChild(source, "Distributors"));
    // The extracted Contacts child is released only after CreateContacts returns, so a throw while
    // reading leaves it to be freed by its holder.
    if (auto contacts = ExtractChild(source, "Contacts")) {
        MContacts = CreateContacts(this, contacts.get());
        (void)contacts.release();
    } else {
        MContacts = CreateContacts(this);
    }
    MDepositorName = ReadAttribute(source, "DepositorName");
    MDepositorAbbreviation = ReadAttribute(source, "DepositorAbbr");
    MDepositorAffiliation = ReadAttribute(source, "DepositorAff");
    // Each call reads the first child of that name; if there is none, the field gets a default
    // TDate.
    MDepositDate = ReadWrappedDate(source, "DepositDate");
    MDistributionDate = ReadWrappedDate(source, "DistributionDate");
}

// Shared by the three depositor setters. For example, setting a name equal to the stored one calls
// no Changed and leaves the built element cached.
void TDistributorStatementImpl::SetString(TUnicode& field, const TUnicode& value) {
    if (StoreIfDiffers(field, value))
        Changed();
}

void TDistributorStatementImpl::SetDate(TDate& field, const TDate& value) {
    if (StoreIfDiffers(field, value))
        Changed();
}

void TDistributorStatementImpl::SetDepositorName(const TUnicode& name) {
    SetString(MDepositorName, name);
}

void TDistributorStatementImpl::SetDepositorAbbreviation(const TUnicode& abbreviation) {
    SetString(MDepositorAbbreviation, abbreviation);
}

void TDistributorStatementImpl::SetDepositorAffiliation(const TUnicode& affiliation) {
    SetString(MDepositorAffiliation, affiliation);
}

void TDistributorStatementImpl::SetDepositDate(const TDate& date) {
    SetDate(MDepositDate, date);
}

void TDistributorStatementImpl::SetDistributionDate(const TDate& date) {
    SetDate(MDistributionDate, date);
}

bool TDistributorStatementImpl::HasContent() const {
    // The order matches the order in which BuildElement writes; a statement with only a deposit
    // date still has content.
    return MElements.RemainderHasContent() || PartHasContent(*MDistributors) || PartHasContent(*MContacts) ||
           !MDepositorName.IsEmpty() || !MDepositorAbbreviation.IsEmpty() || !MDepositorAffiliation.IsEmpty() ||
           !MDepositDate.IsEmpty() || !MDistributionDate.IsEmpty();
}

void TDistributorStatementImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    AppendPart(built, *MDistributors);
    // Contacts are written only when they have content, through the contacts manager's GetElement.
    if (MContacts->HasContent())
        AppendCopy(built, *TContactsManager::GetElement(*MContacts));
    InsertAttribute(built, "DepositorName", MDepositorName);
    InsertAttribute(built, "DepositorAbbr", MDepositorAbbreviation);
    InsertAttribute(built, "DepositorAff", MDepositorAffiliation);
    // The wrapped dates come after the list children, deposit date before distribution date.
    InsertWrappedDate(built, "DepositDate", MDepositDate);
    InsertWrappedDate(built, "DistributionDate", MDistributionDate);
}

XML::TElement* TDistributorStatementImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TDistributorStatementImpl::Changed() {
    // The next GetElement rebuilds, and the citation is told only once MOwner is set.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TDistributorStatement::TDistributorStatement(TDistributorStatementImpl* impl) : MImpl(impl) {}

TDistributorStatement::~TDistributorStatement() {
    delete MImpl;
}

void TDistributorStatement::SetDepositorName(const TUnicode& name) {
    MImpl->SetDepositorName(name);
}

void TDistributorStatement::SetDepositorAbbreviation(const TUnicode& abbreviation) {
    MImpl->SetDepositorAbbreviation(abbreviation);
}

void TDistributorStatement::SetDepositorAffiliation(const TUnicode& affiliation) {
    MImpl->SetDepositorAffiliation(affiliation);
}

void TDistributorStatement::SetDepositDate(const TDate& date) {
    MImpl->SetDepositDate(date);
}

void TDistributorStatement::SetDistributionDate(const TDate& date) {
    MImpl->SetDistributionDate(date);
}

TDistributors& TDistributorStatement::GetDistributors() {
    return MImpl->GetDistributors();
}

TContacts& TDistributorStatement::GetContacts() {
    return MImpl->GetContacts();
}

bool TDistributorStatement::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
