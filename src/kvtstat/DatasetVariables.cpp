// The variables of a dataset: adding them in bulk, the handles and their
// kinds, name changes, and the variables' share of saving.
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/variables/VarGroups.h"
#include "kvtstat/variables/VarGroupsImpl.h"

#include "foundation/LateRelease.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/Codes.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/variables/DateVariableImpl.h"
#include "kvtstat/variables/DynamicStringVariableImpl.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/ExtendedDatasetInfo.h"
#include "kvtstat/variables/ExtendedVarInfo.h"
#include "kvtstat/variables/StatisticsOptions.h"
#include "kvtstat/variables/VarList.h"
#include "kvtstat/variables/FixedStringVariableImpl.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/NumericVariableImpl.h"
#include "kvtstat/variables/Variable.h"
#include "kvtstat/variables/VariableImpl.h"

#include <map>
#include <utility>

namespace KVTstat {

// Manages a dataset's variables: adding them, creating their handles, renaming and weighting them,
// and their part in saving. AddVariables checks a list of new variable descriptions and builds
// their definition records before anything is written. It then reserves address-table blocks
// inside an update, and only then appends the records and rewrites the header. Each variable has a
// slot in MVariables. The slot holds either a lazily made handle, with a common part and a part
// for its kind, or, after SettleVariable, packed blocks waiting for the next save; GetVariable
// refuses a slot in that second state. Saving calls FlushVariables, ReserveVariableBlocks and
// WriteVariableBlocks over the slots, and settled slots are reset after writing so that their next
// handle reads from the file.
TDatasetImpl::TVariableSlot::TVariableSlot() = default;
TDatasetImpl::TVariableSlot::TVariableSlot(TVariableSlot&&) noexcept = default;
TDatasetImpl::TVariableSlot& TDatasetImpl::TVariableSlot::operator=(TVariableSlot&&) noexcept = default;
TDatasetImpl::TVariableSlot::~TVariableSlot() = default;

// Clears Common and Typed together with the handle, because code here tests Handle before using
// them. Kind, Settled and NewOptions are left to the caller.
void TDatasetImpl::TVariableSlot::DropHandle() {
    Handle.reset();
    Common = nullptr;
    Typed = nullptr;
}

// ---------------------------------------------------------------- adding variables

std::int64_t TDatasetImpl::CaseDataSize(const TDataBuffer& record, std::int64_t capacity) const {
    // Gives the bytes that capacity cases take. UINT4 packs two values a byte, rounding up: a
    // capacity of 5 needs 3 bytes. A fixed string takes FixedStringBytes(record) per case, and
    // every other type takes its type width.
    const int type = record.Read_uint8(Format::RecDataType);
    switch (type) {
    case UINT4: return (capacity + 1) / 2;
    case FIXED_STRING: return capacity * FixedStringBytes(record);
    default: return capacity * GetDataTypeWidth(type);
    }
}

namespace {

// New variables show no means and standard deviations, and no minimum and
// maximum unless they are dates.
void SetNewVariableOptions(TVariableImpl& variable) {
    TStatisticsOptions& options = variable.GetStatisticsOptions();
    options.SetMean(false);
    options.SetMeanWeighted(false);
    options.SetStdDev(false);
    options.SetStdDevWeighted(false);
    if (variable.GetType() != TVariable::DATE) {
        options.SetMin(false);
        options.SetMax(false);
    }
}

} // namespace

// Returns false only when the blocks cannot be reserved. Other failures go through InvalidOp or
// OutOfDiskSpace. An empty list returns true even before the writability check. With initialise
// set, the new variables' existing cases are given values.
bool TDatasetImpl::AddVariables(const TNewVarInfoList& list, bool initialise) {
    TRACK("TDatasetImpl::AddVariables");
    if (list.empty())
        return true;
    CheckWritable();
    // The name index is made current before any name is checked against the dataset.
    if (!MNameIndexBuilt)
        BuildNameIndex();

    // Everything is checked, and every record made, before the file changes.
    Memory::TReleasedLater<std::set<std::string>> taken;
    // Names are stored upper-cased in taken, so "Age" and "AGE" in one list count as a duplicate.
    // The set is also used later to keep made-up names unique.
    for (const TNewVarInfo& info : list) {
        Shell::CheckStop();
        // An empty name is not checked here; the second pass makes one up.
        if (info.Name.empty())
            continue;
        CheckVarName(info.Name);
        if (HasVariable(info.Name))
            InvalidOp("Already contains a variable named '" + info.Name + "'");
        if (!taken->insert(UpperCase(info.Name)).second)
            InvalidOp("The new variables contain the name '" + info.Name + "' more than once.");
    }
    const int oldCount = VariableCount();
    std::vector<std::unique_ptr<TDataBuffer>> records;
    std::vector<std::int64_t> caseDataSizes;
    records.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Shell::CheckStop();
        const TNewVarInfo& info = list[i];
        // The bounds check relies on the kinds being numbered in order from IntegerNumeric to
        // Date.
        if (info.Kind < TNewVarInfo::IntegerNumeric || info.Kind > TNewVarInfo::Date)
            InvalidOp("Kind(" + std::to_string(info.Kind) + ") of a new variable out of bounds.");
        if (info.Kind == TNewVarInfo::FixedString && (info.FixedStringLength < 1 || info.FixedStringLength > 255))
            InvalidOp("FixedStringLength(" + std::to_string(info.FixedStringLength) + ") out of bounds.");
        // A FixedStringBytes of 0 means no byte count was given. Otherwise it must lie between the
        // length and four times the length, so a length of 10 allows 10 to 40 bytes.
        if (info.Kind == TNewVarInfo::FixedString && info.FixedStringBytes != 0 &&
            (info.FixedStringBytes < info.FixedStringLength || info.FixedStringBytes > 4 * info.FixedStringLength))
            InvalidOp("FixedStringBytes(" + std::to_string(info.FixedStringBytes) + ") out of bounds.");
        int base = 0;
        // ChooseDataType returns the data type code and sets base through its second argument.
        const int type = ChooseDataType(info, base);
        // A made-up name is unique among the dataset's variables and the whole list.
        std::string name = info.Name;
        // The loop runs only for an empty name. Numbering starts at the variable's own position:
        // with 3 old variables, the first list entry tries "V4", then "V5" if V4 is taken, and so
        // on.
        for (std::int64_t n = std::int64_t(oldCount) + std::int64_t(i) + 1; name.empty(); ++n) {
            std::string candidate = "V" + std::to_string(n);
            if (!HasVariable(candidate) && taken->insert(UpperCase(candidate)).second)
                name = candidate;
        }
        auto record = std::make_unique<TDataBuffer>(MVarRecordSize);
        record->Write_uint8(Format::RecDataType, type);
        record->Write_int32(Format::RecBase, base);
        record->Write_uint8(Format::RecMeasure, NOMINAL);
        record->WriteString(Format::RecName, Format::RecNameLength, name);
        // Record, start position and width start unset.
        record->Write_uint32(Format::RecRecord, IntNotSet());
        record->Write_uint32(Format::RecStartPos, IntNotSet());
        record->Write_uint32(Format::RecWidth, IntNotSet());
        // Type codes up to FLOAT64 are numeric; their minimum, maximum and three missing values
        // start as system missing.
        if (type <= FLOAT64) {
            for (int offset : {Format::RecMin, Format::RecMax, Format::RecMissing1, Format::RecMissing2,
                               Format::RecMissing3})
                record->Write_float8(offset, SysMiss());
        } else if (type == FIXED_STRING) {
            record->Write_uint8(Format::RecFixedStringLength, info.FixedStringLength);
            // A record whose values take one byte a character keeps the field 0.
            if (info.FixedStringBytes != 0 && info.FixedStringBytes != info.FixedStringLength)
                record->Write_uint16(Format::RecFixedStringBytes, info.FixedStringBytes);
        } else if (type == DATE) {
            record->WriteDate(Format::RecMin, TDate());
            record->WriteDate(Format::RecMax, TDate());
        }
        // Case-data sizes are collected only when the dataset has room for cases. Otherwise no
        // case blocks are reserved, and each record gets case-data ID 0 below.
        if (MCaseCapacity > 0)
            caseDataSizes.push_back(CaseDataSize(*record, MCaseCapacity));
        records.push_back(std::move(record));
    }
    // The definition block holds the records of all variables, old and new. For example, 3 old and
    // 2 new variables with 100-byte records need 500 bytes.
    const std::int64_t indicesSize = (std::int64_t(oldCount) + std::int64_t(list.size())) * MVarRecordSize;

