#include "study/Dataset.h"

#include "study/DatasetImpl.h"

namespace Dravono {

TDataset::TDataset(DravonoImpl::TDatasetImpl* Impl) : MImpl(Impl) { MImpl->SetHandle(this); }
TDataset::~TDataset() { delete MImpl; }

int TDataset::GetID() const { return MImpl->GetID(); }
int TDataset::GetIndex() const { return MImpl->GetIndex(); }
int TDataset::VarCount() const { return MImpl->VarCount(); }
int TDataset::CaseCount() const { return MImpl->CaseCount(); }
bool TDataset::ContainsVar(int ID) const { return MImpl->ContainsVar(ID); }
TVariable& TDataset::GetVar(int ID) { return MImpl->GetVar(ID); }
const TVariable& TDataset::GetVar(int ID) const { return MImpl->GetVar(ID); }
TVariable& TDataset::GetVarAtIndex(int Index) { return MImpl->GetVarAtIndex(Index); }
const TVariable& TDataset::GetVarAtIndex(int Index) const { return MImpl->GetVarAtIndex(Index); }
const XML::TElement* TDataset::GetFileDescriptionElement() const { return MImpl->GetFileDescriptionElement(); }
const XML::TElement* TDataset::GetExtendedInfoElement() const { return MImpl->GetExtendedInfoElement(); }
TFileDescription& TDataset::GetFileDescription() const { return MImpl->GetFileDescription(); }
std::set<int> TDataset::GetWeighting() const { return MImpl->GetWeighting(); }
int TDataset::GetDefaultMapVar() const { return MImpl->GetDefaultMapVar(); }
std::vector<int> TDataset::GetRelations() const { return MImpl->GetRelations(); }
std::set<int> TDataset::GetBaseKeys() const { return MImpl->GetBaseKeys(); }
std::set<int> TDataset::GetExternalKeys() const { return MImpl->GetExternalKeys(); }

} // namespace Dravono
