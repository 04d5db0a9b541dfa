#pragma once

#include <memory>

namespace KVTstat {

class TLinkedText;
class TUniverseImpl;

// The universe statement of a variable or of a variable group: a text with an
// optional external link, and whether the described population is included.
// A value: it has no owner and reaches its holder only through the holder's
// setter, which takes a copy.
class TUniverse {
public:
    // Empty text without link, included.
    TUniverse();
    // Takes ownership of an implementation read from an element.
    explicit TUniverse(TUniverseImpl* impl);
    TUniverse(const TUniverse& other);
    ~TUniverse();
    TUniverse& operator=(const TUniverse& other);

    // The text and the link become copies of those of the given linked text.
    void SetText(const TLinkedText& text);
    void SetIncludedInUniverse(bool included);
    // The text has content, or the population is not included.
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TUniverseImpl* MImpl;
};

} // namespace KVTstat
