#include "kvtstat/docs/AccessConditions.h"

#include "kvtstat/docs/AccessConditionsImpl.h"
#include "kvtstat/docs/AvailabilityImpl.h"
#include "kvtstat/docs/ContactsImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char PermissionName[] = "AccessPerm";
constexpr char UseStatementName[] = "UseStmt";
constexpr char AccessConditionsName[] = "AccessConditions";
constexpr const char* UseTextNames[] = {"CitationReq", "DepositReq", "Conditions", "Disclaimer"};
// Keeps the name table in step with TUseStatementImpl::TText, so adding a text field without a
// name fails to compile.
static_assert(sizeof(UseTextNames) / sizeof(UseTextNames[0]) == TUseStatementImpl::TextCount);

// A permission inside a wrapper child: the first wrapper of that name is
// consumed whole, and only its first "AccessPerm" child is kept.
std::unique_ptr<TAccessPermissions> ReadWrappedPermission(TUseStatementImpl* owner, XML::TElement& source,
                                                          const char* wrapperName) {
    auto wrapper = ExtractChild(source, wrapperName);
    // Without a wrapper, MakePart receives null and yields a fresh, empty permission, as the
    // constructor without an element does.
    return MakePart<TAccessPermissions, TAccessPermissionsImpl>(
        owner, wrapper ? ExtractChild(*wrapper, PermissionName) : nullptr);
}

} // namespace

// ---------------------------------------------------------------- access permissions

TAccessPermissionsImpl::TAccessPermissionsImpl(TUseStatementImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    // A fresh part owns an empty "AccessPerm" element that its setters write into.
    MElement = std::make_unique<XML::TElement>(TName(PermissionName));
}

TAccessPermissionsImpl::TAccessPermissionsImpl(TUseStatementImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, PermissionName, "Element==NULL.");
    MElement.reset(element);
    // The flag the setter compares with is what the element says, so that
    // setting it writes what it asks for.
    const TName required("Required");
    // MRequired is true unless the attribute reads exactly "false". For example, Required="no" or
    // a missing attribute both give true.
    MRequired = !(element->HasAttribute(required) && element->GetAttribute(required)->GetValue() == "false");
    MOwner = owner;
}

TAccessPermissionsImpl::~TAccessPermissionsImpl() = default;

void TAccessPermissionsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TAccessPermissionsImpl::InvalidOp", message);
}

void TAccessPermissionsImpl::SetText(const TUnicode& text) {
    // When StoreIfDiffers reports false the setter returns at once, with no element edit and no
    // Changed.
    if (!StoreIfDiffers(MText, text))
        return;
    const TName name("Text");
    if (MElement->HasElement(name)) {
        // An empty text removes the "Text" child. A non-empty one updates the first such child or
        // appends one.
        if (text.IsEmpty())
            MElement->RemoveElement(name);
        else
            MElement->GetElement(name)->SetText(text);
    } else if (!text.IsEmpty()) {
        MElement->AddElement(name, text);
    }
    Changed();
}

void TAccessPermissionsImpl::SetRequired(bool required) {
    if (required == MRequired)
        return;
    MRequired = required;
    // Only false is written, as Required="false". True removes the attribute, which the
    // constructor reads back as true.
    InsertAttribute(*MElement, "Required", required ? TUnicode() : TUnicode("false"));
    Changed();
}

void TAccessPermissionsImpl::SetFormNumber(const TUnicode& number) {
    if (!StoreIfDiffers(MFormNumber, number))
        return;
    // An empty number removes the attribute; see InsertAttribute.
    InsertAttribute(*MElement, "FormNumber", number);
    Changed();
}

void TAccessPermissionsImpl::SetURI(const TUnicode& uri) {
    if (!StoreIfDiffers(MURI, uri))
        return;
    InsertAttribute(*MElement, "URI", uri);
    Changed();
}

bool TAccessPermissionsImpl::HasContent() const {
    // Content is whatever the element holds, so unknown attributes or children read from the
    // source count as well.
    return ElementHasContent(*MElement);
}

void TAccessPermissionsImpl::Changed() {
    // A permission keeps no cached build of its own. The use statement drops its built element in
    // its own Changed.
    if (MOwner)
        MOwner->Changed();
}

