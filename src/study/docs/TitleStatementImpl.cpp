/*
 * Implements the TitleStmt part, which is stored purely as five attributes. Construction creates
 * or takes over the element, and ReadMembers copies the attributes into strings. Setters store new
 * values and report a change, and WriteMembers puts the attributes back on the built element.
 */
#include "study/docs/TitleStatementImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "TitleStmt";
const char* const ConstructorName = "TTitleStatementImpl::TTitleStatementImpl";
} // namespace

TTitleStatementImpl::TTitleStatementImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TTitleStatementImpl::TTitleStatementImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TTitleStatementImpl::~TTitleStatementImpl() = default;

void TTitleStatementImpl::ReadMembers() {
    XML::TElement& source = Source();
    MTitle = ReadAttribute(&source, "Title");
    MSubTitle = ReadAttribute(&source, "SubTitle");
    MAlternativeTitle = ReadAttribute(&source, "AltTitle");
    MParallelTitle = ReadAttribute(&source, "ParaTitle");
    MIDNumber = ReadAttribute(&source, "IDNo");
}

void TTitleStatementImpl::SetTitle(const TUnicode& value) {
    // Changed runs only when StoreIfDiffers reports that it stored a different value. Setting the
    // title to its current value therefore drops no built element and sends no notification.
    if (StoreIfDiffers(MTitle, value))
        Changed();
}

void TTitleStatementImpl::SetSubTitle(const TUnicode& value) {
    if (StoreIfDiffers(MSubTitle, value))
        Changed();
}

void TTitleStatementImpl::SetAlternativeTitle(const TUnicode& value) {
    if (StoreIfDiffers(MAlternativeTitle, value))
        Changed();
}

void TTitleStatementImpl::SetParallelTitle(const TUnicode& value) {
    if (StoreIfDiffers(MParallelTitle, value))
        Changed();
}

void TTitleStatementImpl::SetIDNumber(const TUnicode& value) {
    if (StoreIfDiffers(MIDNumber, value))
        Changed();
}

// Any non-empty attribute counts as content; a statement whose five strings are all empty has
// none.
bool TTitleStatementImpl::MembersHaveContent() const {
    return !MTitle.IsEmpty() || !MSubTitle.IsEmpty() || !MAlternativeTitle.IsEmpty() || !MParallelTitle.IsEmpty() ||
           !MIDNumber.IsEmpty();
}

// Each attribute is passed to InsertAttribute as its string value, in the order Title, SubTitle,
// AltTitle, ParaTitle, IDNo.
void TTitleStatementImpl::WriteMembers(XML::TElement& built) {
    InsertAttribute(&built, "Title", MTitle.GetValue());
    InsertAttribute(&built, "SubTitle", MSubTitle.GetValue());
    InsertAttribute(&built, "AltTitle", MAlternativeTitle.GetValue());
    InsertAttribute(&built, "ParaTitle", MParallelTitle.GetValue());
    InsertAttribute(&built, "IDNo", MIDNumber.GetValue());
}

// Drops the built element, then tells the owner if one is set.
void TTitleStatementImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