    // The state is put back after the writes below, once the new variables are in place.
    const int savedState = MState;
    int indicesID = MVariableIndicesID;
    std::vector<int> caseDataIDs;
    // Works on the local indicesID, so MVariableIndicesID changes only after the reservation
    // succeeds. It allocates a first definition block when none exists (ID below 1) and otherwise
    // resizes the present one.
    auto reserveBlocks = [&] {
        bool reserved = false;
        if (indicesID < 1) {
            indicesID = MAddressTable->AllocateBlock(0, indicesSize);
            reserved = indicesID >= 1;
        } else {
            reserved = MAddressTable->ResizeBlock(indicesID, indicesSize);
        }
        // The case-data blocks lie in front of the definition block.
        if (reserved && !caseDataSizes.empty())
            reserved = MAddressTable->AllocateBlocks(indicesID, caseDataSizes, caseDataIDs);
        return reserved;
    };
    // On failure nothing has been appended to the records, the slots or the header.
    if (!ReserveInUpdate(reserveBlocks))
        return false;
    MVariableIndicesID = indicesID;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Shell::CheckStop();
        // caseDataIDs is in the same order as caseDataSizes and records, one entry for each new
        // variable when capacity is positive.
        records[i]->Write_uint32(Format::RecCaseData, caseDataIDs.empty() ? 0 : caseDataIDs[i]);
        MVariableIndices.push_back(std::move(records[i]));
    }
    // The new slots start empty; their handles are made on first use.
    MVariables.resize(MVariableIndices.size());
    if (!SaveVariableIndices())
        OutOfDiskSpace();
    // The header is written after the definitions it points to.
    MHeader->Write_uint32(Format::HdrVariableCount, VariableCount());
    MHeader->Write_uint32(Format::HdrVariableIndices, MVariableIndicesID);
    if (!WriteHeader())
        OutOfDiskSpace();
    // The index is rebuilt so that it includes the new names.
    BuildNameIndex();
    if (MCaseCount > 0) {
        for (int k = oldCount; k < VariableCount(); ++k) {
            Shell::CheckStop();
            // Dynamic-string variables always get their cases set up; other kinds only when
            // initialise is true.
            if (initialise || GetVariableRecord(k).Read_uint8(Format::RecDataType) == DYNAMIC_STRING)
                InitVariableCases(k, 0, MCaseCount);
        }
    }
    SetState(savedState);
    NotifyModified();
    // The options of new variables are set when their handles are made (now,
    // for the handles that setting the cases made), so that adding many
    // variables makes no handle of each; they change the documentation all
    // the same.
    for (int k = oldCount; k < VariableCount(); ++k) {
        Shell::CheckStop();
        TVariableSlot& slot = MVariables[static_cast<std::size_t>(k)];
        // Handles made by InitVariableCases get the options now; every other slot gets them when
        // its handle is first made.
        if (slot.Handle)
            SetNewVariableOptions(*slot.Common);
        else
            slot.NewOptions = true;
    }
    NotifyDocumentationPending();
    return true;
}


