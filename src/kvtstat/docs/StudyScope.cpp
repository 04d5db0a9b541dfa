/*
 * Holds the "Scope" part of a study description in two layers: TStudyScope is the public handle
 * that owns TStudyScopeImpl and forwards to it, and the implementation owns the keywords, topic
 * classifications, abstract, summary data description and notes. A scope is either created empty
 * with a fresh "Scope" source or read from an element, whose known children are detached into the
 * parts during Initialize. Writing is lazy: GetElement builds and caches an element from the
 * parts, and any change that reaches Changed drops that cache and passes the notice up to the
 * study description.
 */
#include "kvtstat/docs/StudyScope.h"

#include "kvtstat/Errors.h"
#include "kvtstat/docs/KeywordsImpl.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/docs/StudyScopeImpl.h"
#include "kvtstat/docs/SummaryDataDescriptionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "Scope";

// Builds keywords from a detached child, or empty keywords when the child is absent. The element
// is released only after CreateKeywords returns, so if that call raises, the unique_ptr still
// frees the element.
std::unique_ptr<TKeywords> ReadKeywords(TKeywordsManager* owner, std::unique_ptr<XML::TElement> element) {
    if (!element)
        return CreateKeywords(owner);
    auto keywords = CreateKeywords(owner, element.get());
    (void)element.release();
    return keywords;
}

} // namespace

TStudyScopeImpl::TStudyScopeImpl(TStudyDescriptionImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MKeywords = CreateKeywords(this);
    MTopicClassifications = CreateKeywords(this);
    MAbstract = CreateLinkedText(this);
    MSummaryDataDescription = MakePart<TSummaryDataDescription, TSummaryDataDescriptionImpl>(this, nullptr);
    MNotes = CreateLinkedText(this);
}

TStudyScopeImpl::TStudyScopeImpl(TStudyDescriptionImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    // MOwner is assigned after TakeSource, so a change reported while Initialize reads the parts
    // reaches no owner.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TStudyScopeImpl::~TStudyScopeImpl() = default;

void TStudyScopeImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TStudyScopeImpl::InvalidOp", message);
}

void TStudyScopeImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    // ExtractChild returns an owning pointer, so the child leaves the source and its ownership
    // passes through ReadKeywords to the new keywords.
    MKeywords = ReadKeywords(this, ExtractChild(source, "Keywords"));
    // Of "Topics" only its first "Keywords" child is kept.
    auto topics = ExtractChild(source, "Topics");
    // The rest of the Topics element is destroyed when topics goes out of scope at the end of
    // Initialize.
    MTopicClassifications = ReadKeywords(this, topics ? ExtractChild(*topics, "Keywords") : nullptr);
    MAbstract = ReadLinkedText(this, source, "Abstract");
    MSummaryDataDescription =
        MakePart<TSummaryDataDescription, TSummaryDataDescriptionImpl>(this, ExtractChild(source, "SumDataDesc"));
    MNotes = ReadLinkedText(this, source, "Notes");
}

// Assigns into the held linked text instead of replacing it, so references returned by the
// implementation's GetAbstract stay valid. Any change notice comes from that assignment, not from
// a Changed call here.
void TStudyScopeImpl::SetAbstract(const TLinkedText& abstract) {
    *MAbstract = abstract;
}

void TStudyScopeImpl::SetNotes(const TLinkedText& notes) {
    *MNotes = notes;
}

bool TStudyScopeImpl::HasContent() const {
    return MElements.RemainderHasContent() || MKeywords->HasContent() || MTopicClassifications->HasContent() ||
           MAbstract->HasContent() || PartHasContent(*MSummaryDataDescription) || MNotes->HasContent();
}

void TStudyScopeImpl::BuildElement() {
    // A cached build is reused until Changed drops it, and a scope with no content builds nothing.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    if (MKeywords->HasContent())
        AppendCopy(built, *TKeywordsManager::GetElement(*MKeywords));
    if (MTopicClassifications->HasContent())
        AppendCopy(*built.AddElement(TName("Topics")), *TKeywordsManager::GetElement(*MTopicClassifications));
    InsertLinkedText(this, MAbstract.get(), &built, "Abstract");
    AppendPart(built, *MSummaryDataDescription);
    InsertLinkedText(this, MNotes.get(), &built, "Notes");
}

XML::TElement* TStudyScopeImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TStudyScopeImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TStudyScope::TStudyScope(TStudyScopeImpl* impl) : MImpl(impl) {}

// The handle owns its implementation and deletes it. Copying is deleted, so no two handles free
// the same implementation.
TStudyScope::~TStudyScope() {
    delete MImpl;
}

void TStudyScope::SetAbstract(const TLinkedText& abstract) {
    MImpl->SetAbstract(abstract);
}

TLinkedText TStudyScope::GetAbstract() const {
    return MImpl->GetAbstract();
}

void TStudyScope::SetNotes(const TLinkedText& notes) {
    MImpl->SetNotes(notes);
}

TKeywords& TStudyScope::GetKeywords() {
    return MImpl->GetKeywords();
}

TKeywords& TStudyScope::GetTopicClassifications() {
    return MImpl->GetTopicClassifications();
}

TSummaryDataDescription& TStudyScope::GetSummaryDataDescription() {
    return MImpl->GetSummaryDataDescription();
}

bool TStudyScope::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
