/*
 * Holds the citation element and all its parts. The empty constructor creates every part with no
 * element. The reading constructor passes the element to TakeSource, whose callback Initialize
 * takes out each known child by name, hands it to the matching part and reads the series
 * attributes. String setters call Changed only when the value differs; Changed drops the cached
 * element and tells the owning manager. GetElement rebuilds lazily in a fixed child order, and
 * TCitation is the owning handle that forwards to the impl.
 */
#include "kvtstat/docs/Citation.h"

#include "kvtstat/docs/AuthorsImpl.h"
#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/docs/DistributorStatementImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/HoldingsImpl.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/ProductionStatementImpl.h"
#include "kvtstat/docs/TitleStatementImpl.h"
#include "kvtstat/docs/VersionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Citation";

} // namespace

TCitationImpl::TCitationImpl(TCitationsManager* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    // Every part pointer must be set here, because HasContent and BuildElement dereference them
    // without checks.
    MTitleStatement = MakePart<TTitleStatement, TTitleStatementImpl>(this, nullptr);
    MProductionStatement = MakePart<TProductionStatement, TProductionStatementImpl>(this, nullptr);
    MAuthors = MakePart<TAuthors, TAuthorsImpl>(this, nullptr);
    MAcknowledgments = MakePart<TAcknowledgments, TAcknowledgmentsImpl>(this, nullptr);
    MDistributorStatement = MakePart<TDistributorStatement, TDistributorStatementImpl>(this, nullptr);
    MSeriesInformation = CreateLinkedText(this);
    MVersion = CreateVersion(this);
    MBiblCitation = CreateLinkedText(this);
    MHoldings = MakePart<THoldings, THoldingsImpl>(this, nullptr);
    MNotes = CreateLinkedText(this);
}

TCitationImpl::TCitationImpl(TCitationsManager* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    // Changes that reading reports stop here: the owner is set afterwards.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TCitationImpl::~TCitationImpl() = default;

void TCitationImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TCitationImpl::InvalidOp", message);
}

void TCitationImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MTitleStatement = MakePart<TTitleStatement, TTitleStatementImpl>(this, ExtractChild(source, "TitleStmt"));
    MProductionStatement =
        MakePart<TProductionStatement, TProductionStatementImpl>(this, ExtractChild(source, "ProdStmt"));
    MAuthors = MakePart<TAuthors, TAuthorsImpl>(this, ExtractChild(source, "Authors"));
    MAcknowledgments = MakePart<TAcknowledgments, TAcknowledgmentsImpl>(this, ExtractChild(source, "Acknowledgments"));
    MDistributorStatement =
        MakePart<TDistributorStatement, TDistributorStatementImpl>(this, ExtractChild(source, "DistributorStmt"));
    MSeriesURI = ReadAttribute(source, "SeriesURI");
    MSeriesName = ReadAttribute(source, "SeriesName");
    MSeriesInformation = ReadLinkedText(this, source, "SeriesInfo");
    // The extracted child is released only after CreateVersion returns. If creating the version
    // throws, the holder still frees the child; on success, the release passes ownership on.
    if (auto version = ExtractChild(source, "Version")) {
        MVersion = CreateVersion(this, version.get());
        (void)version.release();
    } else {
        MVersion = CreateVersion(this);
    }
    MBiblCitation = ReadLinkedText(this, source, "BiblCit");
    MHoldings = MakePart<THoldings, THoldingsImpl>(this, ExtractChild(source, "Holdings"));
    MNotes = ReadLinkedText(this, source, "Notes");
}

void TCitationImpl::SetSeriesURI(const TUnicode& uri) {
    if (StoreIfDiffers(MSeriesURI, uri))
        Changed();
}

void TCitationImpl::SetSeriesName(const TUnicode& name) {
    if (StoreIfDiffers(MSeriesName, name))
        Changed();
}

// Assigns into the existing linked-text object instead of replacing the pointer, so the object
// this impl created stays in place.
void TCitationImpl::SetSeriesInformation(const TLinkedText& information) {
    *MSeriesInformation = information;
}

