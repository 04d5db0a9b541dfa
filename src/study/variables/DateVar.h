#pragma once

#include "foundation/Date.h"
#include "study/variables/Variable.h"

#include <vector>

namespace DravonoImpl {
class TDateVarImpl;
}

namespace Dravono {

// The source of a computed date variable's dates.
class TDateEvaluator {
public:
    virtual ~TDateEvaluator() = default;
    virtual Utils::TDate Evaluate(const TDataset& Dataset, int Index) = 0;
};

// A variable of one partial date per case; the empty date is the absent value.
class TDateVar : public TVariable {
public:
    // Takes both implementations.
    TDateVar(DravonoImpl::TDateVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl);
    ~TDateVar() override;

    Utils::TDate GetMin() const;
    Utils::TDate GetMax() const;
    // EInvalidFile for a stored date that is not legal.
    Utils::TDate GetData(int Index) const;
    void GetData(std::vector<Utils::TDate>& Values) const;

    DravonoImpl::TDateVarImpl& GetDateImpl() const { return *MImpl; }

private:
    DravonoImpl::TDateVarImpl* MImpl;
};

} // namespace Dravono