TAccessPermissions::TAccessPermissions(TAccessPermissionsImpl* impl) : MImpl(impl) {}

TAccessPermissions::~TAccessPermissions() {
    delete MImpl;
}

void TAccessPermissions::SetText(const TUnicode& text) {
    MImpl->SetText(text);
}

void TAccessPermissions::SetRequired(bool required) {
    MImpl->SetRequired(required);
}

void TAccessPermissions::SetFormNumber(const TUnicode& number) {
    MImpl->SetFormNumber(number);
}

void TAccessPermissions::SetURI(const TUnicode& uri) {
    MImpl->SetURI(uri);
}

bool TAccessPermissions::HasContent() const {
    return MImpl->HasContent();
}

// ---------------------------------------------------------------- use statement

TUseStatementImpl::TUseStatementImpl(TAccessConditionsImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(UseStatementName);
    // MakePart with a null element creates fresh, empty permissions.
    MConfidentialityDeclaration = MakePart<TAccessPermissions, TAccessPermissionsImpl>(this, nullptr);
    MSpecialPermissions = MakePart<TAccessPermissions, TAccessPermissionsImpl>(this, nullptr);
    MRestrictions = CreateLinkedText(this);
    MContacts = CreateContacts(this);
    // There is one linked text for each TText value, reported to this part as its link manager.
    for (auto& text : MTexts)
        text = CreateLinkedText(this);
}

TUseStatementImpl::TUseStatementImpl(TAccessConditionsImpl* owner, XML::TElement* element) {
    // CheckPartElement raises before TakeSource runs, so on failure the element is not taken over.
    CheckPartElement(InvalidOp, owner, element, UseStatementName, "Element==NULL.");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TUseStatementImpl::~TUseStatementImpl() = default;

void TUseStatementImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TUseStatementImpl::InvalidOp", message);
}

void TUseStatementImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MConfidentialityDeclaration = ReadWrappedPermission(this, source, "ConfDecl");
    MSpecialPermissions = ReadWrappedPermission(this, source, "SpecialPerm");
    MRestrictions = ReadLinkedText(this, source, "Restrictions");
    if (auto contacts = ExtractChild(source, "Contacts")) {
        MContacts = CreateContacts(this, contacts.get());
        (void)contacts.release();
    } else {
        MContacts = CreateContacts(this);
    }
    // Reading takes the names in TText order, which BuildElement also uses for writing.
    for (int field = 0; field < TextCount; ++field)
        MTexts[field] = ReadLinkedText(this, source, UseTextNames[field]);
}

void TUseStatementImpl::SetRestrictions(const TLinkedText& text) {
    *MRestrictions = text;
}

void TUseStatementImpl::SetText(TText field, const TLinkedText& text) {
    *MTexts[field] = text;
}

bool TUseStatementImpl::HasContent() const {
    // Children left unread in the source count as content, so an element with only unknown
    // children is still written back.
    if (MElements.RemainderHasContent() || PartHasContent(*MConfidentialityDeclaration) ||
        PartHasContent(*MSpecialPermissions) || MRestrictions->HasContent() || MContacts->HasContent())
        return true;
    for (const auto& text : MTexts)
        if (text->HasContent())
            return true;
    return false;
}

void TUseStatementImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // Each permission is wrapped in a new "ConfDecl" or "SpecialPerm" child, the shape that
    // ReadWrappedPermission expects on reading.
    if (PartHasContent(*MConfidentialityDeclaration))
        AppendPart(*built.AddElement(TName("ConfDecl")), *MConfidentialityDeclaration);
    if (PartHasContent(*MSpecialPermissions))
        AppendPart(*built.AddElement(TName("SpecialPerm")), *MSpecialPermissions);
    // The build order is declaration, special permissions, restrictions, contacts, then the four
    // texts, which matches the order of reading.
    InsertLinkedText(this, MRestrictions.get(), &built, "Restrictions");
    if (MContacts->HasContent())
        AppendCopy(built, *TContactsManager::GetElement(*MContacts));
    for (int field = 0; field < TextCount; ++field)
        InsertLinkedText(this, MTexts[field].get(), &built, UseTextNames[field]);
}

