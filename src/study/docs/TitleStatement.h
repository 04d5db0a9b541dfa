#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class TTitleStatementImpl;
}

namespace Dravono {

// The titles and identification number of a citation (element TitleStmt, attributes only).
// Made by its owner from an implementation; not copyable.
class TTitleStatement {
public:
    explicit TTitleStatement(DravonoImpl::TTitleStatementImpl* impl);
    ~TTitleStatement();
    TTitleStatement(const TTitleStatement&) = delete;
    TTitleStatement& operator=(const TTitleStatement&) = delete;

    TUnicode GetTitle() const;
    void SetTitle(const TUnicode& value);
    TUnicode GetSubTitle() const;
    void SetSubTitle(const TUnicode& value);
    TUnicode GetAlternativeTitle() const;
    void SetAlternativeTitle(const TUnicode& value);
    TUnicode GetParallelTitle() const;
    void SetParallelTitle(const TUnicode& value);
    TUnicode GetIDNumber() const;
    void SetIDNumber(const TUnicode& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TTitleStatementImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TTitleStatementImpl> MImpl;
};

} // namespace Dravono
