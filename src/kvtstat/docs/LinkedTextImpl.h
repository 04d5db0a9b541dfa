#pragma once

#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"

#include <memory>
#include <string>
#include <vector>

namespace KVTstat {

class TLinkImpl {
public:
    // A null owner makes a stand-alone link; the factories refuse it.
    explicit TLinkImpl(TLinkManager* owner);
    // Takes the "ExtLink" element over on success.
    TLinkImpl(TLinkManager* owner, XML::TElement* element);
    ~TLinkImpl();
    TLinkImpl(const TLinkImpl&) = delete;
    TLinkImpl& operator=(const TLinkImpl&) = delete;

    void SetTitle(const TUnicode& title) { SetAttribute("Title", MTitle, title); }
    void SetRole(const TUnicode& role) { SetAttribute("Role", MRole, role); }
    void SetURI(const TUnicode& uri) { SetAttribute("URI", MURI, uri); }
    bool HasContent() const;
    // Takes a deep copy of the other's element; the held values stay.
    void Assign(const TLinkImpl& other);
    const XML::TElement& GetElement() const { return *MElement; }

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void SetAttribute(const char* name, TUnicode& held, const TUnicode& value);
    void Notify();

    TLinkManager* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    // The values last given to the setters of this object, not what the element holds.
    TUnicode MTitle;
    TUnicode MRole;
    TUnicode MURI;
};

class TLinkedTextImpl {
public:
    // A null owner makes a stand-alone text.
    TLinkedTextImpl(TLinkManager* owner, std::unique_ptr<TLink> link);
    ~TLinkedTextImpl();
    TLinkedTextImpl(const TLinkedTextImpl&) = delete;
    TLinkedTextImpl& operator=(const TLinkedTextImpl&) = delete;

    void SetText(const TUnicode& text);
    const TUnicode& GetText() const { return MText; }
    TLink& GetLink() { return *MLink; }
    const TLink& GetLink() const { return *MLink; }
    bool HasContent() const;
    void Assign(const TLinkedTextImpl& other);

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    TLinkManager* MOwner;
    TUnicode MText;
    std::unique_ptr<TLink> MLink;
};

class TLinkedTextListImpl : public TLinkManager {
public:
    explicit TLinkedTextListImpl(TLinkManager* owner);
    ~TLinkedTextListImpl() override;
    TLinkedTextListImpl(const TLinkedTextListImpl&) = delete;
    TLinkedTextListImpl& operator=(const TLinkedTextListImpl&) = delete;

    void Add(const TLinkedText& text);
    int Count() const { return static_cast<int>(MItems.size()); }
    TLinkedText& Get(int index);
    bool HasContent() const;
    // Empties the list without a notice and adds a copy of every item of the other.
    void Assign(const TLinkedTextListImpl& other);
    // Reads every child of that name and removes those children.
    void Read(XML::TElement& element, const char* itemName);
    void Changed() override;

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void CheckIndex(int index) const;

    TLinkManager* MOwner;
    std::vector<std::unique_ptr<TLinkedText>> MItems;
};

} // namespace KVTstat
