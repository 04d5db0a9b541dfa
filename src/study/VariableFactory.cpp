#include "study/VariableFactory.h"

#include "study/Variable.h"
#include "study/VariableImpl.h"

namespace DravonoImpl {

Dravono::TVariable* CreateVariable(TDatasetImpl* Owner, int ID, int Kind) {
    // Until the kinds have classes of their own, every variable is its common part.
    (void)Kind;
    return new Dravono::TVariable(new TVariableImpl(Owner, ID));
}

} // namespace DravonoImpl
