/*
 * Builds the handle of one of four variable kinds for a dataset record: the shared TVariableImpl
 * and the kind's own implementation each read the record by ID, and the handle is given both.
 */
#include "study/variables/VariableFactory.h"

#include "foundation/Shell.h"
#include "study/variables/DateVar.h"
#include "study/variables/DateVarImpl.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/DynamicStringVarImpl.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/FixedStringVarImpl.h"
#include "study/variables/NumericVar.h"
#include "study/variables/NumericVarImpl.h"
#include "study/variables/VariableImpl.h"

#include <memory>

namespace DravonoImpl {

namespace {

// Both implementations read the record; the handle takes them once both exist.
template <class THandle, class TKindImpl>
Dravono::TVariable* Create(TDatasetImpl* Owner, int ID) {
    // The common part is made first, so an EInvalidFile for a bad name raises before the kind
    // reads anything; if either constructor or the handle raises, the unique_ptrs free what was
    // already made.
    auto common = std::make_unique<TVariableImpl>(Owner, ID);
    auto kind = std::make_unique<TKindImpl>(Owner, ID);
    auto* handle = new THandle(kind.get(), common.get());
    // Ownership passes to the handle only after its constructor has returned.
    kind.release();
    common.release();
    return handle;
}

} // namespace

Dravono::TVariable* CreateVariable(TDatasetImpl* Owner, int ID, int Kind) {
    switch (Kind) {
    case Dravono::TVariable::NUMERIC: return Create<Dravono::TNumericVar, TNumericVarImpl>(Owner, ID);
    case Dravono::TVariable::FIXED_STRING: return Create<Dravono::TFixedStringVar, TFixedStringVarImpl>(Owner, ID);
    case Dravono::TVariable::DYNAMIC_STRING:
        return Create<Dravono::TDynamicStringVar, TDynamicStringVarImpl>(Owner, ID);
    case Dravono::TVariable::DATE: return Create<Dravono::TDateVar, TDateVarImpl>(Owner, ID);
    }
    // Any other Kind, such as 4 or -1, reaches InvariantTest with the kind in its message.
    InvariantTest("Kind>=0&&Kind<=3", "Unsupported var type(" + std::to_string(Kind) + ").", "CreateVariable", __FILE__,
                  __LINE__);
}

} // namespace DravonoImpl
