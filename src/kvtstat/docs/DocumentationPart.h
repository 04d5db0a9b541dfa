#pragma once

#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "kvtstat/Date.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Shared machinery of the documentation parts. A part reads what it knows out
// of its source element and leaves the rest there (the remainder), which it
// writes back ahead of its own content; the element built for writing is a
// cache that every change of the part drops.
namespace KVTstat {

// The element holds an attribute or a content node of any kind. Character
// data without text, as the line breaks of a stored block become when it is
// read, is written as nothing and counts as nothing.
bool ElementHasContent(const XML::TElement& element);

class TPartElements {
public:
    TPartElements();
    ~TPartElements();
    // An empty source element of that name.
    void CreateSource(const char* name);
    // Takes the source element over and reads it with Initialize; when reading
    // fails the element goes back to the caller.
    template <class TInitialize>
    void TakeSource(XML::TElement* source, TInitialize initialize) {
        MSource.reset(source);
        try {
            initialize();
        } catch (...) {
            (void)MSource.release();
            throw;
        }
    }
    // Replaces the source element by a deep copy of another one.
    void CopySource(const XML::TElement& source);
    TPartElements(const TPartElements&) = delete;
    TPartElements& operator=(const TPartElements&) = delete;

    XML::TElement& Source() { return *MSource; }
    const XML::TElement& Source() const { return *MSource; }
    // The remainder holds an attribute or a content node.
    bool RemainderHasContent() const { return ElementHasContent(*MSource); }

    // The built element, or null while none is built.
    XML::TElement* Built() const { return MBuilt.get(); }
    // Makes the built element a deep copy of the remainder and returns it.
    XML::TElement& StartBuild();
    void DropBuilt() { MBuilt.reset(); }

private:
    std::unique_ptr<XML::TElement> MSource;
    std::unique_ptr<XML::TElement> MBuilt;
};

// Takes the first child of that name out of the element; null when there is none.
std::unique_ptr<XML::TElement> ExtractChild(XML::TElement& element, const char* name);

// Appends a deep copy of a part's built element.
void AppendCopy(XML::TElement& parent, const XML::TElement& child);

// The checks of a documentation part's constructors, in their order: the
// owner, then the element (null, then its name). Each failure goes through the
// part's raiser, so nothing is constructed and the element is not taken over.
template <class TRaise>
void CheckPartOwner(TRaise raise, const void* owner) {
    if (!owner)
        raise("Owner==NULL.");
}

template <class TRaise>
void CheckPartElement(TRaise raise, const void* owner, const XML::TElement* element, const char* elementName,
                      const char* nullElementMessage) {
    CheckPartOwner(raise, owner);
    if (!element)
        raise(nullElementMessage);
    if (element->GetName() != elementName)
        raise(std::string("Expected '") + elementName + "' element, got '" + element->GetName().GetValue() +
              "' element.");
}

// Puts the element into the holder and reads it with Read; when Read raises,
// the holder lets the element go again, so the caller still owns it.
template <class TRead>
void AdoptElement(std::unique_ptr<XML::TElement>& holder, XML::TElement* element, TRead read) {
    holder.reset(element);
    try {
        read();
    } catch (...) {
        (void)holder.release();
        throw;
    }
}

// Stores a value that differs from the field and tells whether it did.
inline bool StoreIfDiffers(TUnicode& field, const TUnicode& value) {
    if (!StringsDiffer(field.GetValue(), value.GetValue()))
        return false;
    field = value;
    return true;
}
inline bool StoreIfDiffers(TDate& field, const TDate& value) {
    if (!(field != value))
        return false;
    field = value;
    return true;
}

// Access of the module to the implementation behind a documentation handle;
// every handle names this class its friend.
struct TPartAccess {
    template <class THandle>
    static auto& Impl(THandle& handle) {
        return *handle.MImpl;
    }
    template <class THandle>
    static const auto& Impl(const THandle& handle) {
        return *handle.MImpl;
    }
};

// A sub-part of an owner: read from the element when there is one (the part
// takes it over), else empty.
template <class THandle, class TImpl, class TOwner>
std::unique_ptr<THandle> MakePart(TOwner* owner, std::unique_ptr<XML::TElement> element) {
    std::unique_ptr<TImpl> impl;
    if (element) {
        impl = std::make_unique<TImpl>(owner, element.get());
        (void)element.release();
    } else {
        impl = std::make_unique<TImpl>(owner);
    }
    auto handle = std::make_unique<THandle>(impl.get());
    (void)impl.release();
    return handle;
}

// Appends a deep copy of a sub-part's element when the sub-part has content.
template <class THandle>
void AppendPart(XML::TElement& parent, THandle& part) {
    auto& impl = TPartAccess::Impl(part);
    if (impl.HasContent())
        AppendCopy(parent, *impl.GetElement());
}

template <class THandle>
bool PartHasContent(const THandle& part) {
    return TPartAccess::Impl(part).HasContent();
}

// The items of a list of value records. Each item keeps its values and its
// whole element; reading takes every child element of the list element as an
// item, whatever its name, and drops the list element with its own
// attributes and text. The built list element is a cache of copies of the
// item elements.
template <std::size_t N>
class TRecordList {
public:
    using TValues = std::array<TUnicode, N>;
    struct TItem {
        TValues Values;
        std::unique_ptr<XML::TElement> Element;
    };

