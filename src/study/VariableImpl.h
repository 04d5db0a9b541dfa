#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "study/Variable.h"

namespace DravonoImpl {

class TDatasetImpl;

// The part of a variable that all kinds share, read from the variable's record.
class TVariableImpl : public TCopyProtected {
public:
    TVariableImpl(TDatasetImpl* Owner, int ID);
    ~TVariableImpl() override;

    int GetID() const { return MID; }
    Dravono::TVariable::TType GetType() const { return MType; }
    const TUnicode& GetName() const { return MName; }
    TDatasetImpl& GetOwner() const { return *MOwner; }

private:
    TDatasetImpl* MOwner;
    int MID;
    Dravono::TVariable::TType MType;
    TUnicode MName;
};

} // namespace DravonoImpl
