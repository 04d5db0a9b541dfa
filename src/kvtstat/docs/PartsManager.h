#pragma once

namespace XML {
class TElement;
}

namespace KVTstat {

// The owner interface of a documentation part type that several kinds of
// owner hold. A part reports its changes to its manager's Changed, which the
// owner implements by running its own Changed. The owner creates the part
// through the factory of the part type (CreateCitation, ...) and asks for its
// element through GetElement.
template <class THandle, class TImpl>
class TPartsManager {
public:
    virtual ~TPartsManager() = default;
    virtual void Changed() = 0;

protected:
    // The part's built element, owned by the part; null when it has no content.
    static XML::TElement* GetElement(THandle& part) { return part.MImpl->GetElement(); }
    static bool HasContent(const THandle& part) { return part.MImpl->HasContent(); }
};

} // namespace KVTstat
