/*
 * Holds the documentation of one variable as a "VarDoc" XML element and reads it only when first
 * needed. The stored-element constructor takes the element but leaves it unread; the first
 * accessor goes through EnsureInitialized to Initialize, which pulls the known children out of a
 * copy and keeps the rest as MElement. Setters store values and call Changed, which drops the
 * cached MBuilt and tells the owning variable. GetElement rebuilds MBuilt on demand: first the
 * leftover children, then the known values. TVariableDocumentation owns one impl and forwards
 * every call to it.
 */
#include "kvtstat/variables/VariableDocumentation.h"

#include "foundation/Shell.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/KeywordsImpl.h"
#include "kvtstat/docs/VersionImpl.h"
#include "kvtstat/variables/UniverseImpl.h"
#include "kvtstat/variables/VariableDocumentationImpl.h"
#include "kvtstat/variables/VariableImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

// Root element name: a new element gets it, and CheckPartElement checks a stored element against
// it.
constexpr char ElementName[] = "VarDoc";

// Indexed by TTextField, so the order must match the enum; Initialize and BuildElement both walk
// it with the same index k.
constexpr const char* TextNames[TVariableDocumentationImpl::TextFieldCount] = {
    "Imputation", "Security", "RespUnit", "AnlysUnit", "PreQuest", "LitQuest",
    "PostQuest",  "IntrvInstr", "UndocCodes", "TotalResp", "Text", "CodingInstr"};

} // namespace

// ---------------------------------------------------------------- TVariableDocumentationImpl

TVariableDocumentationImpl::TVariableDocumentationImpl(AVariableImpl* owner) {
    // The check is given InvalidOp as its way to report a refused owner.
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    // New documentation has nothing stored to read, so it starts with an empty element and empty
    // parts. MInitialized is set only after every part exists, so a Changed call during
    // construction does not reach the owner.
    MElement = std::make_unique<XML::TElement>(TName(ElementName));
    MVersion = CreateVersion(this);
    MKeywords = CreateKeywords(this);
    MEmbargo = CreateLinkedText(this);
    MStdCats = CreateLinkedText(this);
    MNotes = CreateLinkedText(this);
    MInitialized = true;
}

// Only checks and takes the element; MInitialized stays false and MVersion, MKeywords and the
// linked texts stay null until Initialize runs.
TVariableDocumentationImpl::TVariableDocumentationImpl(AVariableImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    MOwner = owner;
    // Ownership is taken only after the check passed; until the constructor returns,
    // GetDocumentation still holds the element in its unique_ptr.
    MElement.reset(element);
}

TVariableDocumentationImpl::~TVariableDocumentationImpl() = default;

void TVariableDocumentationImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVariableDocumentationError, "TVariableDocumentationImpl::InvalidOp", message);
}

