/*
 * Ties one variable to its dataset: its fixed definition lives in a per-variable record, and its
 * label, documentation and extended info live in separate blocks found by ID through the address
 * table. The definition is read from the record at construction. Each part is loaded from its
 * block on first use, and loading clears that block's Modified flag. Changes to a part set the
 * flag and tell the dataset that documentation is pending. Saving visits the changed parts in a
 * fixed order of label, extended info, then documentation: PrepareBlocks reserves space,
 * PackBlocks collects packed copies, and SaveBlocks writes the blocks. Record-field setters write
 * the record, save it, and notify the dataset.
 */
#include "kvtstat/variables/VariableImpl.h"

#include "foundation/File.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/ExtendedVarInfo.h"
#include "kvtstat/Module.h"
#include "kvtstat/StoredXml.h"
#include "kvtstat/variables/VariableDocumentation.h"
#include "kvtstat/variables/VariableDocumentationImpl.h"
#include "kvtstat/variables/Variable.h"

#include <utility>

namespace KVTstat {

// ---------------------------------------------------------------- AVariableImpl

AVariableImpl::AVariableImpl(TDatasetImpl* dataset, int index) : MDataset(dataset), MIndex(index) {
    // Only null and -1 are refused here; other index values pass.
    if (!dataset)
        InvalidOp("Owner==NULL.");
    if (index == -1)
        InvalidOp("Index==-1.");
}

AVariableImpl::~AVariableImpl() = default;

// No range check; Record and SaveRecord use the new index from then on.
int AVariableImpl::SetIndex(int index) {
    MIndex = index;
    return MIndex;
}

void AVariableImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EVariableError, "AVariableImpl::InvalidOp", message);
}

void AVariableImpl::CheckWritable() const {
    if (MDataset->IsReadOnly())
        InvalidOp("Cannot modify a read-only dataset.");
}

// Valid cases are 0 to CaseCount-1; with 10 cases, 10 and -1 both raise.
void AVariableImpl::CheckCaseIndex(int index) const {
    if (index < 0 || index >= MDataset->CaseCount())
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
}

TDataBuffer& AVariableImpl::Record() const {
    return MDataset->GetVariableRecord(MIndex);
}

void AVariableImpl::SaveRecord() const {
    MDataset->SaveVariableIndex(MIndex);
}

std::int64_t AVariableImpl::BlockPosition(int id) const {
    return MDataset->GetAddressTable().GetBlockPosition(id);
}

std::int64_t AVariableImpl::DataBlockPosition() const {
    // The record stores the ID of the case-data block, and the address table turns that ID into a
    // file position.
    return BlockPosition(Record().Read_int32(Format::RecCaseData));
}

bool AVariableImpl::ReserveBlock(TVariableBlock& block, std::string content) const {
    return block.Reserve(MDataset->GetAddressTable(), std::move(content));
}

bool AVariableImpl::WriteBlock(TVariableBlock& block) const {
    return MDataset->WriteVariableBlock(MIndex, block);
}

// A copy of the block with its Packed content replaced; the variable's own block is left
// unchanged.
TVariableBlock AVariableImpl::PackedCopy(const TVariableBlock& block, std::string content) {
    TVariableBlock copy(block);
    copy.Packed = std::move(content);
    return copy;
}

// ---------------------------------------------------------------- TVariableImpl

TVariableImpl::TVariableImpl(TDatasetImpl* dataset, int index) : AVariableImpl(dataset, index) {
    LoadDefinition();
}

TVariableImpl::~TVariableImpl() = default;

void TVariableImpl::LoadDefinition() {
    const TDataBuffer& record = Record();
    MName = record.ReadString(Format::RecName, Format::RecNameLength);
    MDataType = record.Read_uint8(Format::RecDataType);
    MRecord = record.Read_int32(Format::RecRecord);
    MStartPos = record.Read_int32(Format::RecStartPos);
    MWidth = record.Read_int32(Format::RecWidth);
    MFormatCode = record.Read_uint8(Format::RecFormatCode);
    MLabelBlock.ID = record.Read_int32(Format::RecLabel);
    // Block IDs below 1 mean that nothing is stored, and the loaders then create empty parts.
    MDocumentationBlock.ID = record.Read_int32(Format::RecDocumentation);
    MExtendedVarInfoBlock.ID = record.Read_int32(Format::RecExtendedVarInfo);
}

