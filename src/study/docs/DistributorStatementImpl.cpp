/*
 * Implements the DistributorStmt part by reading its members out of a source element and writing
 * them back into a rebuilt copy. Reading detaches the Distributors and Contacts children and
 * removes the DepositDate and DistributionDate wrappers. Whatever stays in the source is therefore
 * written first, and the members follow it. The text and date setters store only a changed value,
 * then drop the cached built element and notify the owner.
 */
#include "study/docs/DistributorStatementImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/docs/ListParts.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
// CHECK_PART_ELEMENT compares an adopted element's name against this name.
const char* const ElementName = "DistributorStmt";
const char* const ConstructorName = "TDistributorStatementImpl::TDistributorStatementImpl";
} // namespace

// Starts from an empty DistributorStmt element, so reading it gives empty members.
TDistributorStatementImpl::TDistributorStatementImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    // MOwner is assigned only after reading. Any Changed call made inside ReadMembers finds MOwner
    // null and does not reach the owner.
    MOwner = owner;
}

TDistributorStatementImpl::TDistributorStatementImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TDistributorStatementImpl::~TDistributorStatementImpl() = default;

void TDistributorStatementImpl::ReadMembers() {
    XML::TElement& source = Source();
    // This part becomes the owner of the Distributors sub-part. MakePart builds an empty one when
    // no child was detached.
    MDistributors = MakePart<Dravono::TDistributors, TDistributorsImpl>(this, DetachChild(source, "Distributors"));
    MContacts = CreatePart(DetachChild(source, "Contacts"));
    MDepositorName = ReadAttribute(&source, "DepositorName");
    MDepositorAbbreviation = ReadAttribute(&source, "DepositorAbbr");
    MDepositorAffiliation = ReadAttribute(&source, "DepositorAff");
    // Each wrapper is removed once read. A missing wrapper gives an empty date.
    MDepositDate = ReadWrappedDate(source, "DepositDate");
    MDistributionDate = ReadWrappedDate(source, "DistributionDate");
}

// Assigns onto the existing object, so references earlier returned by GetDistributors stay valid.
const Dravono::TDistributors& TDistributorStatementImpl::SetDistributors(const Dravono::TDistributors& value) {
    *MDistributors = value;
    return *MDistributors;
}

const Dravono::TContacts& TDistributorStatementImpl::SetContacts(const Dravono::TContacts& value) {
    *MContacts = value;
    return *MContacts;
}

void TDistributorStatementImpl::SetDepositorName(const TUnicode& value) {
    // A repeated equal value changes nothing. For example, two calls with the same name drop the
    // cache and notify the owner only on the first call.
    if (StoreIfDiffers(MDepositorName, value))
        Changed();
}

void TDistributorStatementImpl::SetDepositorAbbreviation(const TUnicode& value) {
    if (StoreIfDiffers(MDepositorAbbreviation, value))
        Changed();
}

void TDistributorStatementImpl::SetDepositorAffiliation(const TUnicode& value) {
    if (StoreIfDiffers(MDepositorAffiliation, value))
        Changed();
}

void TDistributorStatementImpl::SetDepositDate(const Utils::TDate& value) {
    if (StoreIfDiffers(MDepositDate, value))
        Changed();
}

void TDistributorStatementImpl::SetDistributionDate(const Utils::TDate& value) {
    if (StoreIfDiffers(MDistributionDate, value))
        Changed();
}

// A date counts only when it has a year. This matches InsertWrappedDate, which writes nothing for
// a date without one.
bool TDistributorStatementImpl::MembersHaveContent() const {
    return MDistributors->HasContent() || MContacts->HasContent() || !MDepositorName.IsEmpty() ||
           !MDepositorAbbreviation.IsEmpty() || !MDepositorAffiliation.IsEmpty() || MDepositDate.HasYear() ||
           MDistributionDate.HasYear();
}

// Runs on a clone of the source. Output order is: the source's leftovers, Distributors, Contacts,
// the three attributes, then the two date wrappers. Sub-parts without content are skipped.
void TDistributorStatementImpl::WriteMembers(XML::TElement& built) {
    if (MDistributors->HasContent())
        AppendCopy(built, MDistributors->GetImpl()->GetElement());
    if (MContacts->HasContent())
        AppendCopy(built, GetPartElement(*MContacts));
    InsertAttribute(&built, "DepositorName", MDepositorName.GetValue());
    InsertAttribute(&built, "DepositorAbbr", MDepositorAbbreviation.GetValue());
    InsertAttribute(&built, "DepositorAff", MDepositorAffiliation.GetValue());
    InsertWrappedDate(built, "DepositDate", MDepositDate);
    InsertWrappedDate(built, "DistributionDate", MDistributionDate);
}

// The cache is dropped before the owner hears of the change. If the owner asks for this part's
// element while handling the call, the element is rebuilt rather than served from before the
// change.
void TDistributorStatementImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
