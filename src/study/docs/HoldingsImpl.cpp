/*
 * Keeps the Holdings element's character data and its Location, CallNumber and URI attributes as
 * strings. They are read once from a new or adopted element and written back into a built element.
 * Each setter stores a value only when StoreIfDiffers reports a change, then runs Changed, which
 * drops the built element and tells the owner.
 */
#include "study/docs/HoldingsImpl.h"

#include "study/docs/DocumentationValues.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "Holdings";
const char* const ConstructorName = "THoldingsImpl::THoldingsImpl";
} // namespace

THoldingsImpl::THoldingsImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    // MOwner is assigned only after ReadMembers, so the part has no owner while its members are
    // read.
    ReadMembers();
    MOwner = owner;
}

THoldingsImpl::THoldingsImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

THoldingsImpl::~THoldingsImpl() = default;

void THoldingsImpl::ReadMembers() {
    XML::TElement& source = Source();
    MText = source.GetText();
    // The text is cleared in the source after copying, so from here on MText alone holds it.
    source.SetText(TUnicode());
    MLocation = ReadAttribute(&source, "Location");
    MCallNumber = ReadAttribute(&source, "CallNumber");
    MURI = ReadAttribute(&source, "URI");
}

void THoldingsImpl::SetText(const TUnicode& value) {
    if (StoreIfDiffers(MText, value))
        Changed();
}

void THoldingsImpl::SetLocation(const TUnicode& value) {
    if (StoreIfDiffers(MLocation, value))
        Changed();
}

void THoldingsImpl::SetCallNumber(const TUnicode& value) {
    if (StoreIfDiffers(MCallNumber, value))
        Changed();
}

void THoldingsImpl::SetURI(const TUnicode& value) {
    if (StoreIfDiffers(MURI, value))
        Changed();
}

bool THoldingsImpl::MembersHaveContent() const {
    return !MText.IsEmpty() || !MLocation.IsEmpty() || !MCallNumber.IsEmpty() || !MURI.IsEmpty();
}

void THoldingsImpl::WriteMembers(XML::TElement& built) {
    // An empty text leaves the built element's text as it was.
    if (!MText.IsEmpty())
        built.SetText(MText);
    InsertAttribute(&built, "Location", MLocation.GetValue());
    InsertAttribute(&built, "CallNumber", MCallNumber.GetValue());
    InsertAttribute(&built, "URI", MURI.GetValue());
}

void THoldingsImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
