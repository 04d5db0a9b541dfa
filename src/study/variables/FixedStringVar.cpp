/*
 * Public handle of a fixed-string variable: reads, missing values and categories are passed to the
 * owned fixed-string implementation, which is deleted with the handle.
 */
#include "study/variables/FixedStringVar.h"

#include "study/variables/Categories.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/FixedStringVarImpl.h"
#include "study/variables/VariableImpl.h"

namespace Dravono {

TFixedStringVar::TFixedStringVar(DravonoImpl::TFixedStringVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl)
    : TVariable(VarImpl), MImpl(Impl) {}

TFixedStringVar::~TFixedStringVar() { delete MImpl; }

int TFixedStringVar::GetLength() const { return MImpl->GetLength(); }
TStringMissing TFixedStringVar::GetMissing(int Index) const { return MImpl->GetMissing(Index); }
const TCategories& TFixedStringVar::GetCategories() const { return MImpl->GetCategories(); }
bool TFixedStringVar::HasStoredCategories() const { return MImpl->HasStoredCategories(); }
// Checking HasStoredCategories first keeps a variable without categories from loading them just to
// answer.
bool TFixedStringVar::HasGeoMap() const {
    return MImpl->HasStoredCategories() && MImpl->GetCategories().GetLevelDescriptions().HasGeoMap(-1);
}
// True with a geographic map in the categories, or when the variable implementation reports itself
// geographical.
bool TFixedStringVar::IsGeographical() const { return HasGeoMap() || GetVarImpl().IsGeographical(); }
bool TFixedStringVar::IsMissing(const std::string& Text) const { return MImpl->IsMissing(Text); }
std::string TFixedStringVar::GetData(int Index) const { return MImpl->GetData(Index); }
void TFixedStringVar::GetData(std::vector<std::string>& Values) const { MImpl->GetData(Values); }

} // namespace Dravono