// For each slot still flagged NewOptions, GetVariable makes the handle, which applies the options
// and clears the flag. SettleVariable then packs the handle away; in a read-only dataset it
// returns early and the handle stays.
void TDatasetImpl::SettleNewVariables() {
    for (int k = 0; k < VariableCount(); ++k) {
        Shell::CheckStop();
        if (!MVariables[static_cast<std::size_t>(k)].NewOptions)
            continue;
        GetVariable(k);
        SettleVariable(k);
    }
}

// ---------------------------------------------------------------- handles

void TDatasetImpl::CreateVariableHandle(int index) const {
    // The method is const but fills the slot, since handles are made on first lookup through const
    // accessors.
    TVariableSlot& slot = MVariables[static_cast<std::size_t>(index)];
    TDatasetImpl* self = const_cast<TDatasetImpl*>(this);
    auto common = std::make_unique<TVariableImpl>(self, index);
    // A data type code above 8 is refused here with the common part's message.
    const int kind = common->GetType();
    std::unique_ptr<TVariable> handle;
    AVariableImpl* typed = nullptr;
    // The default branch serves date variables; other codes were already refused by GetType.
    switch (kind) {
    case TVariable::NUMERIC: {
        auto part = std::make_unique<TNumericVariableImpl>(self, index);
        typed = part.get();
        // The typed pointer is taken before release so that the slot can reach the kind's part
        // without going through the handle.
        handle = std::make_unique<TNumericVariable>(common.get(), part.release());
        break;
    }
    case TVariable::FIXED_STRING: {
        auto part = std::make_unique<TFixedStringVariableImpl>(self, index);
        typed = part.get();
        handle = std::make_unique<TFixedStringVariable>(common.get(), part.release());
        break;
    }
    case TVariable::DYNAMIC_STRING: {
        auto part = std::make_unique<TDynamicStringVariableImpl>(self, index);
        typed = part.get();
        handle = std::make_unique<TDynamicStringVariable>(common.get(), part.release());
        break;
    }
    default: {
        auto part = std::make_unique<TDateVariableImpl>(self, index);
        typed = part.get();
        handle = std::make_unique<TDateVariable>(common.get(), part.release());
        break;
    }
    }
    // The slot is filled only after every part has been made, so an exception during construction
    // leaves it without a handle.
    slot.Common = common.release();
    slot.Typed = typed;
    slot.Kind = kind;
    slot.Handle = std::move(handle);
    // The new-variable options are applied once, when the first handle is made.
    if (slot.NewOptions) {
        slot.NewOptions = false;
        SetNewVariableOptions(*slot.Common);
    }
}