void TVariableDocumentationImpl::Initialize() {
    DRV_ASSERT(!MInitialized);
    // Everything is read from a copy and taken over only when all of it was
    // read, so that a refused part loses nothing of the stored element.
    std::unique_ptr<XML::TElement> source(XML::CloneElement(*MElement));
    std::array<TUnicode, TextFieldCount> texts;
    for (int k = 0; k < TextFieldCount; ++k)
        texts[static_cast<std::size_t>(k)] = ReadElementText(*source, TextNames[k]);
    TUniverse universe;
    // Each extracted child leaves the copy, so it is not written a second time from the leftover
    // element; with no Universe the default TUniverse remains.
    if (auto element = ExtractChild(*source, "Universe"))
        universe = TUniverse(new TUniverseImpl(element.get()));
    TDate embargoDate = ReadDate(*source, "EmbargoDate", true);
    TDate stdCatsDate = ReadDate(*source, "StdCatsDate", true);
    std::unique_ptr<TVersion> version;
    if (auto element = ExtractChild(*source, "Version")) {
        // The element is released only after CreateVersion returned, so a raise inside it still
        // frees the element.
        version = CreateVersion(this, element.get());
        (void)element.release();
    } else {
        version = CreateVersion(this);
    }
    std::unique_ptr<TKeywords> keywords;
    // Of "Concepts" only its first "Keywords" child is kept.
    auto concepts = ExtractChild(*source, "Concepts");
    // With no Concepts, or a Concepts without Keywords, the keywords start empty.
    if (auto element = concepts ? ExtractChild(*concepts, "Keywords") : nullptr) {
        keywords = CreateKeywords(this, element.get());
        (void)element.release();
    } else {
        keywords = CreateKeywords(this);
    }
    auto embargo = ReadLinkedText(this, *source, "Embargo");
    auto stdCats = ReadLinkedText(this, *source, "StdCats");
    auto notes = ReadLinkedText(this, *source, "Notes");

    MTexts = std::move(texts);
    MUniverse = universe;
    MEmbargoDate = embargoDate;
    MStdCatsDate = stdCatsDate;
    MVersion = std::move(version);
    MKeywords = std::move(keywords);
    MEmbargo = std::move(embargo);
    MStdCats = std::move(stdCats);
    MNotes = std::move(notes);
    // The copy now holds only what was not consumed; BuildElement clones it and appends the known
    // values after it.
    MElement = std::move(source);
    MInitialized = true;
}

// Dropping MBuilt makes the next GetElement rebuild. The owner is told only once the element has
// been read; TVariableImpl::DocumentationChanged then marks the documentation block modified.
void TVariableDocumentationImpl::Changed() {
    MBuilt.reset();
    if (MInitialized)
        MOwner->DocumentationChanged();
}

void TVariableDocumentationImpl::Assign(const TVariableDocumentationImpl& other) {
    if (this == &other)
        return;
    EnsureInitialized();
    // The other side may still be unread; reading it here changes its members through
    // EnsureInitialized's const_cast.
    other.EnsureInitialized();
    MTexts[Imputation] = other.MTexts[Imputation];
    // Takes over the other's leftover children, so its unknown content is written back from this
    // documentation too.
    MElement.reset(XML::CloneElement(*other.MElement));
    for (int k = Security; k < TextFieldCount; ++k)
        MTexts[static_cast<std::size_t>(k)] = other.MTexts[static_cast<std::size_t>(k)];
    MEmbargoDate = other.MEmbargoDate;
    MStdCatsDate = other.MStdCatsDate;
    MUniverse = other.MUniverse;
    *MVersion = *other.MVersion;
    *MKeywords = *other.MKeywords;
    *MEmbargo = *other.MEmbargo;
    *MStdCats = *other.MStdCats;
    *MNotes = *other.MNotes;
    // The linked texts have reported; this covers the copies that report nothing.
    MBuilt.reset();
}

// Only a differing text counts as a change; storing an equal text leaves MBuilt and the owner's
// Modified flag as they were.
void TVariableDocumentationImpl::SetTextField(TTextField field, const TUnicode& text) {
    EnsureInitialized();
    if (StoreIfDiffers(MTexts[static_cast<std::size_t>(field)], text))
        Changed();
}

TUnicode TVariableDocumentationImpl::GetTextField(TTextField field) const {
    EnsureInitialized();
    return MTexts[static_cast<std::size_t>(field)];
}

// No Changed call here, because the linked text reports its own assignment.
void TVariableDocumentationImpl::SetEmbargo(const TLinkedText& embargo) {
    EnsureInitialized();
    *MEmbargo = embargo;
}

void TVariableDocumentationImpl::SetStdCats(const TLinkedText& stdCats) {
    EnsureInitialized();
    *MStdCats = stdCats;
}

void TVariableDocumentationImpl::SetNotes(const TLinkedText& notes) {
    EnsureInitialized();
    *MNotes = notes;
}

TLinkedText TVariableDocumentationImpl::GetEmbargo() const {
    EnsureInitialized();
    return *MEmbargo;
}

