#pragma once

#include "foundation/Unicode.h"
#include "foundation/XmlDocument.h"

#include <memory>

namespace DravonoImpl {

class TLinkManager;

// A link kept as its ExtLink element; the three values are read from the
// element on first use and written into it by the setters.
class TLinkImpl {
public:
    // A link without owner over a new ExtLink element.
    TLinkImpl();
    // A new empty link of the owner.
    explicit TLinkImpl(TLinkManager* owner);
    // A link of the owner over an ExtLink element, which it takes over.
    TLinkImpl(TLinkManager* owner, XML::TElement* element);
    // A copy without owner; its values are read on first use.
    TLinkImpl(const TLinkImpl& other);
    TLinkImpl& operator=(const TLinkImpl&) = delete;
    ~TLinkImpl();

    // Copies the other link's element whole and notifies the owner, also when nothing differs.
    void Assign(const TLinkImpl& other);

    TUnicode GetURI() const;
    TUnicode GetTitle() const;
    TUnicode GetRole() const;
    void SetURI(const TUnicode& value);
    void SetTitle(const TUnicode& value);
    void SetRole(const TUnicode& value);

    bool HasContent() const;

    // The ExtLink element, owned by the link.
    XML::TElement* GetElement() const { return MElement.get(); }

private:
    void Load() const;
    void SetValue(const char* name, TUnicode& cached, const TUnicode& value);
    void NotifyOwner();

    TLinkManager* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    mutable bool MLoaded = false;
    mutable TUnicode MTitle;
    mutable TUnicode MRole;
    mutable TUnicode MURI;
};

} // namespace DravonoImpl
