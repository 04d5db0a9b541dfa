/*
 * Keeps the five title attributes of a "TitleStmt" element (title, subtitle, alternative title,
 * parallel title and ID number) in an array indexed by TTitleStatementImpl::TField.
 * TTitleStatement passes each setter through with its field. Set stores the value and, only on a
 * real change, drops the cached build and notifies the owning citation. GetElement writes the
 * attributes back in the same order.
 */
#include "kvtstat/docs/TitleStatement.h"

#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/TitleStatementImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "TitleStmt";
// Indexed by TField, so this order must match the enum. For example, AltTitle is 2 and reads and
// writes "AltTitle".
constexpr const char* AttributeNames[] = {"Title", "SubTitle", "AltTitle", "ParaTitle", "IDNo"};

} // namespace

TTitleStatementImpl::TTitleStatementImpl(TCitationImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
}

TTitleStatementImpl::TTitleStatementImpl(TCitationImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TTitleStatementImpl::~TTitleStatementImpl() = default;

void TTitleStatementImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ECitationError, "TTitleStatementImpl::InvalidOp", message);
}

void TTitleStatementImpl::Initialize() {
    // Fills every field from the source, and FieldCount bounds the loop to the five named
    // attributes.
    for (int field = 0; field < FieldCount; ++field)
        MFields[field] = ReadAttribute(MElements.Source(), AttributeNames[field]);
}

void TTitleStatementImpl::Set(TField field, const TUnicode& value) {
    if (StoreIfDiffers(MFields[field], value))
        Changed();
}

bool TTitleStatementImpl::HasContent() const {
    // The statement has content if the source remainder has any, or if at least one field is
    // non-empty.
    if (MElements.RemainderHasContent())
        return true;
    for (const auto& value : MFields)
        if (!value.IsEmpty())
            return true;
    return false;
}

void TTitleStatementImpl::BuildElement() {
    // A cached build is reused until Changed drops it.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    for (int field = 0; field < FieldCount; ++field)
        InsertAttribute(built, AttributeNames[field], MFields[field]);
}

XML::TElement* TTitleStatementImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TTitleStatementImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TTitleStatement::TTitleStatement(TTitleStatementImpl* impl) : MImpl(impl) {}

TTitleStatement::~TTitleStatement() {
    delete MImpl;
}

void TTitleStatement::SetTitle(const TUnicode& title) {
    MImpl->Set(TTitleStatementImpl::Title, title);
}

void TTitleStatement::SetSubTitle(const TUnicode& subTitle) {
    MImpl->Set(TTitleStatementImpl::SubTitle, subTitle);
}

void TTitleStatement::SetAlternativeTitle(const TUnicode& title) {
    MImpl->Set(TTitleStatementImpl::AltTitle, title);
}

void TTitleStatement::SetParallelTitle(const TUnicode& title) {
    MImpl->Set(TTitleStatementImpl::ParaTitle, title);
}

void TTitleStatement::SetIDNumber(const TUnicode& number) {
    MImpl->Set(TTitleStatementImpl::IDNo, number);
}

bool TTitleStatement::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
