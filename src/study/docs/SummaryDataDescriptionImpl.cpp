/*
 * Implements the SumDataDesc part. Construction creates or takes over the element, and ReadMembers
 * splits it into two time span lists, countries, three linked text lists and two linked texts,
 * each made with this part passed in. WriteMembers appends the members with content in a fixed
 * order, and Changed drops the built element and passes the change to the owning part.
 */
#include "study/docs/SummaryDataDescriptionImpl.h"

#include "study/docs/LinkedTextListImpl.h"
#include "study/docs/ListParts.h"
#include "study/docs/TimeSpansImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const ElementName = "SumDataDesc";
const char* const ConstructorName = "TSummaryDataDescriptionImpl::TSummaryDataDescriptionImpl";
} // namespace

// MOwner is set last, so a Changed call made while the members are read does not reach the owner.
TSummaryDataDescriptionImpl::TSummaryDataDescriptionImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CreateSource(ElementName);
    ReadMembers();
    MOwner = owner;
}

TSummaryDataDescriptionImpl::TSummaryDataDescriptionImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, ElementName, ConstructorName);
    AdoptSource(element);
    ReadMembers();
    MOwner = owner;
}

TSummaryDataDescriptionImpl::~TSummaryDataDescriptionImpl() = default;

void TSummaryDataDescriptionImpl::ReadMembers() {
    XML::TElement& source = Source();
    // Each time span list is looked up by its wrapper name and the inner name TimeSpans, which is
    // the name the TTimeSpansImpl constructor checks; WriteMembers restores the wrapper.
    MTimePeriods =
        MakePart<Dravono::TTimeSpans, TTimeSpansImpl>(this, DetachWrapped(source, "TimePeriods", "TimeSpans"));
    MCollectionDates =
        MakePart<Dravono::TTimeSpans, TTimeSpansImpl>(this, DetachWrapped(source, "CollDates", "TimeSpans"));
    MCountries = MakePart<Dravono::TCountries, TCountriesImpl>(this, DetachChild(source, "Countries"));
    // The linked text lists get the source element and their child name, not a detached element.
    MGeographicCoverage =
        std::make_unique<Dravono::TLinkedTextList>(new TLinkedTextListImpl(this, &source, "GeoCoverage"));
    MGeographicUnit = std::make_unique<Dravono::TLinkedTextList>(new TLinkedTextListImpl(this, &source, "GeoUnit"));
    MAnalysisUnit.reset(ReadLinkedText(this, &source, "AnalysisUnit"));
    MUniverse = std::make_unique<Dravono::TLinkedTextList>(new TLinkedTextListImpl(this, &source, "Universe"));
    MDataKind.reset(ReadLinkedText(this, &source, "DataKind"));
}

// The assignment goes through TTimeSpans to TTimeSpansImpl, which copies the records, drops its
// element and calls Changed on its owner. Assigning a list to itself changes nothing and notifies
// no one.
const Dravono::TTimeSpans& TSummaryDataDescriptionImpl::SetTimePeriods(const Dravono::TTimeSpans& value) {
    *MTimePeriods = value;
    return *MTimePeriods;
}

const Dravono::TTimeSpans& TSummaryDataDescriptionImpl::SetCollectionDates(const Dravono::TTimeSpans& value) {
    *MCollectionDates = value;
    return *MCollectionDates;
}

const Dravono::TCountries& TSummaryDataDescriptionImpl::SetCountries(const Dravono::TCountries& value) {
    *MCountries = value;
    return *MCountries;
}

const Dravono::TLinkedTextList&
TSummaryDataDescriptionImpl::SetGeographicCoverage(const Dravono::TLinkedTextList& value) {
    *MGeographicCoverage = value;
    return *MGeographicCoverage;
}

const Dravono::TLinkedTextList& TSummaryDataDescriptionImpl::SetGeographicUnit(const Dravono::TLinkedTextList& value) {
    *MGeographicUnit = value;
    return *MGeographicUnit;
}

const Dravono::TLinkedText& TSummaryDataDescriptionImpl::SetAnalysisUnit(const Dravono::TLinkedText& value) {
    *MAnalysisUnit = value;
    return *MAnalysisUnit;
}

const Dravono::TLinkedTextList& TSummaryDataDescriptionImpl::SetUniverse(const Dravono::TLinkedTextList& value) {
    *MUniverse = value;
    return *MUniverse;
}

const Dravono::TLinkedText& TSummaryDataDescriptionImpl::SetDataKind(const Dravono::TLinkedText& value) {
    *MDataKind = value;
    return *MDataKind;
}

bool TSummaryDataDescriptionImpl::MembersHaveContent() const {
    return MTimePeriods->HasContent() || MCollectionDates->HasContent() || MCountries->HasContent() ||
           MGeographicCoverage->HasContent() || MGeographicUnit->HasContent() || MAnalysisUnit->HasContent() ||
           MUniverse->HasContent() || MDataKind->HasContent();
}

// The HasContent check on each time span list also means GetElement returns an element, because a
// list with records either keeps its read element or builds one. For example, time periods read
// with two spans are written as that original TimeSpans element, copied inside a TimePeriods
// wrapper.
void TSummaryDataDescriptionImpl::WriteMembers(XML::TElement& built) {
    if (MTimePeriods->HasContent())
        AppendWrappedCopy(built, "TimePeriods", MTimePeriods->GetImpl()->GetElement());
    if (MCollectionDates->HasContent())
        AppendWrappedCopy(built, "CollDates", MCollectionDates->GetImpl()->GetElement());
    if (MCountries->HasContent())
        AppendCopy(built, MCountries->GetImpl()->GetElement());
    InsertLinkedTextList(this, MGeographicCoverage.get(), &built, "GeoCoverage");
    InsertLinkedTextList(this, MGeographicUnit.get(), &built, "GeoUnit");
    InsertLinkedText(this, MAnalysisUnit.get(), &built, "AnalysisUnit");
    InsertLinkedTextList(this, MUniverse.get(), &built, "Universe");
    InsertLinkedText(this, MDataKind.get(), &built, "DataKind");
}

void TSummaryDataDescriptionImpl::Changed() {
    DropBuiltElement();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
