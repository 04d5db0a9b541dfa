/*
 * Answers a variable's questions by passing them to its common implementation, which this base
 * owns and deletes. Name, type, layout and index come straight from the implementation, while
 * column widths, the temporal flag, statistics options and weighting come from its extended
 * information. The weight questions also consult the dataset, and a virtual variable answers them
 * without touching the extended information.
 */
#include "study/variables/Variable.h"

#include "study/DatasetImpl.h"
#include "study/variables/ExtendedVarInfo.h"
#include "study/variables/VariableImpl.h"

namespace Dravono {

TVariable::TVariable(DravonoImpl::TVariableImpl* Impl) : MVarImpl(Impl) {}
TVariable::~TVariable() { delete MVarImpl; }

TVariable::TMeasure TVariable::GetMeasure() const { return NOMINAL; }

int TVariable::GetID() const { return MVarImpl->GetID(); }
TVariable::TType TVariable::GetType() const { return MVarImpl->GetType(); }
TUnicode TVariable::GetName() const { return MVarImpl->GetName(); }
TUnicode TVariable::GetLabel() const { return MVarImpl->GetLabel(); }
const TVariableDocumentation& TVariable::GetDocumentation() const { return MVarImpl->GetDocumentation(); }
TVariableDocumentation& TVariable::GetDocumentation() { return MVarImpl->GetDocumentation(); }
bool TVariable::HasStoredDocumentation() const { return MVarImpl->HasStoredDocumentation(); }

// A virtual variable is never a weight. Otherwise a positive weight-use count in the extended
// information decides; only when that count is 0 is the dataset's own weighting set searched for
// this ID.
bool TVariable::IsUsedAsWeight() const {
    if (MVarImpl->IsVirtual())
        return false;
    if (MVarImpl->ReadExtendedVarInfo().GetUsedAsWeightCount() > 0)
        return true;
    return MVarImpl->GetOwner().GetWeighting().count(GetID()) > 0;
}

std::set<int> TVariable::GetWeighting() const {
    if (MVarImpl->IsVirtual())
        return {};
    return MVarImpl->ReadExtendedVarInfo().GetWeighting();
}

int TVariable::GetRecord() const { return MVarImpl->GetRecord(); }
int TVariable::GetStartPos() const { return MVarImpl->GetStartPos(); }
int TVariable::GetWidth() const { return MVarImpl->GetWidth(); }
std::uint8_t TVariable::GetByte159() const { return MVarImpl->GetByte159(); }
int TVariable::GetValueColWidth() const { return MVarImpl->ReadExtendedVarInfo().GetValueColWidth(); }
int TVariable::GetLabelColWidth() const { return MVarImpl->ReadExtendedVarInfo().GetLabelColWidth(); }
bool TVariable::IsTemporal() const { return MVarImpl->ReadExtendedVarInfo().IsTemporal(); }

const TStatisticsOptions& TVariable::GetStatisticsOptions() const {
    return MVarImpl->ReadExtendedVarInfo().GetStatisticsOptions();
}

// The writable options go through GetExtendedVarInfo, whereas every const reader in this file uses
// ReadExtendedVarInfo.
TStatisticsOptions& TVariable::GetStatisticsOptions() { return MVarImpl->GetExtendedVarInfo().GetStatisticsOptions(); }

int TVariable::GetIndex() const { return MVarImpl->GetIndex(); }
// The dataset is reached through the handle of the owning dataset implementation.
TDataset& TVariable::GetDataset() const { return MVarImpl->GetOwner().GetHandle(); }

} // namespace Dravono