XML::TElement* TUseStatementImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TUseStatementImpl::Changed() {
    // The cached build is dropped before the owner is told, so a rebuild further up sees the new
    // values.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TUseStatement::TUseStatement(TUseStatementImpl* impl) : MImpl(impl) {}

TUseStatement::~TUseStatement() {
    delete MImpl;
}

TAccessPermissions& TUseStatement::GetConfidentialityDeclaration() {
    return MImpl->GetConfidentialityDeclaration();
}

TAccessPermissions& TUseStatement::GetSpecialPermissions() {
    return MImpl->GetSpecialPermissions();
}

void TUseStatement::SetRestrictions(const TLinkedText& text) {
    MImpl->SetRestrictions(text);
}

TContacts& TUseStatement::GetContacts() {
    return MImpl->GetContacts();
}

void TUseStatement::SetCitationRequirement(const TLinkedText& text) {
    // Each named setter maps to one TText slot; the four share SetText and the name table.
    MImpl->SetText(TUseStatementImpl::CitationReq, text);
}

void TUseStatement::SetDepositRequirement(const TLinkedText& text) {
    MImpl->SetText(TUseStatementImpl::DepositReq, text);
}

void TUseStatement::SetConditions(const TLinkedText& text) {
    MImpl->SetText(TUseStatementImpl::Conditions, text);
}

void TUseStatement::SetDisclaimer(const TLinkedText& text) {
    MImpl->SetText(TUseStatementImpl::Disclaimer, text);
}

bool TUseStatement::HasContent() const {
    return MImpl->HasContent();
}

// ---------------------------------------------------------------- access conditions

TAccessConditionsImpl::TAccessConditionsImpl(TStudyDescriptionImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(AccessConditionsName);
    // A fresh part gets fresh availability and use statement parts and an empty notes text.
    MAvailability = MakePart<TAvailability, TAvailabilityImpl>(this, nullptr);
    MUseStatement = MakePart<TUseStatement, TUseStatementImpl>(this, nullptr);
    MNotes = CreateLinkedText(this);
}

TAccessConditionsImpl::TAccessConditionsImpl(TStudyDescriptionImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, AccessConditionsName, "Element==NULL.");
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TAccessConditionsImpl::~TAccessConditionsImpl() = default;

void TAccessConditionsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TAccessConditionsImpl::InvalidOp", message);
}

void TAccessConditionsImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    // ExtractChild yields null when the child is missing, and MakePart then creates a fresh, empty
    // part.
    MAvailability = MakePart<TAvailability, TAvailabilityImpl>(this, ExtractChild(source, "Availability"));
    MUseStatement = MakePart<TUseStatement, TUseStatementImpl>(this, ExtractChild(source, UseStatementName));
    MNotes = ReadLinkedText(this, source, "Notes");
}

void TAccessConditionsImpl::SetNotes(const TLinkedText& notes) {
    *MNotes = notes;
}

bool TAccessConditionsImpl::HasContent() const {
    return MElements.RemainderHasContent() || PartHasContent(*MAvailability) || PartHasContent(*MUseStatement) ||
           MNotes->HasContent();
}

void TAccessConditionsImpl::BuildElement() {
    // As in the use statement, the cache is reused and an empty part is not built.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // Built output puts availability first, then the use statement, then the notes.
    AppendPart(built, *MAvailability);
    AppendPart(built, *MUseStatement);
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

XML::TElement* TAccessConditionsImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TAccessConditionsImpl::Changed() {
    // The cached element is dropped first, then the study description is told of the change.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TAccessConditions::TAccessConditions(TAccessConditionsImpl* impl) : MImpl(impl) {}

TAccessConditions::~TAccessConditions() {
    delete MImpl;
}

TAvailability& TAccessConditions::GetAvailability() {
    return MImpl->GetAvailability();
}

TUseStatement& TAccessConditions::GetUseStatement() {
    return MImpl->GetUseStatement();
}

void TAccessConditions::SetNotes(const TLinkedText& notes) {
    MImpl->SetNotes(notes);
}

bool TAccessConditions::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
