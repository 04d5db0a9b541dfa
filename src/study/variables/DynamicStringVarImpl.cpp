/*
 * Reads a dynamic-string variable's texts. The case-data block holds one 4-byte block ID per case.
 * A window of up to WINDOW_SIZE entries is read at once, and every text those IDs point to is
 * loaded into MWindowTexts before any case is returned. GetData(Index) remakes the window from
 * Index whenever Index falls outside it, and the range and whole-column reads go through it one
 * case at a time. Initialize runs in the constructor, so the block size is checked before any
 * read.
 */
#include "study/variables/DynamicStringVarImpl.h"

#include "foundation/BlockManager.h"
#include "foundation/DataBuffer.h"
#include "foundation/File.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/Unicode.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/StudyImpl.h"
#include "study/variables/VariableBlocks.h"

#include <algorithm>

namespace DravonoImpl {

TDynamicStringVarImpl::TDynamicStringVarImpl(TDatasetImpl* Owner, int ID) : MOwner(Owner), MID(ID) {
    TRACK_MSG("TDynamicStringVarImpl::TDynamicStringVarImpl", std::to_string(ID));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TDynamicStringVarImpl::TDynamicStringVarImpl");
    Initialize();
}

// Only a stored variable has a window to give up, and DropBuffer stops on a virtual one.
TDynamicStringVarImpl::~TDynamicStringVarImpl() {
    if (!MIsVirtual)
        DropBuffer();
}

int TDynamicStringVarImpl::GetIndex() const {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDynamicStringVarImpl::GetIndex");
    return MOwner->GetVarIndex(MID);
}

bool TDynamicStringVarImpl::IsReadOnly() const { return MOwner->IsReadOnly(); }

int TDynamicStringVarImpl::GetCaseDataBlockID() const { return CaseDataBlockID(*MOwner, GetIndex()); }

void TDynamicStringVarImpl::Initialize() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDynamicStringVarImpl::Initialize");
    // Each case takes MEntryWidth bytes, so 1000 cases need 4000 bytes; the 64-bit product keeps a
    // large case count from overflowing int.
    MEntryWidth = 4;
    // Every entry must lie inside the case-data block, so that no read can
    // reach the bytes of the next block.
    CheckCaseDataBlock(*MOwner, MID, GetCaseDataBlockID(), std::int64_t(MOwner->CaseCount()) * MEntryWidth);
}

bool TDynamicStringVarImpl::DropBuffer() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDynamicStringVarImpl::DropBuffer");
    // Nothing in a read-only study changes a text, so a window never needs
    // writing back.
    MWindow.reset();
    MWindowModified = false;
    return true;
}

void TDynamicStringVarImpl::CreateBuffer(int First) {
    TRACK_MSG("TDynamicStringVarImpl::CreateBuffer", std::to_string(First));
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDynamicStringVarImpl::CreateBuffer");
    if (!DropBuffer())
        Dravono::OutOfDiskSpace();
    // The window stops at the last case: with 10000 cases and First 8000, count is 2000, not 6144.
    int count = std::min(WINDOW_SIZE, MOwner->CaseCount() - First);
    MWindow = ReadCaseWindow(*MOwner, GetCaseDataBlockID(), std::int64_t(First) * MEntryWidth, count * MEntryWidth);
    MWindowFirst = First;
    MWindowCount = count;
    try {
        // The window fields are set before the texts are loaded, because LoadStrings sizes its
        // vectors and loops by MWindowCount.
        LoadStrings();
    } catch (...) {
        // A window whose texts could not all be read is not kept.
        MWindow.reset();
        throw;
    }
}

void TDynamicStringVarImpl::LoadStrings() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDynamicStringVarImpl::LoadStrings");
    MWindowTexts.resize(static_cast<std::size_t>(MWindowCount));
    MChanged.resize(static_cast<std::size_t>(MWindowCount));
    TStudyImpl& study = MOwner->GetStudy();
    for (int i = 0; i < MWindowCount; ++i) {
        // The entry is read unsigned and taken as signed, so an entry with the top bit set becomes
        // negative and, like 0, means the empty text.
        std::int32_t id = static_cast<std::int32_t>(MWindow->Read_uint32(i * MEntryWidth));
        if (id <= 0) {
            MWindowTexts[i] = TUnicode();
        } else {
            FileUtils::TBlockInfo info = study.GetBlockInfo(id);
            // A text that is not UTF-8 leaves the model with U+FFFD in place of its stray bytes.
            MWindowTexts[i] = Unicode::ValidUTF8(study.GetFile().ReadString(info.GetPosition(), info.GetSize()));
        }
        MChanged[i] = false;
    }
}

TUnicode TDynamicStringVarImpl::GetData(int Index) {
    INVARIANT(Index>=0&&Index<MOwner->CaseCount(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TDynamicStringVarImpl::GetData");
    if (MIsVirtual)
        return MEvaluator->Evaluate(MOwner->GetHandle(), Index);
    // A miss remakes the window starting at Index, so reading backwards one case at a time remakes
    // a window on each step.
    if (!MWindow || Index < MWindowFirst || Index >= MWindowFirst + MWindowCount)
        CreateBuffer(Index);
    // The slot is Index - MWindowFirst: Index 7000 in a window starting at 6144 gives slot 856.
    return MWindowTexts[static_cast<std::size_t>(Index - MWindowFirst)];
}

void TDynamicStringVarImpl::GetData(int From, int To, std::vector<TUnicode>& Values) {
    INVARIANT(From>=0&&From<MOwner->CaseCount(), "From(" + std::to_string(From) + ") out of bounds.",
              "TDynamicStringVarImpl::GetData");
    INVARIANT(To>=0&&To<MOwner->CaseCount(), "To(" + std::to_string(To) + ") out of bounds.",
              "TDynamicStringVarImpl::GetData");
    // Both bounds are checked before ReadCasesOneByOne runs, so a bad range fails before any case
    // is read.
    ReadCasesOneByOne(From, To, Values, [this](int Index) { return GetData(Index); });
}

void TDynamicStringVarImpl::GetData(std::vector<TUnicode>& Values) {
    // The whole column is read through the range overload, with CaseCount as the number of cases.
    ReadAllCases(MOwner->CaseCount(), Values, [this](int From, int To, auto& Range) { GetData(From, To, Range); });
}

} // namespace DravonoImpl
