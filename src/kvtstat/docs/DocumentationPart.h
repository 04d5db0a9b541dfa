#pragma once

#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlParts.h"
#include "kvtstat/Date.h"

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
inline bool ElementHasContent(const XML::TElement& element) { return XmlParts::HasKeptContent(element); }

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
inline std::unique_ptr<XML::TElement> ExtractChild(XML::TElement& element, const char* name) {
    return XmlParts::DetachChild(element, name);
}

// Appends a deep copy of a part's built element.
using XmlParts::AppendCopy;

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
using XmlParts::StoreIfDiffers;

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

// The implementation of a list of value records (see XmlParts::TRecordList),
// over its owner and its items. TDerived supplies ListName, ItemName, Fields
// (attribute names and record members), NullElementMessage and InvalidOp.
template <class TDerived, class TOwner, class TRecord>
class TRecordListImpl {
public:
    using TItem = typename XmlParts::TRecordList<TRecord>::TItem;

    explicit TRecordListImpl(TOwner* owner) : MItems(TDerived::ListName, TDerived::ItemName, TDerived::Fields) {
        CheckPartOwner(TDerived::InvalidOp, owner);
        MOwner = owner;
    }
    // Takes the element over on success.
    TRecordListImpl(TOwner* owner, XML::TElement* element)
        : MItems(TDerived::ListName, TDerived::ItemName, TDerived::Fields) {
        CheckPartElement(TDerived::InvalidOp, owner, element, TDerived::ListName, TDerived::NullElementMessage);
        MItems.Read(*element);
        // The list element's own attributes and text are not kept.
        delete element;
        MOwner = owner;
    }
    TRecordListImpl(const TRecordListImpl&) = delete;
    TRecordListImpl& operator=(const TRecordListImpl&) = delete;

    void Add(const TRecord& record) {
        MItems.Add(record);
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
    XmlParts::TRecordList<TRecord>& List() { return MItems; }

private:
    TOwner* MOwner = nullptr;
    XmlParts::TRecordList<TRecord> MItems;
};

} // namespace KVTstat
