#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TLinkManager;
class TLinkImpl;
class TLinkedTextImpl;
class TLinkedTextListImpl;

// The external link of a documentation text: one "ExtLink" element with the
// attributes "Title", "Role" and "URI". A link read from a file keeps its
// element whole, whatever else it holds.
class TLink {
public:
    // Stand-alone: a new empty "ExtLink" element, reporting to nobody.
    TLink();
    // Stand-alone, with a deep copy of the other's element.
    TLink(const TLink& other);
    explicit TLink(TLinkImpl* impl);
    ~TLink();
    // Takes a deep copy of the other's element and reports one change.
    TLink& operator=(const TLink& other);

    // Each sets its attribute when the value differs from the one last given
    // to this setter; an empty value removes the attribute.
    void SetTitle(const TUnicode& title);
    void SetRole(const TUnicode& role);
    void SetURI(const TUnicode& uri);
    // The element holds an attribute or a content node.
    bool HasContent() const;

private:
    friend class TLinkManager;
    friend class TLinkedTextImpl;
    TLinkImpl* MImpl;
};

// A documentation text with at most one external link. Copies are
// stand-alone: changing one reports to nobody.
class TLinkedText {
public:
    TLinkedText();
    TLinkedText(const TLinkedText& other);
    explicit TLinkedText(TLinkedTextImpl* impl);
    ~TLinkedText();
    // Copies the text and the link element; reports exactly one change to
    // this text's owner, also for an equal value. Self-assignment does nothing.
    TLinkedText& operator=(const TLinkedText& other);

    // Reports a change only for a different text.
    void SetText(const TUnicode& text);
    TUnicode GetText() const;
    TLink& GetLink();
    const TLink& GetLink() const;
    // The text is not empty or the link has content.
    bool HasContent() const;

private:
    friend class TLinkManager;
    friend class TLinkedTextListImpl;
    TLinkedTextImpl* MImpl;
};

// An ordered list of linked texts, stored as repeated elements of one name.
class TLinkedTextList {
public:
    TLinkedTextList();
    TLinkedTextList(const TLinkedTextList& other);
    explicit TLinkedTextList(TLinkedTextListImpl* impl);
    ~TLinkedTextList();
    // Empties this list without a notice, then adds a copy of every item of
    // the other. Self-assignment does nothing.
    TLinkedTextList& operator=(const TLinkedTextList& other);

    // Appends a copy.
    void Add(const TLinkedText& text);
    int Count() const;
    // Raises ELinkedTextListError "Index(i) out of bounds." outside the items.
    TLinkedText& Get(int index);
    const TLinkedText& Get(int index) const;
    // Some item has content.
    bool HasContent() const;

private:
    TLinkedTextListImpl* MImpl;
};

// A link with a new empty "ExtLink" element, reporting to the owner.
std::unique_ptr<TLink> CreateLink(TLinkManager* owner);
// A link over the given "ExtLink" element, which it takes over on success.
std::unique_ptr<TLink> CreateLink(TLinkManager* owner, XML::TElement* element);
// An empty linked text reporting to the owner.
std::unique_ptr<TLinkedText> CreateLinkedText(TLinkManager* owner);
// An empty linked text whose link takes the "ExtLink" element over.
std::unique_ptr<TLinkedText> CreateLinkedText(TLinkManager* owner, XML::TElement* element);
// An empty list; a null owner makes it stand-alone.
std::unique_ptr<TLinkedTextList> CreateLinkedTextList(TLinkManager* owner);
// A list of every child of that name, in document order; those children are
// removed from the element afterwards.
std::unique_ptr<TLinkedTextList> CreateLinkedTextList(TLinkManager* owner, XML::TElement& element,
                                                      const char* itemName);

} // namespace KVTstat
