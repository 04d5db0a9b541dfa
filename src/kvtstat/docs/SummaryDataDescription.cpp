/*
 * Holds the "SumDataDesc" part of a study scope. TSummaryDataDescription forwards to
 * TSummaryDataDescriptionImpl, which owns two time-span lists, the countries list, three
 * linked-text lists and two linked texts. The file also carries the public TCountries handle and
 * the error routine of TCountriesImpl. Initialize detaches each known child from the source when
 * an element is read. Writing builds a cached element on demand, and Changed drops that cache and
 * forwards the notice to the owning scope.
 */
#include "kvtstat/docs/SummaryDataDescription.h"

#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/StudyScopeImpl.h"
#include "kvtstat/docs/SummaryDataDescriptionImpl.h"
#include "kvtstat/docs/TimeSpansImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char ElementName[] = "SumDataDesc";

// The time-span list inside a wrapper child: the first wrapper of that name is
// consumed whole, and only its first "TimeSpans" child is kept.
std::unique_ptr<TTimeSpans> ReadWrappedTimeSpans(TSummaryDataDescriptionImpl* owner, XML::TElement& source,
                                                 const char* wrapperName) {
    // Anything else inside the wrapper is destroyed with it when this function returns. With no
    // wrapper, MakePart receives nullptr.
    auto wrapper = ExtractChild(source, wrapperName);
    return MakePart<TTimeSpans, TTimeSpansImpl>(owner, wrapper ? ExtractChild(*wrapper, "TimeSpans") : nullptr);
}

// Writes nothing for an empty list. The HasContent check is needed because
// TTimeSpansImpl::GetElement returns nullptr when there are no spans, and that result is
// dereferenced here. The copy may come from the element that was read, unchanged.
void AppendWrappedTimeSpans(XML::TElement& built, const char* wrapperName, TTimeSpans& spans) {
    auto& impl = TPartAccess::Impl(spans);
    if (impl.HasContent())
        AppendCopy(*built.AddElement(TName(wrapperName)), *impl.GetElement());
}

} // namespace

// Raises EStudyDescriptionError tagged with this class name, for errors in the countries list.
void TCountriesImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TCountriesImpl::InvalidOp", message);
}

// The public countries handle owns its implementation and deletes it on destruction.
TCountries::TCountries(TCountriesImpl* impl) : MImpl(impl) {}

TCountries::~TCountries() {
    delete MImpl;
}

void TCountries::Add(const TCountry& country) {
    MImpl->Add(country);
}

bool TCountries::HasContent() const {
    return MImpl->HasContent();
}

// Creates an empty description: a new "SumDataDesc" source and fresh parts, each with this object
// as owner and link manager.
TSummaryDataDescriptionImpl::TSummaryDataDescriptionImpl(TStudyScopeImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(ElementName);
    MTimePeriods = MakePart<TTimeSpans, TTimeSpansImpl>(this, nullptr);
    MCollectionDates = MakePart<TTimeSpans, TTimeSpansImpl>(this, nullptr);
    MCountries = MakePart<TCountries, TCountriesImpl>(this, nullptr);
    MGeographicCoverage = CreateLinkedTextList(this);
    MGeographicUnit = CreateLinkedTextList(this);
    MAnalysisUnit = CreateLinkedText(this);
    MUniverse = CreateLinkedTextList(this);
    MDataKind = CreateLinkedText(this);
}

TSummaryDataDescriptionImpl::TSummaryDataDescriptionImpl(TStudyScopeImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ElementName, "Element==NULL.");
    // The owner is set only after Initialize, so notices raised while the parts are read stop at
    // this object.
    MElements.TakeSource(element, [this] { Initialize(); });
    MOwner = owner;
}

TSummaryDataDescriptionImpl::~TSummaryDataDescriptionImpl() = default;

void TSummaryDataDescriptionImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TSummaryDataDescriptionImpl::InvalidOp", message);
}

void TSummaryDataDescriptionImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    // Both time-span lists sit inside wrapper elements, TimePeriods and CollDates, rather than
    // directly under the source.
    MTimePeriods = ReadWrappedTimeSpans(this, source, "TimePeriods");
    MCollectionDates = ReadWrappedTimeSpans(this, source, "CollDates");
    MCountries = MakePart<TCountries, TCountriesImpl>(this, ExtractChild(source, "Countries"));
    MGeographicCoverage = CreateLinkedTextList(this, source, "GeoCoverage");
    MGeographicUnit = CreateLinkedTextList(this, source, "GeoUnit");
    MAnalysisUnit = ReadLinkedText(this, source, "AnalysisUnit");
    MUniverse = CreateLinkedTextList(this, source, "Universe");
    MDataKind = ReadLinkedText(this, source, "DataKind");
}

// Worked case: setting a list of 3 items to an empty list gives emptied true and one Changed call,
// while setting an empty list on an empty list gives no call. The flag must be taken before the
// assignment, because afterwards the list already counts 0.
void TSummaryDataDescriptionImpl::AssignList(TLinkedTextList& list, const TLinkedTextList& value) {
    // Emptying a list reports no change of its own; without a notice the
    // built element and the dataset would still show the items.
    bool emptied = list.Count() > 0 && value.Count() == 0;
    list = value;
    if (emptied)
        Changed();
}

void TSummaryDataDescriptionImpl::SetAnalysisUnit(const TLinkedText& unit) {
    *MAnalysisUnit = unit;
}

void TSummaryDataDescriptionImpl::SetDataKind(const TLinkedText& kind) {
    *MDataKind = kind;
}

bool TSummaryDataDescriptionImpl::HasContent() const {
    return MElements.RemainderHasContent() || PartHasContent(*MTimePeriods) || PartHasContent(*MCollectionDates) ||
           PartHasContent(*MCountries) || MGeographicCoverage->HasContent() || MGeographicUnit->HasContent() ||
           MAnalysisUnit->HasContent() || MUniverse->HasContent() || MDataKind->HasContent();
}

void TSummaryDataDescriptionImpl::BuildElement() {
    // Reuses the cached build until Changed drops it. With no content nothing is built, and
    // GetElement returns whatever MElements.Built() then holds.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    AppendWrappedTimeSpans(built, "TimePeriods", *MTimePeriods);
    AppendWrappedTimeSpans(built, "CollDates", *MCollectionDates);
    AppendPart(built, *MCountries);
    InsertLinkedTextList(this, MGeographicCoverage.get(), &built, "GeoCoverage");
    InsertLinkedTextList(this, MGeographicUnit.get(), &built, "GeoUnit");
    InsertLinkedText(this, MAnalysisUnit.get(), &built, "AnalysisUnit");
    InsertLinkedTextList(this, MUniverse.get(), &built, "Universe");
    InsertLinkedText(this, MDataKind.get(), &built, "DataKind");
}

XML::TElement* TSummaryDataDescriptionImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

// The cache is dropped before the notice is forwarded, so the next GetElement rebuilds from the
// current parts.
void TSummaryDataDescriptionImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TSummaryDataDescription::TSummaryDataDescription(TSummaryDataDescriptionImpl* impl) : MImpl(impl) {}

TSummaryDataDescription::~TSummaryDataDescription() {
    delete MImpl;
}

TTimeSpans& TSummaryDataDescription::GetTimePeriods() {
    return MImpl->GetTimePeriods();
}

TTimeSpans& TSummaryDataDescription::GetCollectionDates() {
    return MImpl->GetCollectionDates();
}

TCountries& TSummaryDataDescription::GetCountries() {
    return MImpl->GetCountries();
}

void TSummaryDataDescription::SetGeographicCoverage(const TLinkedTextList& coverage) {
    MImpl->SetGeographicCoverage(coverage);
}

void TSummaryDataDescription::SetGeographicUnit(const TLinkedTextList& unit) {
    MImpl->SetGeographicUnit(unit);
}

void TSummaryDataDescription::SetAnalysisUnit(const TLinkedText& unit) {
    MImpl->SetAnalysisUnit(unit);
}

void TSummaryDataDescription::SetUniverse(const TLinkedTextList& universe) {
    MImpl->SetUniverse(universe);
}

void TSummaryDataDescription::SetDataKind(const TLinkedText& kind) {
    MImpl->SetDataKind(kind);
}

bool TSummaryDataDescription::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
