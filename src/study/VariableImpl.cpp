/*
 * Reads a variable's shared fields once, at construction, from its record in the owning dataset's
 * variable index.
 */
#include "study/VariableImpl.h"

#include "foundation/DataBuffer.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "study/DatasetImpl.h"

namespace DravonoImpl {

TVariableImpl::TVariableImpl(TDatasetImpl* Owner, int ID) : MOwner(Owner), MID(ID) {
    TRACK_MSG("TVariableImpl::TVariableImpl", std::to_string(ID));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TVariableImpl::TVariableImpl");
    const FileUtils::TDataBuffer& record = Owner->GetVarIndexBuffer(Owner->GetVarIndex(ID));
    // Byte 4 of the record holds the kind; the name starts at byte 63 and is 32 UTF-16 units wide.
    MType = static_cast<Dravono::TVariable::TType>(record.Read_uint8(4));
    MName.AssignWide(record.ReadWCStr(63, 32));
}

TVariableImpl::~TVariableImpl() = default;

} // namespace DravonoImpl
