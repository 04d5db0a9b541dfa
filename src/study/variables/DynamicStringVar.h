#pragma once

#include "foundation/Unicode.h"
#include "study/variables/Variable.h"

#include <vector>

namespace DravonoImpl {
class TDynamicStringVarImpl;
}

namespace Dravono {

// The source of a computed dynamic-string variable's texts.
class TDynamicStringEvaluator {
public:
    virtual ~TDynamicStringEvaluator() = default;
    virtual TUnicode Evaluate(const TDataset& Dataset, int Index) = 0;
};

// A variable of one text of any length per case; each non-empty text is a
// block of its own. The empty text is the absent value.
class TDynamicStringVar : public TVariable {
public:
    // Takes both implementations.
    TDynamicStringVar(DravonoImpl::TDynamicStringVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl);
    ~TDynamicStringVar() override;

    TUnicode GetData(int Index) const;
    void GetData(std::vector<TUnicode>& Values) const;

    DravonoImpl::TDynamicStringVarImpl& GetDynamicStringImpl() const { return *MImpl; }

private:
    DravonoImpl::TDynamicStringVarImpl* MImpl;
};

} // namespace Dravono
