#pragma once

#include "foundation/CopyProtected.h"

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
    bool ContainsVar(int ID) const;
    TVariable& GetVar(int ID);
    const TVariable& GetVar(int ID) const;
    TVariable& GetVarAtIndex(int Index);
    const TVariable& GetVarAtIndex(int Index) const;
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