    TRecordList(const char* listName, const char* itemName, const std::array<const char*, N>& attributes)
        : MListName(listName), MItemName(itemName), MAttributes(attributes) {}

    // Takes every child element out of the list element as an item.
    void Read(XML::TElement& element) {
        Clear();
        MItems.reserve(element.GetElementCount());
        while (element.GetElementCount() > 0) {
            std::unique_ptr<XML::TElement> child(element.ExtractElement(0u));
            TItem item;
            for (std::size_t k = 0; k < N; ++k) {
                const TName name(MAttributes[k]);
                if (child->HasAttribute(name))
                    item.Values[k] = TUnicode(child->GetAttribute(name)->GetValue().GetValue());
            }
            item.Element = std::move(child);
            MItems.push_back(std::move(item));
        }
    }

    void Add(const TValues& values) {
        auto element = std::make_unique<XML::TElement>(TName(MItemName));
        for (std::size_t k = 0; k < N; ++k)
            if (!values[k].IsEmpty())
                element->AddAttribute(TName(MAttributes[k]), TAttributeValue(values[k].GetValue()));
        MItems.push_back(TItem{values, std::move(element)});
        DropBuilt();
    }

    bool HasContent() const { return !MItems.empty(); }

    // The built list element, or null for an empty list.
    XML::TElement* GetElement() {
        if (!MBuilt && !MItems.empty()) {
            MBuilt = std::make_unique<XML::TElement>(TName(MListName));
            for (const auto& item : MItems)
                AppendCopy(*MBuilt, *item.Element);
        }
        return MBuilt.get();
    }

    void DropBuilt() { MBuilt.reset(); }
    void Clear() { MItems.clear(); }
    const std::vector<TItem>& Items() const { return MItems; }

private:
    const char* MListName;
    const char* MItemName;
    std::array<const char*, N> MAttributes;
    std::unique_ptr<XML::TElement> MBuilt;
    std::vector<TItem> MItems;
};

// The implementation of a list of value records, over its owner and its items.
// TDerived supplies ListName, ItemName, Attributes, NullElementMessage,
// InvalidOp and Values (the record's strings in attribute order).
template <class TDerived, class TOwner, class TRecord, std::size_t N>
class TRecordListImpl {
public:
    using TItem = typename TRecordList<N>::TItem;

    explicit TRecordListImpl(TOwner* owner) : MItems(TDerived::ListName, TDerived::ItemName, TDerived::Attributes) {
        CheckPartOwner(TDerived::InvalidOp, owner);
        MOwner = owner;
    }
    // Takes the element over on success.
    TRecordListImpl(TOwner* owner, XML::TElement* element)
        : MItems(TDerived::ListName, TDerived::ItemName, TDerived::Attributes) {
        CheckPartElement(TDerived::InvalidOp, owner, element, TDerived::ListName, TDerived::NullElementMessage);
        MItems.Read(*element);
        // The list element's own attributes and text are not kept.
        delete element;
        MOwner = owner;
    }
    TRecordListImpl(const TRecordListImpl&) = delete;
    TRecordListImpl& operator=(const TRecordListImpl&) = delete;

    void Add(const TRecord& record) {
        MItems.Add(TDerived::Values(record));
        Changed();
    }
    bool HasContent() const { return MItems.HasContent(); }
    XML::TElement* GetElement() { return MItems.GetElement(); }
    void Changed() {
        MItems.DropBuilt();
        if (MOwner)
            MOwner->Changed();
    }
    const std::vector<TItem>& Items() const { return MItems.Items(); }

protected:
    ~TRecordListImpl() = default;
    TRecordList<N>& List() { return MItems; }

private:
    TOwner* MOwner = nullptr;
    TRecordList<N> MItems;
};

} // namespace KVTstat
