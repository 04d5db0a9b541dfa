/*
 * Keeps a list of time spans both as records and as the XML element to write them as. A list read
 * from a TimeSpans element keeps that element and returns it unchanged. Any assignment discards
 * the element, so GetElement builds a new one from the records on its next call. Changes reach the
 * owner, if any, through Changed.
 */
#include "study/docs/TimeSpansImpl.h"

#include "foundation/Shell.h"
#include "foundation/XmlDocument.h"
#include "study/docs/DocumentationPart.h"
#include "study/XMLIO.h"

#include <string>

namespace DravonoImpl {

namespace {
const char* const ConstructorName = "TTimeSpansImpl::TTimeSpansImpl";
} // namespace

TTimeSpansImpl::TTimeSpansImpl() = default;

TTimeSpansImpl::TTimeSpansImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    MOwner = owner;
}

// Each child element becomes one record, whatever its name; a missing Cycle attribute leaves Cycle
// empty. The element is kept as read and is what GetElement returns until the list is assigned.
TTimeSpansImpl::TTimeSpansImpl(APartOwner* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, "TimeSpans", ConstructorName);
    MOwner = owner;
    MElement.reset(element);
    MItems.reserve(element->GetElementCount());
    for (unsigned i = 0; i < element->GetElementCount(); ++i) {
        XML::TElement* span = element->GetElement(i);
        TTimeSpan item;
        item.Start = ReadDate(span, "StartDate", false);
        item.End = ReadDate(span, "EndDate", false);
        if (span->HasAttribute("Cycle"))
            item.Cycle = span->GetAttribute("Cycle")->GetValue().GetValue();
        MItems.push_back(item);
    }
}

TTimeSpansImpl::TTimeSpansImpl(const TTimeSpansImpl& other) : MItems(other.MItems) {}

TTimeSpansImpl& TTimeSpansImpl::operator=(const TTimeSpansImpl& other) {
    if (this == &other)
        return *this;
    MItems = other.MItems;
    // Changed drops the read or built element, so the next GetElement builds from the new records;
    // an ownerless copy only drops it.
    Changed();
    return *this;
}

TTimeSpansImpl::~TTimeSpansImpl() = default;

// Index must lie from 0 to Count() minus one. With two records, index 2 fails the INVARIANT check,
// which reports the calling function's name.
const TTimeSpansImpl::TTimeSpan& TTimeSpansImpl::Item(int Index, const char* function) const {
    // The condition is the text that the check reports.
    // clang-format off
    INVARIANT(Index>=0&&Index<(int)MItems.size(), "Index(" + std::to_string(Index) + ") out of bounds.",
              function);
    // clang-format on
    return MItems[Index];
}

Utils::TDate TTimeSpansImpl::GetStart(int Index) const { return Item(Index, "TTimeSpansImpl::GetStart").Start; }
Utils::TDate TTimeSpansImpl::GetEnd(int Index) const { return Item(Index, "TTimeSpansImpl::GetEnd").End; }
TUnicode TTimeSpansImpl::GetCycle(int Index) const { return Item(Index, "TTimeSpansImpl::GetCycle").Cycle; }

XML::TElement* TTimeSpansImpl::GetElement() const {
    // An empty list that was never read gives null. A list read from an element with no children
    // gives back that empty element. An empty list after assignment gives null.
    if (MElement || MItems.empty())
        return MElement.get();
    auto element = std::make_unique<XML::TElement>("TimeSpans");
    for (const TTimeSpan& item : MItems) {
        XML::TElement* span = element->AddElement("TimeSpan");
        InsertDate(span, "StartDate", item.Start);
        InsertDate(span, "EndDate", item.End);
        // An empty Cycle writes no attribute, which matches the reader leaving Cycle empty when
        // the attribute is missing.
        if (!item.Cycle.IsEmpty())
            span->AddAttribute("Cycle", item.Cycle.GetValue());
    }
    // The built element is cached in the mutable MElement, so later calls return it until Changed
    // resets it.
    MElement = std::move(element);
    return MElement.get();
}

void TTimeSpansImpl::Changed() {
    MElement.reset();
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
