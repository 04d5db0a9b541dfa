#pragma once

#include "foundation/CopyProtected.h"

#include <memory>
#include <set>
#include <vector>

namespace XML {
class TElement;
}

namespace DravonoImpl {
class TDatasetImpl;
}

namespace Dravono {

class TFileDescription;
class TVariable;
class TNumericVar;
class TFixedStringVar;
class TDynamicStringVar;
class TDateVar;

// A variable lent for one step of a read-only walk (see TDataset::UseVarAtIndex):
// the dataset's own variable, or one made for this use alone and deleted
// with it. Keep no reference to it beyond the use.
class TVarInUse {
public:
    TVarInUse(const TVariable* Held, std::unique_ptr<TVariable> Made);
    TVarInUse(TVarInUse&&) noexcept;
    ~TVarInUse();

    const TVariable& operator*() const { return *MVar; }
    const TVariable* operator->() const { return MVar; }
    // The variable as its kind; a variable of another kind is a broken precondition.
    template <class TVar>
    const TVar& As() const {
        const TVar* converted = dynamic_cast<const TVar*>(MVar);
        if (!converted)
            WrongKind();
        return *converted;
    }

private:
    [[noreturn]] void WrongKind() const;

    std::unique_ptr<TVariable> MMade;
    const TVariable* MVar;
};

// One dataset of a study: its variables over its cases. Owned by the study.
class TDataset : public TCopyProtected {
public:
    // Takes the implementation and makes itself its handle.
    explicit TDataset(DravonoImpl::TDatasetImpl* Impl);
    ~TDataset() override;

    int GetID() const;
    int GetIndex() const;
    int VarCount() const;
    int CaseCount() const;
    // Checks the names for duplicates now, which the first lookup does
    // otherwise: for a million variables a pass of its own, which a request to
    // stop ends (Shell::TStopRequest).
    void CheckVarNames() const;
    bool ContainsVar(int ID) const;
    TVariable& GetVar(int ID);
    const TVariable& GetVar(int ID) const;
    TVariable& GetVarAtIndex(int Index);
    const TVariable& GetVarAtIndex(int Index) const;
    // For a walk that reads each variable and lets it go: the variable the
    // dataset holds, or, when it holds none yet, one made for this use and
    // not kept, so that a walk over a wide dataset holds one variable at a
    // time. The variable is read as GetVarAtIndex reads it.
    TVarInUse UseVarAtIndex(int Index) const;
    TVarInUse UseVar(int ID) const;
    // A variable of the given kind, by ID or position; a variable of another
    // kind is a broken precondition.
    TNumericVar& GetNumericVar(int ID);
    const TNumericVar& GetNumericVar(int ID) const;
    TNumericVar& GetNumericVarAtIndex(int Index);
    const TNumericVar& GetNumericVarAtIndex(int Index) const;
    TFixedStringVar& GetFixedStringVar(int ID);
    const TFixedStringVar& GetFixedStringVar(int ID) const;
    TFixedStringVar& GetFixedStringVarAtIndex(int Index);
    const TFixedStringVar& GetFixedStringVarAtIndex(int Index) const;
    TDynamicStringVar& GetDynamicStringVar(int ID);
    const TDynamicStringVar& GetDynamicStringVar(int ID) const;
    TDynamicStringVar& GetDynamicStringVarAtIndex(int Index);
    const TDynamicStringVar& GetDynamicStringVarAtIndex(int Index) const;
    TDateVar& GetDateVar(int ID);
    const TDateVar& GetDateVar(int ID) const;
    TDateVar& GetDateVarAtIndex(int Index);
    const TDateVar& GetDateVarAtIndex(int Index) const;

    // The root elements of the dataset's file description and extended
    // information blocks, read on first use and kept; null when the study
    // stores no block for them.
    const XML::TElement* GetFileDescriptionElement() const;
    const XML::TElement* GetExtendedInfoElement() const;

    // The file description, read from its block on first use.
    TFileDescription& GetFileDescription() const;
    // The extended dataset information, read from its block on first use:
    // the weight variables, the default map variable (0 for none), the IDs of
    // related datasets in stored order, and the base and external keys.
    std::set<int> GetWeighting() const;
    int GetDefaultMapVar() const;
    std::vector<int> GetRelations() const;
    std::set<int> GetBaseKeys() const;
    std::set<int> GetExternalKeys() const;

    DravonoImpl::TDatasetImpl& GetImpl() const { return *MImpl; }

private:
    DravonoImpl::TDatasetImpl* MImpl;
};

} // namespace Dravono
