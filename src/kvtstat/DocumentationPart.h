#pragma once

#include "foundation/XmlElement.h"

#include <memory>
#include <string>

// Shared machinery of the documentation parts. A part reads what it knows out
// of its source element and leaves the rest there (the remainder), which it
// writes back ahead of its own content; the element built for writing is a
// cache that every change of the part drops.
namespace KVTstat {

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
    TPartElements(const TPartElements&) = delete;
    TPartElements& operator=(const TPartElements&) = delete;

    XML::TElement& Source() { return *MSource; }
    const XML::TElement& Source() const { return *MSource; }
    // The remainder holds an attribute or a content node of any kind.
    bool RemainderHasContent() const;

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

} // namespace KVTstat