TVariable* TDatasetImpl::GetVariable(int index) {
    return const_cast<TVariable*>(static_cast<const TDatasetImpl*>(this)->GetVariable(index));
}

// A settled slot is refused until WriteVariableBlocks has stored its blocks. Otherwise the handle
// is made on first call and reused.
const TVariable* TDatasetImpl::GetVariable(int index) const {
    CheckVariableIndex(index);
    if (MVariables[static_cast<std::size_t>(index)].Settled)
        InvalidOp("Variable '" + GetVariableName(index) + "' cannot be used before the dataset is saved.");
    if (!MVariables[static_cast<std::size_t>(index)].Handle)
        CreateVariableHandle(index);
    return MVariables[static_cast<std::size_t>(index)].Handle.get();
}

TVariable* TDatasetImpl::GetVariable(const std::string& name) {
    return GetVariable(GetVariableIndex(name));
}

const TVariable* TDatasetImpl::GetVariable(const std::string& name) const {
    return GetVariable(GetVariableIndex(name));
}

// Acts only on read-only datasets and on slots with a handle. It releases the common part's cached
// data and, for numeric and fixed-string variables, their categories, while keeping the handle.
void TDatasetImpl::ReleaseVariableParts(int index) {
    CheckVariableIndex(index);
    TVariableSlot& slot = MVariables[static_cast<std::size_t>(index)];
    if (!MReadOnly || !slot.Handle)
        return;
    slot.Common->ReleaseParts();
    if (slot.Kind == TVariable::NUMERIC || slot.Kind == TVariable::FIXED_STRING)
        static_cast<ACategoryVariableImpl*>(slot.Typed)->ReleaseCategories();
}

// Acts only on read-only datasets. Kind -1 marks the slot as holding no handle, so the next lookup
// rebuilds it.
void TDatasetImpl::ReleaseVariable(int index) {
    CheckVariableIndex(index);
    if (!MReadOnly)
        return;
    TVariableSlot& slot = MVariables[static_cast<std::size_t>(index)];
    slot.DropHandle();
    slot.Kind = -1;
}

// Acts only on writable datasets, and only on variables that have a handle and are not dynamic
// strings. It packs the common part's blocks, releases the case block, packs categories for
// numeric and fixed-string variables, and then drops the handle.
void TDatasetImpl::SettleVariable(int index) {
    CheckVariableIndex(index);
    TVariableSlot& slot = MVariables[static_cast<std::size_t>(index)];
    if (MReadOnly || !slot.Handle || slot.Kind == TVariable::DYNAMIC_STRING)
        return;
    auto blocks = std::make_unique<std::vector<TStoredBlock>>();
    slot.Common->PackBlocks(*blocks);
    switch (slot.Kind) {
    case TVariable::NUMERIC: static_cast<TNumericVariableImpl*>(slot.Typed)->ReleaseCaseBlock(); break;
    case TVariable::FIXED_STRING: static_cast<TFixedStringVariableImpl*>(slot.Typed)->ReleaseCaseBlock(); break;
    default: static_cast<TDateVariableImpl*>(slot.Typed)->ReleaseCaseBlock(); break;
    }
    if (slot.Kind == TVariable::NUMERIC || slot.Kind == TVariable::FIXED_STRING)
        static_cast<ACategoryVariableImpl*>(slot.Typed)->PackCategories(*blocks);
    slot.DropHandle();
    // Nothing changed: the next handle reads the variable from the file as it is.
    if (blocks->empty())
        slot.Kind = -1;
    else
        slot.Settled = std::move(blocks);
}