TLinkedText TVariableDocumentationImpl::GetStdCats() const {
    EnsureInitialized();
    return *MStdCats;
}

TLinkedText TVariableDocumentationImpl::GetNotes() const {
    EnsureInitialized();
    return *MNotes;
}

// Shared by both date setters through a reference to the member; an equal date reports nothing.
void TVariableDocumentationImpl::SetDate(TDate& field, const TDate& date) {
    EnsureInitialized();
    if (StoreIfDiffers(field, date))
        Changed();
}

void TVariableDocumentationImpl::SetEmbargoDate(const TDate& date) {
    SetDate(MEmbargoDate, date);
}

void TVariableDocumentationImpl::SetStdCatsDate(const TDate& date) {
    SetDate(MStdCatsDate, date);
}

TDate TVariableDocumentationImpl::GetEmbargoDate() const {
    EnsureInitialized();
    return MEmbargoDate;
}

TDate TVariableDocumentationImpl::GetStdCatsDate() const {
    EnsureInitialized();
    return MStdCatsDate;
}

// There is no comparison, so setting an equal universe still rebuilds the element and marks the
// block modified.
void TVariableDocumentationImpl::SetUniverse(const TUniverse& universe) {
    EnsureInitialized();
    MUniverse = universe;
    Changed();
}

const TUniverse& TVariableDocumentationImpl::GetUniverse() const {
    EnsureInitialized();
    return MUniverse;
}

TVersion& TVariableDocumentationImpl::GetVersion() {
    EnsureInitialized();
    return *MVersion;
}

const TVersion& TVariableDocumentationImpl::GetVersion() const {
    EnsureInitialized();
    return *MVersion;
}

TKeywords& TVariableDocumentationImpl::GetKeywords() {
    EnsureInitialized();
    return *MKeywords;
}

const TKeywords& TVariableDocumentationImpl::GetKeywords() const {
    EnsureInitialized();
    return *MKeywords;
}

// The leftover element is checked first, so a stored element answers without being read, and an
// unread empty element answers false. For example, a stored VarDoc with only a Text child is true
// before reading through MElement, and true after reading through MTexts.
bool TVariableDocumentationImpl::HasContent() const {
    if (ElementHasContent(*MElement))
        return true;
    if (!MInitialized)
        return false;
    for (const TUnicode& text : MTexts)
        if (!text.IsEmpty())
            return true;
    return !MEmbargoDate.IsEmpty() || !MStdCatsDate.IsEmpty() || MUniverse.HasContent() ||
           MVersion->HasContent() || MKeywords->HasContent() || MEmbargo->HasContent() ||
           MStdCats->HasContent() || MNotes->HasContent();
}