// Parts are dropped only on read-only datasets, where they cannot hold unsaved changes; they
// reload lazily from their blocks.
void TVariableImpl::ReleaseParts() {
    if (!GetDataset()->IsReadOnly())
        return;
    MLabel.reset();
    MDocumentation.reset();
    MExtendedVarInfo.reset();
}

// Reached from TVariableDocumentationImpl::Changed once the documentation has been read.
void TVariableImpl::DocumentationChanged() {
    MDocumentationBlock.Modified = true;
    GetDataset()->NotifyDocumentationPending();
}

void TVariableImpl::ExtendedVarInfoChanged() {
    MExtendedVarInfoBlock.Modified = true;
    GetDataset()->NotifyDocumentationPending();
}

// An equal name returns before the writability check. A change of case only skips the name rules
// and the uniqueness test; for example, renaming "age" to "AGE" passes even though HasVariable
// would find it.
void TVariableImpl::SetName(const std::string& name) {
    if (name == MName)
        return;
    CheckWritable();
    if (UpperCase(name) != UpperCase(MName)) {
        CheckVarName(name);
        if (GetDataset()->HasVariable(name))
            InvalidOp("Variable name must be unique. Name='" + name + "'.");
    }
    GetDataset()->PrepareRename();
    // The record is written and saved before the weight references and the dataset's name map
    // change.
    Record().WriteString(Format::RecName, Format::RecNameLength, name);
    SaveRecord();
    // The old name is kept because MName is replaced before RenameVariable needs it.
    std::string old = MName;
    GetDataset()->RenameWeightReferences(old, name);
    MName = name;
    GetDataset()->RenameVariable(old, name);
    GetDataset()->NotifyModified();
}

// A missing block gives an empty label, and a loaded label starts unmodified.
void TVariableImpl::LoadLabel() const {
    if (MLabelBlock.ID < 1)
        MLabel = std::make_unique<std::string>();
    else
        MLabel = std::make_unique<std::string>(GetDataset()->GetFile().ReadString(
            BlockPosition(MLabelBlock.ID), GetDataset()->GetAddressTable().GetBlockSize(MLabelBlock.ID)));
    MLabelBlock.Modified = false;
}

std::string TVariableImpl::GetLabel() const {
    if (!MLabel)
        LoadLabel();
    return *MLabel;
}

// Only a loaded label is compared. When no label is loaded, an equal label still needs a writable
// dataset and still marks the block modified.
void TVariableImpl::SetLabel(const std::string& label) {
    if (MLabel && !StringsDiffer(*MLabel, label))
        return;
    CheckWritable();
    if (!MLabel)
        LoadLabel();
    *MLabel = label;
    MLabelBlock.Modified = true;
    GetDataset()->NotifyDocumentationPending();
}

// Created once and then cached. Each pointer is released only after its new owner was constructed,
// so a raise frees it. Modified is cleared because the freshly loaded documentation matches its
// block.
TVariableDocumentation& TVariableImpl::GetDocumentation() const {
    if (!MDocumentation) {
        auto* self = const_cast<TVariableImpl*>(this);
        std::unique_ptr<TVariableDocumentationImpl> impl;
        if (MDocumentationBlock.ID <= 0) {
            impl = std::make_unique<TVariableDocumentationImpl>(self);
        } else {
            auto element = GetDataset()->ReadDocumentationBlock(MDocumentationBlock.ID);
            impl = std::make_unique<TVariableDocumentationImpl>(self, element.get());
            (void)element.release();
        }
        MDocumentation = std::make_unique<TVariableDocumentation>(impl.get());
        (void)impl.release();
        MDocumentationBlock.Modified = false;
    }
    return *MDocumentation;
}

