#pragma once

#include "foundation/Shell.h"
#include "foundation/Unicode.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlUtils.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/PartOwners.h"

#include <memory>
#include <string>
#include <vector>

namespace DravonoImpl {

// One value of a list record: the attribute that holds it and the record field.
template <class TRecord>
struct TListField {
    const char* Name;
    TUnicode TRecord::*Member;
};

// A list of small records whose values are attributes of one item element per
// record. Each item keeps its element as read (or as made by Add) and writes
// exactly that element back; nothing of the list element itself survives
// reading. A traits class names the record, the elements and the fields:
//   TRecord, ClassName, ListElement, ItemElement, Fields.
template <class TTraits>
class TListPartImpl {
public:
    using TRecord = typename TTraits::TRecord;

    struct TItemInfo {
        TRecord Values;
        std::unique_ptr<XML::TElement> Element;
    };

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
        MElement.reset(element);
        Read();
    }

    // Fresh copies of the other list's item elements, without owner.
    TListPartImpl(const TListPartImpl& other) {
        if (!other.MItems.empty())
            MElement.reset(XML::CloneElement(*other.GetElement()));
        Read();
    }

    // Replaces the items by copies of the other list's items and notifies the
    // owner every time, also when the lists were equal.
    TListPartImpl& operator=(const TListPartImpl& other) {
        if (this == &other)
            return *this;
        MElement.reset();
        if (!other.MItems.empty())
            MElement.reset(XML::CloneElement(*other.GetElement()));
        Read();
        Changed();
        return *this;
    }

    ~TListPartImpl() = default;

    void Add(const TRecord& record) {
        auto element = std::make_unique<XML::TElement>(TTraits::ItemElement);
        for (const auto& field : TTraits::Fields) {
            const TUnicode& value = record.*field.Member;
            if (!value.IsEmpty())
                element->AddAttribute(field.Name, value.GetValue());
        }
        MItems.push_back(TItemInfo{record, std::move(element)});
        Changed();
    }

    bool HasContent() const { return !MItems.empty(); }
    int Count() const { return static_cast<int>(MItems.size()); }

    TRecord Get(int Index) const {
        // The condition is the text that the check reports.
        // clang-format off
        INVARIANT(Index>=0&&Index<(int)MItems.size(), "Index(" + std::to_string(Index) + ") out of bounds.",
                  std::string(TTraits::ClassName) + "::Get");
        // clang-format on
        return MItems[Index].Values;
    }

    // The list element built from the items, cached until the next change;
    // null for an empty list. The list keeps ownership.
    XML::TElement* GetElement() const {
        BuildElement();
        return MElement.get();
    }

private:
    static std::string ConstructorName() { return std::string(TTraits::ClassName) + "::" + TTraits::ClassName; }

    void Read() {
        Clear();
        if (!MElement)
            return;
        MItems.reserve(MElement->GetElementCount());
        while (MElement->GetElementCount() > 0) {
            std::unique_ptr<XML::TElement> child(MElement->ExtractElement(0u));
            TRecord values;
            for (const auto& field : TTraits::Fields)
                if (child->HasAttribute(field.Name))
                    values.*field.Member = child->GetAttribute(field.Name)->GetValue().GetValue();
            MItems.push_back(TItemInfo{std::move(values), std::move(child)});
        }
        MElement.reset();
    }

    void Clear() { MItems.clear(); }

    void Changed() {
        MElement.reset();
        if (MOwner != nullptr)
            MOwner->Changed();
    }

    void BuildElement() const {
        if (MElement || MItems.empty())
            return;
        auto element = std::make_unique<XML::TElement>(TTraits::ListElement);
        for (const auto& item : MItems)
            element->AppendElement(XML::CloneElement(*item.Element));
        MElement = std::move(element);
    }

    APartOwner* MOwner = nullptr;
    mutable std::unique_ptr<XML::TElement> MElement;
    std::vector<TItemInfo> MItems;
};

} // namespace DravonoImpl
