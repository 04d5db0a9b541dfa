/*
 * Public date-variable handle that forwards each read to its TDateVarImpl, which it owns and
 * deletes.
 */
#include "study/variables/DateVar.h"

#include "study/variables/DateVarImpl.h"
#include "study/variables/VariableImpl.h"

namespace Dravono {

TDateVar::TDateVar(DravonoImpl::TDateVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl)
    : TVariable(VarImpl), MImpl(Impl) {}

TDateVar::~TDateVar() { delete MImpl; }

Utils::TDate TDateVar::GetMin() const { return MImpl->GetMin(); }
Utils::TDate TDateVar::GetMax() const { return MImpl->GetMax(); }
Utils::TDate TDateVar::GetData(int Index) const { return MImpl->GetData(Index); }
void TDateVar::GetData(std::vector<Utils::TDate>& Values) const { MImpl->GetData(Values); }

} // namespace Dravono
