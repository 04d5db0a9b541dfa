#include "study/docs/ProductionStatementImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/docs/ListParts.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "ProdStmt";
const char* const ConstructorName = "TProductionStatementImpl::TProductionStatementImpl";
} // namespace

// MOwner is set only after ReadMembers, so any Changed raised while the members are read drops the
// built element without notifying the owner.
TProductionStatementImpl::TProductionStatementImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TProductionStatementImpl::TProductionStatementImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TProductionStatementImpl::~TProductionStatementImpl() = default;

void TProductionStatementImpl::ReadMembers() {
    XML::TElement& source = Source();
    // The Producers and Fundings children go to their own parts. WriteMembers later appends copies
    // of those parts' elements rather than the source ones.
    MProducers = MakePart<Dravono::TProducers, TProducersImpl>(this, DetachChild(source, "Producers"));
    MCopyright = ReadAttribute(&source, "Copyright");
    MProductionDate = ReadDate(&source, "ProdDate", true);
    MProductionPlace.reset(ReadLinkedText(this, &source, "ProdPlace"));
    MFundings = MakePart<Dravono::TFundings, TFundingsImpl>(this, DetachChild(source, "Fundings"));
}

// Assigns into the existing producers part instead of replacing the pointer, so the part object
// and its owner link stay in place.
const Dravono::TProducers& TProductionStatementImpl::SetProducers(const Dravono::TProducers& value) {
    *MProducers = value;
    return *MProducers;
}

void TProductionStatementImpl::SetCopyright(const TUnicode& value) {
    if (StoreIfDiffers(MCopyright, value))
        Changed();
}

void TProductionStatementImpl::SetProductionDate(const Utils::TDate& value) {
    if (StoreIfDiffers(MProductionDate, value))
        Changed();
}

const Dravono::TLinkedText& TProductionStatementImpl::SetProductionPlace(const Dravono::TLinkedText& value) {
    *MProductionPlace = value;
    return *MProductionPlace;
}

const Dravono::TFundings& TProductionStatementImpl::SetFundings(const Dravono::TFundings& value) {
    *MFundings = value;
    return *MFundings;
}

// A production date counts as content only when it has a year.
bool TProductionStatementImpl::MembersHaveContent() const {
    return MProducers->HasContent() || !MCopyright.IsEmpty() || MProductionDate.HasYear() ||
           MProductionPlace->HasContent() || MFundings->HasContent();
}

// Producers and fundings are appended only when they have content, which keeps empty child
// elements out of the output. Attribute, date and place are passed to their helpers
// unconditionally.
void TProductionStatementImpl::WriteMembers(XML::TElement& built) {
    if (MProducers->HasContent())
        AppendCopy(built, MProducers->GetImpl()->GetElement());
    InsertAttribute(&built, "Copyright", MCopyright.GetValue());
    InsertDate(&built, "ProdDate", MProductionDate);
    InsertLinkedText(this, MProductionPlace.get(), &built, "ProdPlace");
    if (MFundings->HasContent())
        AppendCopy(built, MFundings->GetImpl()->GetElement());
}

void TProductionStatementImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
