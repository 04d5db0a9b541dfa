#pragma once

#include "foundation/Unicode.h"
#include "study/docs/PartOwners.h"

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TAccessPermissionsImpl {
public:
    // A new empty AccessPerm element; required.
    explicit TAccessPermissionsImpl(APartOwner* owner);
    // Takes the AccessPerm element over; nothing is read or removed until first use.
    TAccessPermissionsImpl(APartOwner* owner, XML::TElement* element);
    TAccessPermissionsImpl(const TAccessPermissionsImpl&) = delete;
    TAccessPermissionsImpl& operator=(const TAccessPermissionsImpl&) = delete;
    ~TAccessPermissionsImpl();

    // The getters and setters read the element first when it has not been
    // read; a Required value other than "TRUE" or "FALSE" then raises
    // Dravono::EInvalidFile and leaves the element unread.
    TUnicode GetText() const;
    bool GetRequired() const;
    TUnicode GetFormNumber() const;
    TUnicode GetURI() const;
    void SetText(const TUnicode& value);
    void SetRequired(bool value);
    void SetFormNumber(const TUnicode& value);
    void SetURI(const TUnicode& value);

    bool HasContent() const;

    // The element itself, neither copied nor cached.
    XML::TElement* GetElement() const { return MElement.get(); }

private:
    void Read() const;
    void SetAttributeValue(const char* name, TUnicode& member, const TUnicode& value);

    APartOwner* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    mutable bool MRead = false;
    mutable TUnicode MText;
    mutable bool MRequired = true;
    mutable TUnicode MFormNumber;
    mutable TUnicode MURI;
};

} // namespace DravonoImpl
