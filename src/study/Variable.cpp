/*
 * Forwards each query of a variable handle to the common implementation it owns, and deletes that
 * implementation with the handle.
 */
#include "study/Variable.h"

#include "study/DatasetImpl.h"
#include "study/VariableImpl.h"

namespace Dravono {

TVariable::TVariable(DravonoImpl::TVariableImpl* Impl) : MVarImpl(Impl) {}
TVariable::~TVariable() { delete MVarImpl; }

int TVariable::GetID() const { return MVarImpl->GetID(); }
TVariable::TType TVariable::GetType() const { return MVarImpl->GetType(); }
TUnicode TVariable::GetName() const { return MVarImpl->GetName(); }
// The dataset handle is reached through the implementation's owning dataset.
TDataset& TVariable::GetDataset() const { return MVarImpl->GetOwner().GetHandle(); }

} // namespace Dravono
