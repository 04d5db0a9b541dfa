#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class THoldingsImpl;
}

namespace Dravono {

// Where a copy of the cited work is held (element Holdings); its text is the element's own character data.
// Made by its owner from an implementation; not copyable.
class THoldings {
public:
    explicit THoldings(DravonoImpl::THoldingsImpl* impl);
    ~THoldings();
    THoldings(const THoldings&) = delete;
    THoldings& operator=(const THoldings&) = delete;

    TUnicode GetText() const;
    void SetText(const TUnicode& value);
    TUnicode GetLocation() const;
    void SetLocation(const TUnicode& value);
    TUnicode GetCallNumber() const;
    void SetCallNumber(const TUnicode& value);
    TUnicode GetURI() const;
    void SetURI(const TUnicode& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::THoldingsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::THoldingsImpl> MImpl;
};

} // namespace Dravono
