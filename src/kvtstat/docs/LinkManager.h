#pragma once

namespace XML {
class TElement;
}

namespace KVTstat {

class TLinkedText;

// The owner of links, linked texts and linked-text lists. They report every
// change of theirs through Changed; what the owner does with the notice is its
// own business (the documentation parts drop what they built for writing and
// pass the notice on towards the dataset). An owner has to accept notices
// while it is still being built, since reading sets texts.
class TLinkManager {
public:
    virtual ~TLinkManager() = default;
    virtual void Changed() = 0;

    // The "ExtLink" element of a linked text's link itself, not a copy;
    // writers append a deep copy of it.
    static const XML::TElement& GetLinkElement(const TLinkedText& text);
};

} // namespace KVTstat