// A settled slot answers from its stored Kind, because GetVariable would refuse it. Any other slot
// has its handle made in order to ask it.
int TDatasetImpl::GetVariableType(int index) const {
    CheckVariableIndex(index);
    const TVariableSlot& slot = MVariables[static_cast<std::size_t>(index)];
    if (slot.Settled)
        return slot.Kind;
    return GetVariable(index)->GetType();
}

int TDatasetImpl::GetVariableType(const std::string& name) const {
    return GetVariableType(GetVariableIndex(name));
}

bool TDatasetImpl::IsNumericVariable(int index) const {
    return GetVariableType(index) == TVariable::NUMERIC;
}

bool TDatasetImpl::IsNumericVariable(const std::string& name) const {
    return GetVariableType(name) == TVariable::NUMERIC;
}

TNumericVariable* TDatasetImpl::GetNumericVariable(int index) const {
    // Only the cast checks the kind here; the other typed getters ask GetVariableType first.
    auto* variable = dynamic_cast<TNumericVariable*>(const_cast<TVariable*>(GetVariable(index)));
    if (!variable)
        InvalidOp("Tried to call GetNumericVariable on a non-numeric variable. Index=" + std::to_string(index) + ".");
    return variable;
}

TFixedStringVariable* TDatasetImpl::GetFixedStringVariable(int index) const {
    // A settled slot of the right kind passes this check, and GetVariable then refuses it.
    if (GetVariableType(index) != TVariable::FIXED_STRING)
        InvalidOp("Trying to call GetFixedStringVariable on a non-FixedString variable. Index=" +
                  std::to_string(index) + ".");
    auto* variable = dynamic_cast<TFixedStringVariable*>(const_cast<TVariable*>(GetVariable(index)));
    DRV_ASSERT(variable != nullptr);
    return variable;
}

TDynamicStringVariable* TDatasetImpl::GetDynamicStringVariable(int index) const {
    if (GetVariableType(index) != TVariable::DYNAMIC_STRING)
        InvalidOp("Trying to call GetDynamicStringVariable on a non-String variable. Index=" + std::to_string(index) +
                  ".");
    auto* variable = dynamic_cast<TDynamicStringVariable*>(const_cast<TVariable*>(GetVariable(index)));
    DRV_ASSERT(variable != nullptr);
    return variable;
}

TDateVariable* TDatasetImpl::GetDateVariable(int index) const {
    if (GetVariableType(index) != TVariable::DATE)
        InvalidOp("Trying to call GetDateVariable on a non-Date variable. Index=" + std::to_string(index) + ".");
    auto* variable = dynamic_cast<TDateVariable*>(const_cast<TVariable*>(GetVariable(index)));
    DRV_ASSERT(variable != nullptr);
    return variable;
}

// ---------------------------------------------------------------- names and weights

void TDatasetImpl::CheckWeightVariables(const std::set<std::string>& names) const {
    // A variable that is weighted itself cannot serve as a weight.
    for (const std::string& name : names) {
        if (!GetVariable(name)->GetCommonImpl().GetWeighting().empty())
            InvalidOp("Variable '" + name + "' cannot be used as a weight variable because it has weights.");
    }
}

void TDatasetImpl::SetWeighting(const std::set<std::string>& names) {
    CheckWritable();
    TExtendedDatasetInfo& info = GetExtendedDatasetInfo();
    const std::set<std::string> old = info.GetWeights();
    // Setting the same names again changes nothing, use counts included.
    if (names == old)
        return;
    // Checks come first, then the use counts move, and the new names are stored only after both
    // have succeeded.
    CheckWeightVariables(names);
    MoveWeightUseCounts(old, names);
    info.SetWeights(names);
}

void TDatasetImpl::MoveWeightUseCounts(const std::set<std::string>& oldNames, const std::set<std::string>& newNames) {
    // Every name is checked before any use count changes, so that a refused
    // set leaves the counts as they were.
    TVarList::CheckVars(*MOwner, newNames);
    // The old names' counts are lowered before the new ones are raised, so a name in both sets
    // ends where it started.
    LowerWeightUseCounts(oldNames);
    for (const std::string& name : newNames)
        GetVariable(name)->GetCommonImpl().GetExtendedVarInfo().IncUsedAsWeightCount();
}