void TVariableImpl::SetDocumentation(const TVariableDocumentation& documentation) {
    CheckWritable();
    // Goes through operator= into Assign, which notifies this variable through the documentation.
    GetDocumentation() = documentation;
}

std::set<std::string> TVariableImpl::GetWeighting() const {
    return GetExtendedVarInfo().GetWeights();
}

void TVariableImpl::SetWeighting(const std::set<std::string>& names) {
    // Only a loaded weighting is compared, so that an equal set changes
    // nothing even on a read-only dataset without reading the block.
    if (MExtendedVarInfo && MExtendedVarInfo->GetWeights() == names)
        return;
    // All rules are checked before the use counts move, so a refused set changes no counts.
    CheckWritable();
    CheckWeighting(names);
    TExtendedVarInfo& info = GetExtendedVarInfo();
    GetDataset()->MoveWeightUseCounts(info.GetWeights(), names);
    info.SetWeights(names);
}

// Weighting is one level deep. A variable used as a weight cannot have weights; a variable cannot
// weight itself, compared without case; and a non-virtual weight must have no weights itself.
void TVariableImpl::CheckWeighting(const std::set<std::string>& names) const {
    TDatasetImpl& dataset = *GetDataset();
    if (dataset.IsUsedAsWeight(MName))
        InvalidOp("Variable '" + MName + "' can not have weights because it is a weight variable.");
    for (const std::string& name : names) {
        if (UpperCase(name) == UpperCase(MName))
            InvalidOp("Variable '" + name + "' cannot be used as a weight for itself.");
        if (dataset.IsVirtualVariable(name))
            continue;
        // The dataset refuses a name that no variable has.
        if (!dataset.GetVariable(name)->GetCommonImpl().GetWeighting().empty())
            InvalidOp("Variable '" + name + "' cannot be used as a weight variable because it has weights.");
    }
}

// Follows the same load pattern as GetDocumentation: an empty part when there is no block,
// otherwise one built from the block's element.
void TVariableImpl::LoadExtendedVarInfo() const {
    auto* self = const_cast<TVariableImpl*>(this);
    TDataset* dataset = GetDataset()->GetOwner();
    if (MExtendedVarInfoBlock.ID <= 0) {
        MExtendedVarInfo = std::make_unique<TExtendedVarInfo>(dataset, self);
    } else {
        auto element = GetDataset()->ReadDocumentationBlock(MExtendedVarInfoBlock.ID);
        MExtendedVarInfo = std::make_unique<TExtendedVarInfo>(dataset, self, element.get());
        element.release();
    }
    MExtendedVarInfoBlock.Modified = false;
}

TExtendedVarInfo& TVariableImpl::GetExtendedVarInfo() const {
    if (!MExtendedVarInfo)
        LoadExtendedVarInfo();
    return *MExtendedVarInfo;
}

// Setters check writability before loading, while getters load on any dataset.
void TVariableImpl::SetValueColWidth(int width) {
    CheckWritable();
    GetExtendedVarInfo().SetValueColWidth(width);
}

void TVariableImpl::SetLabelColWidth(int width) {
    CheckWritable();
    GetExtendedVarInfo().SetLabelColWidth(width);
}

int TVariableImpl::GetValueColWidth() const {
    return GetExtendedVarInfo().GetValueColWidth();
}

int TVariableImpl::GetLabelColWidth() const {
    return GetExtendedVarInfo().GetLabelColWidth();
}

void TVariableImpl::SetTimeDimension(bool value) {
    CheckWritable();
    GetExtendedVarInfo().SetIsTimeDimension(value);
}

void TVariableImpl::SetGeographical(bool value) {
    CheckWritable();
    GetExtendedVarInfo().SetIsGeographical(value);
}

TStatisticsOptions& TVariableImpl::GetStatisticsOptions() {
    return GetExtendedVarInfo().GetStatisticsOptions();
}

