/*
 * Exposes a numeric variable by forwarding each query to its implementation, which this object
 * owns and deletes. The common variable part goes to the TVariable base. Geographic answers
 * combine the categories' level descriptions with the base's own flag.
 */
#include "study/variables/NumericVar.h"

#include "study/variables/Categories.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/NumericVarImpl.h"
#include "study/variables/VariableImpl.h"

namespace Dravono {

TNumericVar::TNumericVar(DravonoImpl::TNumericVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl)
    : TVariable(VarImpl), MImpl(Impl) {}

// The numeric implementation is owned here and is deleted with the wrapper.
TNumericVar::~TNumericVar() { delete MImpl; }

TVariable::TMeasure TNumericVar::GetMeasure() const { return MImpl->GetMeasure(); }
TNumericVar::TDataType TNumericVar::GetDataType() const { return MImpl->GetDataType(); }
double TNumericVar::GetMin() const { return MImpl->GetMin(); }
double TNumericVar::GetMax() const { return MImpl->GetMax(); }
int TNumericVar::GetDecimals() const { return MImpl->GetDecimals(); }
bool TNumericVar::GetImplicitDecimals() const { return MImpl->GetImplicitDecimals(); }
TMissing TNumericVar::GetMissing(int Index) const { return MImpl->GetMissing(Index); }
const TCategories& TNumericVar::GetCategories() const { return MImpl->GetCategories(); }
bool TNumericVar::HasStoredCategories() const { return MImpl->HasStoredCategories(); }
bool TNumericVar::HasGeoMap() const {
    // HasStoredCategories is asked first, so a variable without stored categories answers false
    // without loading any.
    return MImpl->HasStoredCategories() && MImpl->GetCategories().GetLevelDescriptions().HasGeoMap(-1);
}
// Unlike HasGeoMap, this goes through GetCategories, which loads the categories when they are not
// yet loaded.
TGeoMap TNumericVar::GetGeoMap() const { return MImpl->GetCategories().GetLevelDescriptions().GetGeoMap(-1); }
bool TNumericVar::IsGeographical() const { return HasGeoMap() || GetVarImpl().IsGeographical(); }
bool TNumericVar::IsMissing(double Value) const { return MImpl->IsMissing(Value); }
double TNumericVar::GetData(int Index) const { return MImpl->GetData(Index); }
void TNumericVar::GetData(std::vector<double>& Values) const { MImpl->GetData(Values); }

} // namespace Dravono
