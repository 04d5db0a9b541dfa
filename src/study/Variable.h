#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"

namespace DravonoImpl {
class TVariableImpl;
}

namespace Dravono {

class TDataset;

// A variable of a dataset, created by the dataset on first access and owned
// by it. The kinds derive from it; this base owns the common implementation.
class TVariable : public TCopyProtected {
public:
    enum TType { NUMERIC = 0, FIXED_STRING = 1, DYNAMIC_STRING = 2, DATE = 3 };

    // Takes the common implementation.
    explicit TVariable(DravonoImpl::TVariableImpl* Impl);
    ~TVariable() override;

    int GetID() const;
    TType GetType() const;
    TUnicode GetName() const;
    TDataset& GetDataset() const;

    DravonoImpl::TVariableImpl& GetVarImpl() const { return *MVarImpl; }

private:
    DravonoImpl::TVariableImpl* MVarImpl;
};

} // namespace Dravono