// A cached MBuilt is kept as it is. With no content, MBuilt stays null, and the variable then
// packs an empty string. Unread documentation is written back as a plain copy of the stored
// element.
void TVariableDocumentationImpl::BuildElement() {
    if (MBuilt || !HasContent())
        return;
    MBuilt.reset(XML::CloneElement(*MElement));
    if (!MInitialized)
        return;
    XML::TElement& built = *MBuilt;
    for (int k = 0; k < TextFieldCount; ++k)
        InsertElementText(MTexts[static_cast<std::size_t>(k)], built, TextNames[k]);
    const TUniverseImpl& universe = TPartAccess::Impl(MUniverse);
    if (universe.HasContent())
        built.AppendElement(universe.CreateElement().release());
    InsertDate(built, "EmbargoDate", MEmbargoDate);
    InsertDate(built, "StdCatsDate", MStdCatsDate);
    if (MVersion->HasContent())
        AppendCopy(built, *TVersionsManager::GetElement(*MVersion));
    if (MKeywords->HasContent())
        AppendCopy(*built.AddElement(TName("Concepts")), *TKeywordsManager::GetElement(*MKeywords));
    InsertLinkedText(this, MEmbargo.get(), &built, "Embargo");
    InsertLinkedText(this, MStdCats.get(), &built, "StdCats");
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

// The pointer is owned here and stays valid until the next Changed resets MBuilt.
XML::TElement* TVariableDocumentationImpl::GetElement() {
    BuildElement();
    return MBuilt.get();
}

// ---------------------------------------------------------------- TVariableDocumentation

TVariableDocumentation::TVariableDocumentation(TVariableDocumentationImpl* impl) : MImpl(impl) {}

// The wrapper is the only owner of the impl, and its copy constructor is deleted.
TVariableDocumentation::~TVariableDocumentation() {
    delete MImpl;
}

// Delegates to Assign, which reads both sides and reports to this variable.
TVariableDocumentation& TVariableDocumentation::operator=(const TVariableDocumentation& other) {
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

using TDoc = TVariableDocumentationImpl;

// Each text setter converts the std::string to TUnicode and selects its slot in MTexts by the enum
// value.
void TVariableDocumentation::SetImputation(const std::string& text) { MImpl->SetTextField(TDoc::Imputation, text); }
void TVariableDocumentation::SetSecurity(const std::string& text) { MImpl->SetTextField(TDoc::Security, text); }
void TVariableDocumentation::SetEmbargo(const TLinkedText& embargo) { MImpl->SetEmbargo(embargo); }
void TVariableDocumentation::SetEmbargoDate(const TDate& date) { MImpl->SetEmbargoDate(date); }
void TVariableDocumentation::SetRespUnit(const std::string& text) { MImpl->SetTextField(TDoc::RespUnit, text); }
void TVariableDocumentation::SetAnlysUnit(const std::string& text) { MImpl->SetTextField(TDoc::AnlysUnit, text); }
void TVariableDocumentation::SetPreQuest(const std::string& text) { MImpl->SetTextField(TDoc::PreQuest, text); }
void TVariableDocumentation::SetLitQuest(const std::string& text) { MImpl->SetTextField(TDoc::LitQuest, text); }
void TVariableDocumentation::SetPostQuest(const std::string& text) { MImpl->SetTextField(TDoc::PostQuest, text); }
void TVariableDocumentation::SetIntrvInstr(const std::string& text) { MImpl->SetTextField(TDoc::IntrvInstr, text); }
void TVariableDocumentation::SetUndocCodes(const std::string& text) { MImpl->SetTextField(TDoc::UndocCodes, text); }
void TVariableDocumentation::SetUniverse(const TUniverse& universe) { MImpl->SetUniverse(universe); }
void TVariableDocumentation::SetTotalResp(const std::string& text) { MImpl->SetTextField(TDoc::TotalResp, text); }
void TVariableDocumentation::SetText(const std::string& text) { MImpl->SetTextField(TDoc::Text, text); }
void TVariableDocumentation::SetStdCats(const TLinkedText& stdCats) { MImpl->SetStdCats(stdCats); }
void TVariableDocumentation::SetStdCatsDate(const TDate& date) { MImpl->SetStdCatsDate(date); }
void TVariableDocumentation::SetCodingInstr(const std::string& text) { MImpl->SetTextField(TDoc::CodingInstr, text); }
void TVariableDocumentation::SetNotes(const TLinkedText& notes) { MImpl->SetNotes(notes); }

// Reading the text triggers reading the stored element the first time.
std::string TVariableDocumentation::GetText() const {
    return MImpl->GetTextField(TDoc::Text).GetValue();
}

TVersion& TVariableDocumentation::GetVersion() { return MImpl->GetVersion(); }
const TVersion& TVariableDocumentation::GetVersion() const { return MImpl->GetVersion(); }
TKeywords& TVariableDocumentation::GetKeywords() { return MImpl->GetKeywords(); }
const TKeywords& TVariableDocumentation::GetKeywords() const { return MImpl->GetKeywords(); }

} // namespace KVTstat
