#pragma once

#include "study/variables/MissingDefinition.h"
#include "study/variables/Variable.h"

#include <vector>

namespace DravonoImpl {
class TNumericVarImpl;
}

namespace Dravono {

class TCategories;
class TGeoMap;

// The source of a computed numeric variable's values.
class TNumericEvaluator {
public:
    virtual ~TNumericEvaluator() = default;
    virtual double Evaluate(const TDataset& Dataset, int Index) = 0;
};

// A variable of one number per case. Every number handed out is a double;
// the system-missing value stands for a case without a value.
class TNumericVar : public TVariable {
public:
    // How the case data stores a value, with the bytes per case.
    enum TDataType {
        NODATA = 0,      // no case data: every case system-missing
        COMPRESSED = 1,  // no defined storage
        UINT4 = 2,       // half a byte, two cases per byte
        UINT8 = 3,
        UINT16 = 4,
        UINT24 = 5,
        UINT32 = 6,
        UINT40 = 7,
        UINT48 = 8,
        INT64 = 9,       // the offset is not added
        DOUBLE = 10,
    };

    // Takes both implementations.
    TNumericVar(DravonoImpl::TNumericVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl);
    ~TNumericVar() override;

    TMeasure GetMeasure() const override;
    TDataType GetDataType() const;
    // The system-missing value when not given.
    double GetMin() const;
    double GetMax() const;
    // 0 to 16, or 2147483647 for not set.
    int GetDecimals() const;
    bool GetImplicitDecimals() const;
    // Index 0 to 2.
    TMissing GetMissing(int Index) const;
    const TCategories& GetCategories() const;
    // False when the variable stores no categories and none were read or
    // set: it then has neither categories nor level descriptions, and this
    // answer loads nothing.
    bool HasStoredCategories() const;
    // The variable as a whole has a geographic map (level -1 of its categories).
    bool HasGeoMap() const;
    TGeoMap GetGeoMap() const;
    bool IsGeographical() const;
    // The value is system-missing or matches a missing-value definition.
    bool IsMissing(double Value) const;
    // The value of a case, 0 to CaseCount-1.
    double GetData(int Index) const;
    // The values of all cases in case order.
    void GetData(std::vector<double>& Values) const;

    DravonoImpl::TNumericVarImpl& GetNumericImpl() const { return *MImpl; }

private:
    DravonoImpl::TNumericVarImpl* MImpl;
};

} // namespace Dravono
