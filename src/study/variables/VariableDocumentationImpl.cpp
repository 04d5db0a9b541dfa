/*
 * Holds a variable's VarDoc documentation, either new and empty or taken from a stored element
 * that is read only when a field is first asked for. Every accessor goes through Require, which
 * runs Initialize once; Initialize reads into locals from a copy of the element and then commits
 * all fields together. Setters store a value only when it differs and then call Changed, which
 * drops the built element and, once read, tells the owning variable. When the element is rebuilt,
 * MembersHaveContent and WriteMembers add the fields in the order of the name tables, ahead of
 * what the stored element still holds.
 */
#include "study/variables/VariableDocumentationImpl.h"

#include "foundation/Shell.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/docs/DocumentationValues.h"
#include "study/docs/LinkedTextImpl.h"
#include "study/docs/PartFactories.h"
#include "study/variables/UniverseImpl.h"
#include "study/variables/VariableImpl.h"
#include "study/docs/VersionImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {

// Each name table is indexed by the matching field enum of the header, so its entries must keep
// the enum's order: TextNames[LIT_QUEST] is "LitQuest" and LinkedNames[NOTES] is "Notes".
const char* const TextNames[] = {"Imputation", "Security",  "RespUnit",   "AnlysUnit", "PreQuest", "LitQuest",
                                 "PostQuest",  "IntrvInstr", "UndocCodes", "TotalResp", "Text",     "CodingInstr"};
const char* const DateNames[] = {"EmbargoDate", "StdCatsDate"};
const char* const LinkedNames[] = {"Embargo", "StdCats", "Notes"};

} // namespace

// There is nothing stored to read, so MInitialized is set here and Require never calls Initialize;
// the universe stays default-constructed. Until MInitialized is set, Changed passes no notice to
// the variable.
TVariableDocumentationImpl::TVariableDocumentationImpl(TVariableImpl* Owner) : MOwner(Owner) {
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TVariableDocumentationImpl::TVariableDocumentationImpl");
    CreateSource("VarDoc");
    MVersion.reset(CreateVersion(this));
    MKeywords.reset(CreateKeywords(this));
    for (auto& linked : MLinked)
        linked.reset(CreateLinkedText(this));
    MInitialized = true;
}

TVariableDocumentationImpl::TVariableDocumentationImpl(TVariableImpl* Owner, XML::TElement* Element)
    : MOwner(Owner) {
    // The element is taken over first, so that it is freed whatever a check says.
    AdoptSource(Element);
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TVariableDocumentationImpl::TVariableDocumentationImpl");
    INVARIANT(Element!=NULL, "Invalid parameter.", "TVariableDocumentationImpl::TVariableDocumentationImpl");
    INVARIANT(Element->GetName()=="VarDoc",
              "Expected 'VarDoc' element, got '" + Element->GetName().GetValue() + "' element.",
              "TVariableDocumentationImpl::TVariableDocumentationImpl");
}

TVariableDocumentationImpl::~TVariableDocumentationImpl() = default;

void TVariableDocumentationImpl::Initialize() {
    INVARIANT(!MInitialized, "Already initialized.", "TVariableDocumentationImpl::Initialize");
    // Reading consumes what it reads. It works on a copy that replaces the
    // stored element only once everything has been read, so that a read that
    // fails loses nothing and fails the same way the next time.
    std::unique_ptr<XML::TElement> work(XML::CloneElement(Source()));
    XML::TElement* source = work.get();
    // The fields are first read into locals; a read that raises leaves MTexts, MDates and the
    // parts untouched and MInitialized false, so the next Require runs Initialize again.
    TUnicode texts[TEXT_FIELD_COUNT];
    for (int i = 0; i < TEXT_FIELD_COUNT; ++i)
        texts[i] = ReadElementText(source, TextNames[i]);
    Dravono::TUniverse universe;
    // A VarDoc without a Universe child keeps the default universe, which WriteMembers skips as
    // long as it has no content.
    if (std::unique_ptr<XML::TElement> element = DetachChild(*source, "Universe"))
        universe = Dravono::TUniverse(new TUniverseImpl(element.get()));
    Utils::TDate dates[DATE_FIELD_COUNT];
    for (int i = 0; i < DATE_FIELD_COUNT; ++i)
        dates[i] = ReadDate(source, DateNames[i], true);
    std::unique_ptr<Dravono::TVersion> version(CreateVersion(this, DetachChild(*source, "Version").release()));
    // Keywords sit inside a Concepts element here, and WriteMembers wraps them in a new Concepts
    // element the same way.
    std::unique_ptr<Dravono::TKeywords> keywords(
        CreateKeywords(this, DetachWrapped(*source, "Concepts", "Keywords").release()));
    std::unique_ptr<Dravono::TLinkedText> linked[LINKED_FIELD_COUNT];
    for (int i = 0; i < LINKED_FIELD_COUNT; ++i)
        linked[i].reset(ReadLinkedText(this, source, LinkedNames[i]));

    // Everything is read: only now do the fields take the values.
    AdoptSource(work.release());
    for (int i = 0; i < TEXT_FIELD_COUNT; ++i)
        MTexts[i] = texts[i];
    MUniverse = universe;
    for (int i = 0; i < DATE_FIELD_COUNT; ++i)
        MDates[i] = dates[i];
    MVersion = std::move(version);
    MKeywords = std::move(keywords);
    for (int i = 0; i < LINKED_FIELD_COUNT; ++i)
        MLinked[i] = std::move(linked[i]);
    MInitialized = true;
}

