/*
 * A thin public face of a dynamic-string variable: every read goes straight to the dynamic-string
 * implementation, which this handle owns and deletes when it is destroyed.
 */
#include "study/variables/DynamicStringVar.h"

#include "study/variables/DynamicStringVarImpl.h"
#include "study/variables/VariableImpl.h"

namespace Dravono {

TDynamicStringVar::TDynamicStringVar(DravonoImpl::TDynamicStringVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl)
    : TVariable(VarImpl), MImpl(Impl) {}

TDynamicStringVar::~TDynamicStringVar() { delete MImpl; }

TUnicode TDynamicStringVar::GetData(int Index) const { return MImpl->GetData(Index); }
void TDynamicStringVar::GetData(std::vector<TUnicode>& Values) const { MImpl->GetData(Values); }

} // namespace Dravono
