/*
 * Keeps the production date of a citation together with the rest of its ProdStmt element. Reading
 * takes the date out of the element through ReadDate, and writing adds the date to a clone of the
 * remainder. That clone is cached until a change drops it. Changes go up to the owning citation
 * once the owner is set, which happens only after reading succeeded. The public wrapper owns and
 * deletes its implementation.
 */
#include "kvtstat/ProductionStatement.h"

#include "kvtstat/CitationImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/ProductionStatementImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char Function[] = "TProductionStatementImpl::InvalidOp";
constexpr char ElementName[] = "ProdStmt";

} // namespace

TProductionStatementImpl::TProductionStatementImpl(TCitationImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
}

TProductionStatementImpl::TProductionStatementImpl(TCitationImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // Changes that reading reports stop here: the owner is set afterwards.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TProductionStatementImpl::~TProductionStatementImpl() = default;

void TProductionStatementImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, Function, message);
}

void TProductionStatementImpl::Initialize() {
    MProductionDate = ReadDate(MElements.Source(), "ProdDate", true);
}

void TProductionStatementImpl::SetProductionDate(const TDate& date) {
    // An equal date changes nothing: the cache stays and the citation is not told.
    if (date != MProductionDate) {
        MProductionDate = date;
        Changed();
    }
}

bool TProductionStatementImpl::HasContent() const {
    // A date counts only once it has a year, so an empty statement builds no element.
    return MElements.RemainderHasContent() || MProductionDate.HasYear();
}

void TProductionStatementImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // Runs on the clone of the remainder, so content that was not read stays in the written
    // element.
    InsertDate(built, "ProdDate", MProductionDate);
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

void TProductionStatement::SetProductionDate(const TDate& date) {
    MImpl->SetProductionDate(date);
}

const TDate& TProductionStatement::GetProductionDate() const {
    return MImpl->GetProductionDate();
}

bool TProductionStatement::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