void TDatasetImpl::LowerWeightUseCounts(const std::set<std::string>& names) {
    // Names that differ only in case lower the same variable's count twice.
    std::map<TExtendedVarInfo*, int> lowered;
    for (const std::string& name : names)
        ++lowered[&GetVariable(name)->GetCommonImpl().GetExtendedVarInfo()];
    // All counts are checked before any is lowered. A variable with count 1 named as "x" and "X"
    // needs 2, so the whole set is refused and no count changes.
    for (const auto& [weight, times] : lowered)
        if (weight->GetUsedAsWeightCount() < times)
            TExtendedVarInfo::InvalidOp("UsedAsWeightCount<0.");
    for (const auto& [weight, times] : lowered)
        for (int k = 0; k < times; ++k)
            weight->DecUsedAsWeightCount();
}

std::set<std::string> TDatasetImpl::GetWeighting() {
    return GetExtendedDatasetInfo().GetWeights();
}

// True when a real variable of that name has a positive use count. Otherwise the dataset weighting
// is searched for exactly this spelling.
bool TDatasetImpl::IsUsedAsWeight(const std::string& name) {
    if (HasVariable(name) && !IsVirtualVariable(name) &&
        GetVariable(name)->GetCommonImpl().GetExtendedVarInfo().GetUsedAsWeightCount() > 0)
        return true;
    return GetWeighting().count(name) > 0;
}

void TDatasetImpl::SetDefaultMapVariable(const std::string& name) {
    CheckWritable();
    GetExtendedDatasetInfo().SetDefaultMapVariable(name);
}

void TDatasetImpl::PrepareRename() {
    // Reading a stored weighting checks its names against the dataset, which
    // must still know the old name then.
    GetExtendedDatasetInfo();
    // The groups rename their entries too; a groups block that cannot be read
    // refuses the rename before anything has changed.
    GetVarGroups();
    // Each variable's handle is made, and its extended info read while the old name still exists,
    // for variables that may have such info.
    for (int i = 0; i < VariableCount(); ++i) {
        TVariableImpl& variable = GetVariable(i)->GetCommonImpl();
        if (variable.MayHaveExtendedVarInfo())
            variable.GetExtendedVarInfo();
    }
}

void TDatasetImpl::RenameVariable(const std::string& oldName, const std::string& newName) {
    // The records hold the new name already; the index is rebuilt from them on
    // the next lookup, so that names stored twice in a foreign file cannot
    // send the index to the wrong variable.
    MNameIndexBuilt = false;
    // Every group definition follows, in place; a name that the definition
    // holds already under the new spelling merges into it.
    TVarGroupsImpl& groups = GetVarGroups().GetImpl();
    const std::string key = UpperCase(oldName);
    for (int d = 0; d < groups.VarGroupDefCount(); ++d) {
        TVarGroupDef& def = *groups.GetVarGroupDef(d);
        int index = 0;
        // When SetVariable merges the entry and VarCount drops, the index stays, so the entry now
        // at that position is examined next.
        while (index < def.VarCount()) {
            if (UpperCase(def.GetVariable(index)) != key) {
                ++index;
                continue;
            }
            int count = def.VarCount();
            def.SetVariable(index, newName);
            if (def.VarCount() == count)
                ++index;
        }
    }
}

// Only variables with a handle and extended info already read are updated. PrepareRename makes
// every handle and reads the info that may exist, so calling it first lets this loop reach them.
void TDatasetImpl::RenameWeightReferences(const std::string& oldName, const std::string& newName) {
    GetExtendedDatasetInfo().RenameWeightVariable(oldName, newName);
    GetExtendedDatasetInfo().RenameDefaultMapVariable(oldName, newName);
    for (TVariableSlot& slot : MVariables)
        if (slot.Handle && slot.Common->HasExtendedVarInfo())
            slot.Common->GetExtendedVarInfo().RenameWeightVariable(oldName, newName);
}

// ---------------------------------------------------------------- saving