void TCitationImpl::SetBiblCitation(const TLinkedText& citation) {
    *MBiblCitation = citation;
}

void TCitationImpl::SetNotes(const TLinkedText& notes) {
    *MNotes = notes;
}

bool TCitationImpl::HasContent() const {
    // Stops at the first member with content, checking members in the same order that BuildElement
    // writes them.
    return MElements.RemainderHasContent() || PartHasContent(*MTitleStatement) ||
           PartHasContent(*MProductionStatement) || PartHasContent(*MAuthors) || PartHasContent(*MAcknowledgments) ||
           PartHasContent(*MDistributorStatement) || !MSeriesURI.IsEmpty() || !MSeriesName.IsEmpty() ||
           MSeriesInformation->HasContent() || MVersion->HasContent() || MBiblCitation->HasContent() ||
           PartHasContent(*MHoldings) || MNotes->HasContent();
}

void TCitationImpl::BuildElement() {
    // Returns early when an element is already built, so repeated GetElement calls reuse it, or
    // when nothing has content.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // Children are appended in this order, which sets their order in the written element; moving a
    // line reorders the output.
    AppendPart(built, *MTitleStatement);
    AppendPart(built, *MProductionStatement);
    AppendPart(built, *MAuthors);
    AppendPart(built, *MAcknowledgments);
    AppendPart(built, *MDistributorStatement);
    InsertAttribute(built, "SeriesURI", MSeriesURI);
    InsertAttribute(built, "SeriesName", MSeriesName);
    InsertLinkedText(this, MSeriesInformation.get(), &built, "SeriesInfo");
    // The version is written only when it has content, and it goes through the versions manager
    // rather than AppendPart.
    if (MVersion->HasContent())
        AppendCopy(built, *TVersionsManager::GetElement(*MVersion));
    InsertLinkedText(this, MBiblCitation.get(), &built, "BiblCit");
    AppendPart(built, *MHoldings);
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

XML::TElement* TCitationImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TCitationImpl::Changed() {
    // Dropping the cached element makes the next GetElement rebuild. The owner is told as well,
    // which is skipped while MOwner is still null during reading.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TCitation::TCitation(TCitationImpl* impl) : MImpl(impl) {}

TCitation::~TCitation() {
    delete MImpl;
}

void TCitation::SetSeriesURI(const TUnicode& uri) {
    MImpl->SetSeriesURI(uri);
}

void TCitation::SetSeriesName(const TUnicode& name) {
    MImpl->SetSeriesName(name);
}

void TCitation::SetSeriesInformation(const TLinkedText& information) {
    MImpl->SetSeriesInformation(information);
}

void TCitation::SetBiblCitation(const TLinkedText& citation) {
    MImpl->SetBiblCitation(citation);
}

void TCitation::SetNotes(const TLinkedText& notes) {
    MImpl->SetNotes(notes);
}

bool TCitation::HasContent() const {
    return MImpl->HasContent();
}

TTitleStatement& TCitation::GetTitleStatement() {
    return MImpl->GetTitleStatement();
}

TProductionStatement& TCitation::GetProductionStatement() {
    return MImpl->GetProductionStatement();
}

TAuthors& TCitation::GetAuthors() {
    return MImpl->GetAuthors();
}

TAcknowledgments& TCitation::GetAcknowledgments() {
    return MImpl->GetAcknowledgments();
}

TDistributorStatement& TCitation::GetDistributorStatement() {
    return MImpl->GetDistributorStatement();
}

TVersion& TCitation::GetVersion() {
    return MImpl->GetVersion();
}

THoldings& TCitation::GetHoldings() {
    return MImpl->GetHoldings();
}

std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner) {
    return MakePart<TCitation, TCitationImpl>(owner, nullptr);
}

std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner, XML::TElement* element) {
    // The impl stays in a unique_ptr until the handle exists, so if allocating the handle throws,
    // the impl is still freed. After that, the handle's destructor deletes it, hence the release.
    auto impl = std::make_unique<TCitationImpl>(owner, element);
    auto citation = std::make_unique<TCitation>(impl.get());
    (void)impl.release();
    return citation;
}

} // namespace KVTstat
