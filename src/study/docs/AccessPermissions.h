#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class TAccessPermissionsImpl;
}

namespace Dravono {

// An access permission (element AccessPerm): its text, whether it is
// required, a form number and a URI. Its element is its only store; the
// values are read from it on first use and every setter edits it in place.
// Made by its owner from an implementation; not copyable.
class TAccessPermissions {
public:
    explicit TAccessPermissions(DravonoImpl::TAccessPermissionsImpl* impl);
    ~TAccessPermissions();
    TAccessPermissions(const TAccessPermissions&) = delete;
    TAccessPermissions& operator=(const TAccessPermissions&) = delete;

    TUnicode GetText() const;
    bool GetRequired() const;
    TUnicode GetFormNumber() const;
    TUnicode GetURI() const;
    void SetText(const TUnicode& value);
    void SetRequired(bool value);
    void SetFormNumber(const TUnicode& value);
    void SetURI(const TUnicode& value);

    // True when the element holds any attribute or content.
    bool HasContent() const;

    DravonoImpl::TAccessPermissionsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TAccessPermissionsImpl> MImpl;
};

} // namespace Dravono