bool TDatasetImpl::FlushVariables(bool saving) {
    // Returns false only when a dynamic-string variable cannot release its case block outside a
    // save. While saving, that release is skipped, because WriteVariableBlocks saves and releases
    // those blocks itself.
    bool pending = false;
    for (TVariableSlot& slot : MVariables) {
        Shell::CheckStop();
        if (!slot.Handle)
            continue;
        switch (slot.Kind) {
        case TVariable::NUMERIC: static_cast<TNumericVariableImpl*>(slot.Typed)->ReleaseCaseBlock(); break;
        case TVariable::FIXED_STRING: static_cast<TFixedStringVariableImpl*>(slot.Typed)->ReleaseCaseBlock(); break;
        case TVariable::DATE: static_cast<TDateVariableImpl*>(slot.Typed)->ReleaseCaseBlock(); break;
        case TVariable::DYNAMIC_STRING:
            if (!saving && !static_cast<TDynamicStringVariableImpl*>(slot.Typed)->ReleaseCaseBlock())
                return false;
            pending = pending || static_cast<TDynamicStringVariableImpl*>(slot.Typed)->HasPendingValues();
            break;
        // Kind -1 never reaches this switch, because slots with that kind have no handle.
        default: InvalidOp("Unknown variable class.");
        }
    }
    // Texts that the save writes itself are still pending until it has: a
    // save that fails must not leave a state that says they are in the file.
    if (pending)
        return true;
    // Documentation changes stay pending as DocumentationModified; otherwise the state becomes
    // Modified or Clean according to MModified. The state is not touched during an update.
    int target = (MState == DocumentationModified || MState == ValuesAndDocumentationModified)
                     ? DocumentationModified
                     : (MModified ? Modified : Clean);
    if (target != MState && MState != Updating)
        SetState(target);
    return true;
}

// Runs before WriteVariableBlocks. Settled slots reserve each stored block and hand it its packed
// data. Slots with a handle prepare common blocks, plus categories for numeric and fixed-string
// variables or string blocks for dynamic strings. Date variables need nothing more.
bool TDatasetImpl::ReserveVariableBlocks() {
    for (TVariableSlot& slot : MVariables) {
        Shell::CheckStop();
        if (slot.Settled) {
            for (TStoredBlock& block : *slot.Settled)
                if (!block.Reserve(*MAddressTable, std::move(block.Packed)))
                    return false;
            continue;
        }
        if (!slot.Handle)
            continue;
        if (!slot.Common->PrepareBlocks())
            return false;
        switch (slot.Kind) {
        case TVariable::NUMERIC:
        case TVariable::FIXED_STRING:
            if (!static_cast<ACategoryVariableImpl*>(slot.Typed)->PrepareCategories())
                return false;
            break;
        case TVariable::DYNAMIC_STRING:
            if (!static_cast<TDynamicStringVariableImpl*>(slot.Typed)->PrepareBlocks())
                return false;
            break;
        case TVariable::DATE: break;
        default: InvalidOp("Unknown variable class.");
        }
    }
    return true;
}

// Writes what ReserveVariableBlocks reserved, in the same slot order, and stops at the first
// failure, returning false.
bool TDatasetImpl::WriteVariableBlocks() {
    for (std::size_t index = 0; index < MVariables.size(); ++index) {
        Shell::CheckStop();
        TVariableSlot& slot = MVariables[index];
        if (slot.Settled) {
            for (TStoredBlock& block : *slot.Settled)
                if (!WriteVariableBlock(static_cast<int>(index), block))
                    return false;
            // Stored: the next handle reads the variable from the file.
            slot.Settled.reset();
            slot.Kind = -1;
            continue;
        }
        if (!slot.Handle)
            continue;
        if (!slot.Common->SaveBlocks())
            return false;
        switch (slot.Kind) {
        case TVariable::NUMERIC:
        case TVariable::FIXED_STRING:
            if (!static_cast<ACategoryVariableImpl*>(slot.Typed)->SaveCategories())
                return false;
            break;
        case TVariable::DYNAMIC_STRING: {
            auto* part = static_cast<TDynamicStringVariableImpl*>(slot.Typed);
            // The case block is released only after the string blocks are saved.
            if (!part->SaveBlocks() || !part->ReleaseCaseBlock())
                return false;
            break;
        }
        // Date variables write their case block back and keep the handle.
        case TVariable::DATE: static_cast<TDateVariableImpl*>(slot.Typed)->FlushCaseBlock(); break;
        default: InvalidOp("Unknown variable class.");
        }
    }
    return true;
}

} // namespace KVTstat
