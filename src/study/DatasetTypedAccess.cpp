// The typed variable getters of the dataset.

#include "foundation/Shell.h"
#include "study/Dataset.h"
#include "study/DatasetImpl.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"

#include <string>

namespace Dravono {

namespace {

// The message is built only when the check fails: the getters run for every
// variable of every pass over a dataset.
template <class TVar, class TMessage>
TVar& Convert(TVariable& variable, const char* function, TMessage message) {
    // dynamic_cast yields null when the variable belongs to another class, which is how a getter
    // of the wrong type is caught.
    TVar* Converted = dynamic_cast<TVar*>(&variable);
    // On failure the message is reported under the getter's name passed in function.
    INVARIANT(Converted!=NULL, message(), function);
    return *Converted;
}

} // namespace

// Defines four getters per variable class: by ID through GetVar, and by position through
// GetVarAtIndex. Each has a const form that forwards to the non-const one, and either lookup
// creates the variable on first access. The lambda captures only the int, so the message can quote
// it.
#define TYPED_GETTERS(TVar, Name, Kind)                                                                           \
    TVar& TDataset::Get##Name(int ID) {                                                                            \
        return Convert<TVar>(MImpl->GetVar(ID), "TDatasetImpl::Get" #Name, [ID] {                                 \
            return "Tried to call Get" #Name " on a non-" Kind " variable. ID=" + std::to_string(ID) + ".";            \
        });                                                                                                        \
    }                                                                                                              \
    const TVar& TDataset::Get##Name(int ID) const { return const_cast<TDataset*>(this)->Get##Name(ID); }          \
    TVar& TDataset::Get##Name##AtIndex(int Index) {                                                                \
        return Convert<TVar>(MImpl->GetVarAtIndex(Index), "TDatasetImpl::Get" #Name "AtIndex", [Index] {            \
            return "Tried to call Get" #Name " on a non-" Kind " variable. Index=" + std::to_string(Index) + ".";      \
        });                                                                                                        \
    }                                                                                                              \
    const TVar& TDataset::Get##Name##AtIndex(int Index) const {                                                    \
        return const_cast<TDataset*>(this)->Get##Name##AtIndex(Index);                                             \
    }

// Kind goes into the message. For example, GetDateVar on a numeric variable with ID 5 reports
// "Tried to call GetDateVar on a non-Date variable. ID=5.".
TYPED_GETTERS(TNumericVar, NumericVar, "numeric")
TYPED_GETTERS(TFixedStringVar, FixedStringVar, "FixedString")
TYPED_GETTERS(TDynamicStringVar, DynamicStringVar, "DynamicString")
TYPED_GETTERS(TDateVar, DateVar, "Date")

#undef TYPED_GETTERS

} // namespace Dravono
