/*
 * Builds the Citation part from a new or an adopted source element. ReadMembers splits the element
 * into nested parts, two series attributes and linked texts, and WriteMembers rebuilds a Citation
 * element from them. The string setters notify only on a real change. Changed drops the built
 * element and passes the notice to the owner, which is set only after reading.
 */
#include "study/docs/CitationImpl.h"

#include "study/docs/DistributorStatementImpl.h"
#include "study/docs/DocumentationValues.h"
#include "study/docs/HoldingsImpl.h"
#include "study/docs/ListParts.h"
#include "study/docs/ProductionStatementImpl.h"
#include "study/docs/TitleStatementImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "Citation";
const char* const ConstructorName = "TCitationImpl::TCitationImpl";
} // namespace

// Follows the same order as the adopting constructor; the owner comes last, so a Changed during
// ReadMembers reaches no owner.
TCitationImpl::TCitationImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TCitationImpl::TCitationImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TCitationImpl::~TCitationImpl() = default;

// The element and attribute names read here must stay equal to those that WriteMembers writes, or
// a member would be dropped on writing.
void TCitationImpl::ReadMembers() {
    XML::TElement& source = Source();
    MTitleStatement = MakePart<Dravono::TTitleStatement, TTitleStatementImpl>(this, DetachChild(source, "TitleStmt"));
    MProductionStatement =
        MakePart<Dravono::TProductionStatement, TProductionStatementImpl>(this, DetachChild(source, "ProdStmt"));
    MAuthors = MakePart<Dravono::TAuthors, TAuthorsImpl>(this, DetachChild(source, "Authors"));
    MAcknowledgments =
        MakePart<Dravono::TAcknowledgments, TAcknowledgmentsImpl>(this, DetachChild(source, "Acknowledgments"));
    MDistributorStatement = MakePart<Dravono::TDistributorStatement, TDistributorStatementImpl>(
        this, DetachChild(source, "DistributorStmt"));
    MSeriesURI = ReadAttribute(&source, "SeriesURI");
    MSeriesName = ReadAttribute(&source, "SeriesName");
    MSeriesInformation.reset(ReadLinkedText(this, &source, "SeriesInfo"));
    // The version is the one part made through the TPartsManager base instead of MakePart, and
    // WriteMembers gets its element back with GetPartElement.
    MVersion = CreatePart(DetachChild(source, "Version"));
    MBiblCitation.reset(ReadLinkedText(this, &source, "BiblCit"));
    MHoldings = MakePart<Dravono::THoldings, THoldingsImpl>(this, DetachChild(source, "Holdings"));
    MNotes.reset(ReadLinkedText(this, &source, "Notes"));
}

// Assigns into the existing list object, so references obtained from GetAuthors stay valid.
const Dravono::TAuthors& TCitationImpl::SetAuthors(const Dravono::TAuthors& value) {
    *MAuthors = value;
    return *MAuthors;
}

const Dravono::TAcknowledgments& TCitationImpl::SetAcknowledgments(const Dravono::TAcknowledgments& value) {
    *MAcknowledgments = value;
    return *MAcknowledgments;
}

// StoreIfDiffers keeps an unchanged value from triggering Changed.
void TCitationImpl::SetSeriesURI(const TUnicode& value) {
    if (StoreIfDiffers(MSeriesURI, value))
        Changed();
}

void TCitationImpl::SetSeriesName(const TUnicode& value) {
    if (StoreIfDiffers(MSeriesName, value))
        Changed();
}

const Dravono::TLinkedText& TCitationImpl::SetSeriesInformation(const Dravono::TLinkedText& value) {
    *MSeriesInformation = value;
    return *MSeriesInformation;
}

const Dravono::TLinkedText& TCitationImpl::SetBiblCitation(const Dravono::TLinkedText& value) {
    *MBiblCitation = value;
    return *MBiblCitation;
}

const Dravono::TLinkedText& TCitationImpl::SetNotes(const Dravono::TLinkedText& value) {
    *MNotes = value;
    return *MNotes;
}

// True as soon as any nested part, any linked text or either non-empty series string has content.
bool TCitationImpl::MembersHaveContent() const {
    return MTitleStatement->HasContent() || MProductionStatement->HasContent() || MAuthors->HasContent() ||
           MAcknowledgments->HasContent() || MDistributorStatement->HasContent() || !MSeriesURI.IsEmpty() ||
           !MSeriesName.IsEmpty() || MSeriesInformation->HasContent() || MVersion->HasContent() ||
           MBiblCitation->HasContent() || MHoldings->HasContent() || MNotes->HasContent();
}

// The append order fixes the child order: TitleStmt, ProdStmt, Authors, Acknowledgments,
// DistributorStmt, SeriesInfo, Version, BiblCit, Holdings, Notes. A nested part is copied only
// when it has content.
void TCitationImpl::WriteMembers(XML::TElement& built) {
    if (MTitleStatement->HasContent())
        AppendCopy(built, MTitleStatement->GetImpl()->GetElement());
    if (MProductionStatement->HasContent())
        AppendCopy(built, MProductionStatement->GetImpl()->GetElement());
    if (MAuthors->HasContent())
        AppendCopy(built, MAuthors->GetImpl()->GetElement());
    if (MAcknowledgments->HasContent())
        AppendCopy(built, MAcknowledgments->GetImpl()->GetElement());
    if (MDistributorStatement->HasContent())
        AppendCopy(built, MDistributorStatement->GetImpl()->GetElement());
    // The series attributes sit on the Citation element itself, so their position among the child
    // appends does not change the child order.
    InsertAttribute(&built, "SeriesURI", MSeriesURI.GetValue());
    InsertAttribute(&built, "SeriesName", MSeriesName.GetValue());
    InsertLinkedText(this, MSeriesInformation.get(), &built, "SeriesInfo");
    if (MVersion->HasContent())
        AppendCopy(built, GetPartElement(*MVersion));
    InsertLinkedText(this, MBiblCitation.get(), &built, "BiblCit");
    if (MHoldings->HasContent())
        AppendCopy(built, MHoldings->GetImpl()->GetElement());
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

// MOwner may still be null while ReadMembers runs, hence the check.
void TCitationImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
