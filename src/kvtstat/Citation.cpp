/*
 * Backs the TCitation handle, which owns its TCitationImpl and deletes it. An impl either starts a
 * new "Citation" source with an empty production statement, or takes over an existing element,
 * from which Initialize pulls the "ProdStmt" child into a TProductionStatement. GetElement builds
 * lazily through MElements and appends a copy of the statement's element, and Changed drops that
 * build and tells the owner.
 */
#include "kvtstat/Citation.h"

#include "kvtstat/CitationImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/ProductionStatement.h"
#include "kvtstat/ProductionStatementImpl.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Citation";

} // namespace

TCitationImpl::TCitationImpl(TCitationsManager* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MProductionStatement = std::make_unique<TProductionStatement>(new TProductionStatementImpl(this));
}

TCitationImpl::TCitationImpl(TCitationsManager* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TCitationImpl::~TCitationImpl() = default;

void TCitationImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TCitationImpl::InvalidOp", message);
}

void TCitationImpl::Initialize() {
    if (auto child = ExtractChild(MElements.Source(), "ProdStmt")) {
        MProductionStatement = std::make_unique<TProductionStatement>(new TProductionStatementImpl(this, child.get()));
        // The pointer is released only after the constructor returned; had the constructor thrown,
        // the unique_ptr would still free the child.
        child.release();
    } else {
        // Without a ProdStmt child the citation still gets an empty statement, so
        // GetProductionStatement has one to return.
        MProductionStatement = std::make_unique<TProductionStatement>(new TProductionStatementImpl(this));
    }
}

bool TCitationImpl::HasContent() const {
    return MElements.RemainderHasContent() || MProductionStatement->HasContent();
}

void TCitationImpl::BuildElement() {
    // A build is reused until Changed drops it, and nothing is built while the citation has no
    // content.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    if (MProductionStatement->HasContent())
        AppendCopy(built, *MProductionStatement->MImpl->GetElement());
}

XML::TElement* TCitationImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TCitationImpl::Changed() {
    // The next GetElement then rebuilds with the change; the owner, when there is one, is told as
    // well.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TCitation::TCitation(TCitationImpl* impl) : MImpl(impl) {}

TCitation::~TCitation() {
    delete MImpl;
}

bool TCitation::HasContent() const {
    return MImpl->HasContent();
}

TProductionStatement& TCitation::GetProductionStatement() {
    return MImpl->GetProductionStatement();
}

std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner) {
    return std::make_unique<TCitation>(new TCitationImpl(owner));
}

std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner, XML::TElement* element) {
    return std::make_unique<TCitation>(new TCitationImpl(owner, element));
}

} // namespace KVTstat
