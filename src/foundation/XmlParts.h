#pragma once

#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlUtils.h"

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The toolkit of parts kept as XML elements (the documentation parts of a
// study and of a KVTstat dataset): the rule for kept content, the setter rule,
// moving children out of and copies into an element, and the list of value
// records. Failing is left to the parts: nothing here checks or raises.
namespace XmlParts {

// True when the element holds an attribute or a content node other than
// character data or a CDATA section without text: the whitespace between tags,
// which the parser keeps as empty character data, is never content, and
// neither is what writes as nothing.
bool HasKeptContent(const XML::TElement& element);

// Stores the value only when it differs from the field; true when it did.
// Texts are compared byte for byte.
bool StoreIfDiffers(TUnicode& field, const TUnicode& value);
template <class TValue>
bool StoreIfDiffers(TValue& field, const std::type_identity_t<TValue>& value) {
    if (!(field != value))
        return false;
    field = value;
    return true;
}

// Takes the first child of that name out of the parent; null when there is none.
std::unique_ptr<XML::TElement> DetachChild(XML::TElement& parent, const std::string& name);

// Takes the first wrapper child of that name out of the parent, then its first
// inner child of the inner name, and deletes the wrapper with whatever else it
// held. Null when either is missing (the wrapper is deleted all the same).
std::unique_ptr<XML::TElement> DetachWrapped(XML::TElement& parent, const std::string& wrapper,
                                             const std::string& inner);

// Appends a deep copy of the element; nothing for null.
void AppendCopy(XML::TElement& parent, const XML::TElement& element);
void AppendCopy(XML::TElement& parent, const XML::TElement* element);

// Appends a new wrapper child holding a deep copy of the element; nothing for null.
void AppendWrappedCopy(XML::TElement& parent, const std::string& wrapper, const XML::TElement* element);

// One value of a record: the attribute of the item element that holds it and
// the record's member.
template <class TRecord>
struct TRecordField {
    const char* Name;
    TUnicode TRecord::*Member;
};

// The items of a list of value records, one item element per record, every
// value an attribute of it. Each item keeps its whole element as read (or as
// Add made it) and writes exactly that element back. Reading takes every
// child element of the list element as an item, whatever its name; the list
// element's own attributes and text are not kept. The built list element is a
// cache of copies of the item elements that every change drops.
template <class TRecord>
class TRecordList {
public:
    struct TItem {
        TRecord Values;
        std::unique_ptr<XML::TElement> Element;
    };

    TRecordList(const char* listName, const char* itemName, std::span<const TRecordField<TRecord>> fields)
        : MListName(listName), MItemName(itemName), MFields(fields) {}
    TRecordList(const TRecordList&) = delete;
    TRecordList& operator=(const TRecordList&) = delete;

    // Takes every child element out of the list element as an item, in
    // place of the items held before.
    void Read(XML::TElement& element) {
        Clear();
        MItems.reserve(element.GetElementCount());
        while (element.GetElementCount() > 0) {
            std::unique_ptr<XML::TElement> child(element.ExtractElement(0u));
            TItem item;
            for (const auto& field : MFields)
                if (child->HasAttribute(field.Name))
                    item.Values.*field.Member = TUnicode(child->GetAttribute(field.Name)->GetValue().GetValue());
            item.Element = std::move(child);
            MItems.push_back(std::move(item));
        }
    }

    // Replaces the items by copies of the other list's items.
    void CopyFrom(const TRecordList& other) {
        const XML::TElement* built = other.GetElement();
        if (!built) {
            Clear();
            return;
        }
        std::unique_ptr<XML::TElement> copy(XML::CloneElement(*built));
        Read(*copy);
    }

    // Appends an item whose element holds the record's non-empty values.
    void Add(const TRecord& record) {
        auto element = std::make_unique<XML::TElement>(TName(MItemName));
        for (const auto& field : MFields) {
            const TUnicode& value = record.*field.Member;
            if (!value.IsEmpty())
                element->AddAttribute(TName(field.Name), TAttributeValue(value.GetValue()));
        }
        MItems.push_back(TItem{record, std::move(element)});
        DropBuilt();
    }

    bool HasContent() const { return !MItems.empty(); }
    int Count() const { return static_cast<int>(MItems.size()); }
    const std::vector<TItem>& Items() const { return MItems; }

    // The built list element, or null for an empty list. The list keeps it.
    XML::TElement* GetElement() const {
        if (!MBuilt && !MItems.empty()) {
            auto built = std::make_unique<XML::TElement>(TName(MListName));
            for (const auto& item : MItems)
                AppendCopy(*built, *item.Element);
            MBuilt = std::move(built);
        }
        return MBuilt.get();
    }

    void DropBuilt() { MBuilt.reset(); }
    void Clear() {
        MItems.clear();
        DropBuilt();
    }

private:
    const char* MListName;
    const char* MItemName;
    std::span<const TRecordField<TRecord>> MFields;
    mutable std::unique_ptr<XML::TElement> MBuilt;
    std::vector<TItem> MItems;
};

} // namespace XmlParts