// Dropping the built element makes the next build pick up the new values. While MInitialized is
// false, as during construction and reading, nothing that runs marks the variable's documentation
// as changed.
void TVariableDocumentationImpl::Changed() {
    DropBuiltElement();
    if (MInitialized && MOwner)
        MOwner->DocumentationChanged();
}

// Field must be a TTextField value below TEXT_FIELD_COUNT; the returned pointer refers into
// MTexts, which Initialize assigns in place and never replaces.
TUnicode* TVariableDocumentationImpl::Text(int Field) {
    Require();
    return &MTexts[Field];
}

Utils::TDate* TVariableDocumentationImpl::Date(int Field) {
    Require();
    return &MDates[Field];
}

Dravono::TLinkedText& TVariableDocumentationImpl::LinkedText(int Field) {
    Require();
    return *MLinked[Field];
}

Dravono::TUniverse& TVariableDocumentationImpl::Universe() {
    Require();
    return MUniverse;
}

Dravono::TVersion& TVariableDocumentationImpl::Version() {
    Require();
    return *MVersion;
}

Dravono::TKeywords& TVariableDocumentationImpl::Keywords() {
    Require();
    return *MKeywords;
}

// Text runs the read first, so the new value is compared with the stored one and not with an
// unread default; setting "Yes" over "Yes" stores nothing and sends no notice.
void TVariableDocumentationImpl::SetText(int Field, const TUnicode& Value) {
    if (StoreIfDiffers(*Text(Field), Value))
        Changed();
}

void TVariableDocumentationImpl::SetDate(int Field, const Utils::TDate& Value) {
    if (StoreIfDiffers(*Date(Field), Value))
        Changed();
}

// Documentation that was never read has no members of its own: its stored
// element is all there is to write.
bool TVariableDocumentationImpl::MembersHaveContent() const {
    if (!MInitialized)
        return false;
    for (const TUnicode& text : MTexts)
        if (!text.IsEmpty())
            return true;
    // A date counts as content once it has a year, so a date without a year is treated like an
    // empty one.
    for (const Utils::TDate& date : MDates)
        if (date.HasYear())
            return true;
    // MVersion and MKeywords are set before MInitialized becomes true, by the first constructor or
    // by Initialize, so they are non-null here.
    if (MUniverse.HasContent() || MVersion->HasContent() || MKeywords->HasContent())
        return true;
    for (const auto& linked : MLinked)
        if (linked->HasContent())
            return true;
    return false;
}

void TVariableDocumentationImpl::WriteMembers(XML::TElement& built) {
    if (!MInitialized)
        return;
    for (int i = 0; i < TEXT_FIELD_COUNT; ++i)
        InsertElementText(MTexts[i], &built, TextNames[i]);
    if (MUniverse.HasContent())
        built.AppendElement(MUniverse.GetImpl()->BuildElement().release());
    for (int i = 0; i < DATE_FIELD_COUNT; ++i)
        InsertDate(&built, DateNames[i], MDates[i]);
    // The version and the keywords are appended as copies of their part elements, the keywords
    // inside a new Concepts element, so the parts keep their own elements.
    if (MVersion->HasContent())
        AppendCopy(built, TPartsManager<Dravono::TVersion, TVersionImpl>::GetPartElement(*MVersion));
    if (MKeywords->HasContent())
        AppendWrappedCopy(built, "Concepts", TPartsManager<Dravono::TKeywords, TKeywordsImpl>::GetPartElement(*MKeywords));
    for (int i = 0; i < LINKED_FIELD_COUNT; ++i)
        InsertLinkedText(this, MLinked[i].get(), &built, LinkedNames[i]);
}

} // namespace DravonoImpl
