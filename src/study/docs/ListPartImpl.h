#pragma once

#include "foundation/Shell.h"
#include "foundation/Unicode.h"
#include "foundation/XmlParts.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/PartOwners.h"

#include <memory>
#include <string>
#include <vector>

namespace DravonoImpl {

// A list of small records whose values are attributes of one item element per
// record (see XmlParts::TRecordList), with the owner that hears of its
// changes. A traits class names the record, the elements and the fields:
//   TRecord, ClassName, ListElement, ItemElement, Fields.
template <class TTraits>
class TListPartImpl {
public:
    using TRecord = typename TTraits::TRecord;
    using TItemInfo = typename XmlParts::TRecordList<TRecord>::TItem;

    // A list that stands alone.
    TListPartImpl() = default;

    explicit TListPartImpl(APartOwner* owner) {
        CHECK_PART_OWNER(owner, ConstructorName());
        MOwner = owner;
    }

    // Reads the list element, which the list takes over and deletes after reading.
    TListPartImpl(APartOwner* owner, XML::TElement* element) {
        CHECK_PART_OWNER(owner, ConstructorName());
        CHECK_PART_ELEMENT(element, TTraits::ListElement, ConstructorName());
        MOwner = owner;
        std::unique_ptr<XML::TElement> listElement(element);
        MList.Read(*listElement);
    }

    // Fresh copies of the other list's item elements, without owner.
    TListPartImpl(const TListPartImpl& other) { MList.CopyFrom(other.MList); }

    // Replaces the items by copies of the other list's items and notifies the
    // owner every time, also when the lists were equal.
    TListPartImpl& operator=(const TListPartImpl& other) {
        if (this == &other)
            return *this;
        MList.CopyFrom(other.MList);
        Changed();
        return *this;
    }

    ~TListPartImpl() = default;

    void Add(const TRecord& record) {
        MList.Add(record);
        Changed();
    }

    bool HasContent() const { return MList.HasContent(); }
    int Count() const { return MList.Count(); }

    TRecord Get(int Index) const {
        const std::vector<TItemInfo>& MItems = MList.Items();
        // The condition is the text that the check reports.
        // clang-format off
        INVARIANT(Index>=0&&Index<(int)MItems.size(), "Index(" + std::to_string(Index) + ") out of bounds.",
                  std::string(TTraits::ClassName) + "::Get");
        // clang-format on
        return MItems[Index].Values;
    }

    // The list element built from the items, cached until the next change;
    // null for an empty list. The list keeps ownership.
    XML::TElement* GetElement() const { return MList.GetElement(); }

private:
    static std::string ConstructorName() { return std::string(TTraits::ClassName) + "::" + TTraits::ClassName; }

    void Changed() {
        MList.DropBuilt();
        if (MOwner != nullptr)
            MOwner->Changed();
    }

    APartOwner* MOwner = nullptr;
    XmlParts::TRecordList<TRecord> MList{TTraits::ListElement, TTraits::ItemElement, TTraits::Fields};
};

} // namespace DravonoImpl
