/*
 * TDataset is a handle that forwards its calls to the TDatasetImpl it owns and deletes, and the
 * implementation learns its handle at construction. UseVarAtIndex lends either a variable the
 * implementation already holds or a new one that the returned TVarInUse owns. A variable used
 * through TVarInUse::As as the wrong kind ends in InvariantTest.
 */
#include "study/Dataset.h"

#include "foundation/Shell.h"
#include "study/DatasetImpl.h"
#include "study/variables/Variable.h"

#include <string>

namespace Dravono {

// Impl must not be null; SetHandle lets the implementation reach this handle.
TDataset::TDataset(DravonoImpl::TDatasetImpl* Impl) : MImpl(Impl) { MImpl->SetHandle(this); }
TDataset::~TDataset() { delete MImpl; }

int TDataset::GetID() const { return MImpl->GetID(); }
int TDataset::GetIndex() const { return MImpl->GetIndex(); }
int TDataset::VarCount() const { return MImpl->VarCount(); }
void TDataset::CheckVarNames() const { MImpl->CheckNames(true); }
int TDataset::CaseCount() const { return MImpl->CaseCount(); }
bool TDataset::ContainsVar(int ID) const { return MImpl->ContainsVar(ID); }
TVariable& TDataset::GetVar(int ID) { return MImpl->GetVar(ID); }
const TVariable& TDataset::GetVar(int ID) const { return MImpl->GetVar(ID); }
TVariable& TDataset::GetVarAtIndex(int Index) { return MImpl->GetVarAtIndex(Index); }
const TVariable& TDataset::GetVarAtIndex(int Index) const { return MImpl->GetVarAtIndex(Index); }

TVarInUse TDataset::UseVarAtIndex(int Index) const {
    // A variable already held is lent without ownership; otherwise the newly made one is owned by
    // the TVarInUse and deleted with it.
    if (const TVariable* held = MImpl->HeldVarAtIndex(Index))
        return TVarInUse(held, nullptr);
    return TVarInUse(nullptr, MImpl->MakeVarAtIndex(Index));
}

// The ID is turned into a position first so that both calls share one path.
TVarInUse TDataset::UseVar(int ID) const { return UseVarAtIndex(MImpl->GetVarIndex(ID)); }

TVarInUse::TVarInUse(const TVariable* Held, std::unique_ptr<TVariable> Made)
    : MMade(std::move(Made)), MVar(Held ? Held : MMade.get()) {}
// Moving the unique_ptr keeps its object's address, so the copied MVar still points to the right
// variable.
TVarInUse::TVarInUse(TVarInUse&&) noexcept = default;
TVarInUse::~TVarInUse() = default;

void TVarInUse::WrongKind() const {
    // As dereferences the result right after this call, so it relies on this never returning.
    InvariantTest("Converted!=NULL",
                  "Tried to use the variable ID=" + std::to_string(MVar->GetID()) + " as another kind of variable.",
                  "TVarInUse::As", __FILE__, __LINE__);
}
const XML::TElement* TDataset::GetFileDescriptionElement() const { return MImpl->GetFileDescriptionElement(); }
const XML::TElement* TDataset::GetExtendedInfoElement() const { return MImpl->GetExtendedInfoElement(); }
TFileDescription& TDataset::GetFileDescription() const { return MImpl->GetFileDescription(); }
std::set<int> TDataset::GetWeighting() const { return MImpl->GetWeighting(); }
int TDataset::GetDefaultMapVar() const { return MImpl->GetDefaultMapVar(); }
std::vector<int> TDataset::GetRelations() const { return MImpl->GetRelations(); }
std::set<int> TDataset::GetBaseKeys() const { return MImpl->GetBaseKeys(); }
std::set<int> TDataset::GetExternalKeys() const { return MImpl->GetExternalKeys(); }

} // namespace Dravono
