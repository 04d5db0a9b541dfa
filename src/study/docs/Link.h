#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class TLinkImpl;
}

namespace Dravono {

// The external link of a documentation text: the attributes URI, Title and
// Role of an ExtLink element. A value type: copies have no owner.
class TLink {
public:
    explicit TLink(DravonoImpl::TLinkImpl* impl);
    TLink();
    TLink(const TLink& other);
    TLink& operator=(const TLink& other);
    ~TLink();

    TUnicode GetURI() const;
    TUnicode GetTitle() const;
    TUnicode GetRole() const;
    void SetURI(const TUnicode& value);
    void SetTitle(const TUnicode& value);
    void SetRole(const TUnicode& value);

    // True when the ExtLink element holds any attribute or content.
    bool HasContent() const;

    DravonoImpl::TLinkImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TLinkImpl> MImpl;
};

} // namespace Dravono
