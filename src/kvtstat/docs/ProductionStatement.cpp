#include "kvtstat/docs/ProductionStatement.h"

#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/ProducersImpl.h"
#include "kvtstat/docs/ProductionStatementImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "ProdStmt";

} // namespace

TProductionStatementImpl::TProductionStatementImpl(TCitationImpl* owner) {
    // A null owner raises ECitationError through InvalidOp.
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MProducers = MakePart<TProducers, TProducersImpl>(this, nullptr);
    // The place is created with this statement as its link manager.
    MProductionPlace = CreateLinkedText(this);
    MFundings = MakePart<TFundings, TFundingsImpl>(this, nullptr);
}

TProductionStatementImpl::TProductionStatementImpl(TCitationImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // Changes that reading reports stop here: the owner is set afterwards.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TProductionStatementImpl::~TProductionStatementImpl() = default;

void TProductionStatementImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TProductionStatementImpl::InvalidOp", message);
}

// Producers and Fundings are extracted here, so they do not also stay in the remainder and get
// written twice.
void TProductionStatementImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MProducers = MakePart<TProducers, TProducersImpl>(this, ExtractChild(source, "Producers"));
    MCopyright = ReadAttribute(source, "Copyright");
    // The date's HasYear decides later whether it counts as content.
    MProductionDate = ReadDate(source, "ProdDate", true);
    MProductionPlace = ReadLinkedText(this, source, "ProdPlace");
    MFundings = MakePart<TFundings, TFundingsImpl>(this, ExtractChild(source, "Fundings"));
}

void TProductionStatementImpl::SetCopyright(const TUnicode& copyright) {
    if (StoreIfDiffers(MCopyright, copyright))
        Changed();
}

void TProductionStatementImpl::SetProductionDate(const TDate& date) {
    if (StoreIfDiffers(MProductionDate, date))
        Changed();
}

void TProductionStatementImpl::SetProductionPlace(const TLinkedText& place) {
    *MProductionPlace = place;
}

bool TProductionStatementImpl::HasContent() const {
    return MElements.RemainderHasContent() || PartHasContent(*MProducers) || !MCopyright.IsEmpty() ||
           MProductionDate.HasYear() || MProductionPlace->HasContent() || PartHasContent(*MFundings);
}

void TProductionStatementImpl::BuildElement() {
    // An empty statement builds nothing, so GetElement returns null and the citation can omit it.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    AppendPart(built, *MProducers);
    InsertAttribute(built, "Copyright", MCopyright);
    InsertDate(built, "ProdDate", MProductionDate);
    InsertLinkedText(this, MProductionPlace.get(), &built, "ProdPlace");
    AppendPart(built, *MFundings);
}

XML::TElement* TProductionStatementImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TProductionStatementImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TProductionStatement::TProductionStatement(TProductionStatementImpl* impl) : MImpl(impl) {}

TProductionStatement::~TProductionStatement() {
    delete MImpl;
}

void TProductionStatement::SetCopyright(const TUnicode& copyright) {
    MImpl->SetCopyright(copyright);
}

void TProductionStatement::SetProductionDate(const TDate& date) {
    MImpl->SetProductionDate(date);
}

const TDate& TProductionStatement::GetProductionDate() const {
    return MImpl->GetProductionDate();
}

void TProductionStatement::SetProductionPlace(const TLinkedText& place) {
    MImpl->SetProductionPlace(place);
}

TProducers& TProductionStatement::GetProducers() {
    return MImpl->GetProducers();
}

TFundings& TProductionStatement::GetFundings() {
    return MImpl->GetFundings();
}

bool TProductionStatement::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