// Every type code from NODATA to FLOAT64 is numeric; any code outside that range and not in the
// switch raises.
int TVariableImpl::GetType() const {
    if (MDataType >= NODATA && MDataType <= FLOAT64)
        return TVariable::NUMERIC;
    switch (MDataType) {
    case FIXED_STRING: return TVariable::FIXED_STRING;
    case DYNAMIC_STRING: return TVariable::DYNAMIC_STRING;
    case DATE: return TVariable::DATE;
    default: InvalidOp("Invalid variable type (" + std::to_string(MDataType) + ").");
    }
}

int TVariableImpl::GetMeasure() const {
    return CodeToMeasure(Record().Read_uint8(Format::RecMeasure));
}

// An equal value returns without the writability check. Otherwise the record is written and saved
// before the member changes.
void TVariableImpl::SetRecordField(int offset, int value, int& member) {
    if (value == member)
        return;
    CheckWritable();
    Record().Write_uint32(offset, value);
    SaveRecord();
    member = value;
    GetDataset()->NotifyModified();
}

// Record and start position must be positive; width is not checked.
void TVariableImpl::SetRecord(int record) {
    if (record <= 0)
        InvalidOp("Record(" + std::to_string(record) + ") out of bounds.");
    SetRecordField(Format::RecRecord, record, MRecord);
}

void TVariableImpl::SetStartPos(int position) {
    if (position <= 0)
        InvalidOp("Position(" + std::to_string(position) + ") out of bounds.");
    SetRecordField(Format::RecStartPos, position, MStartPos);
}

void TVariableImpl::SetWidth(int width) {
    SetRecordField(Format::RecWidth, width, MWidth);
}

// Kept separate because the format code is a single byte in the record.
void TVariableImpl::SetFormatCode(int code) {
    if (code == MFormatCode)
        return;
    CheckWritable();
    Record().Write_uint8(Format::RecFormatCode, code);
    SaveRecord();
    MFormatCode = code;
    GetDataset()->NotifyModified();
}

// Visits changed pieces in the order label, extended info, documentation, and stops at the first
// piece that returns false. A null element is packed as an empty string.
template <class TPiece>
bool TVariableImpl::ForEachChangedPiece(TPiece piece) {
    if (MLabel && MLabelBlock.Modified && !piece(MLabelBlock, *MLabel))
        return false;
    if (MExtendedVarInfo && MExtendedVarInfoBlock.Modified) {
        const XML::TElement* element = MExtendedVarInfo->GetElement();
        std::string packed = element ? PackDocumentation(*element) : std::string();
        // The extended info element is released once packed, while the documentation keeps its
        // built element until its next change.
        MExtendedVarInfo->ReleaseElement();
        if (!piece(MExtendedVarInfoBlock, std::move(packed)))
            return false;
    }
    if (MDocumentation && MDocumentationBlock.Modified) {
        const XML::TElement* element = MDocumentation->GetImpl().GetElement();
        if (!piece(MDocumentationBlock, element ? PackDocumentation(*element) : std::string()))
            return false;
    }
    return true;
}

// Reserves address-table space for each changed piece, and fails at the first refusal.
bool TVariableImpl::PrepareBlocks() {
    return ForEachChangedPiece(
        [this](TVariableBlock& block, std::string content) { return ReserveBlock(block, std::move(content)); });
}

// The callback always returns true, so every changed piece is copied.
void TVariableImpl::PackBlocks(std::vector<TVariableBlock>& blocks) {
    ForEachChangedPiece([&blocks](TVariableBlock& block, std::string content) {
        blocks.push_back(PackedCopy(block, std::move(content)));
        return true;
    });
}

// Writes the same blocks in the same order as PrepareBlocks; the Modified flags are not cleared
// here.
bool TVariableImpl::SaveBlocks() {
    if (MLabel && MLabelBlock.Modified && !WriteBlock(MLabelBlock))
        return false;
    if (MExtendedVarInfo && MExtendedVarInfoBlock.Modified && !WriteBlock(MExtendedVarInfoBlock))
        return false;
    if (MDocumentation && MDocumentationBlock.Modified && !WriteBlock(MDocumentationBlock))
        return false;
    return true;
}

} // namespace KVTstat
