/*
 * Reads fixed-string variables. Initialize takes the length, three missing values and the
 * categories block ID from the variable's index record, and checks that the case-data block holds
 * MLength bytes for every case. Cases are read through a window of up to WINDOW_SIZE cases that is
 * remade at Index whenever a read falls outside it. Each stored text is turned from Windows-1252
 * into UTF-8 as it leaves. Categories load on the first GetCategories call, and CategoriesChanged
 * also marks the dataset's documentation changed.
 */
#include "study/variables/FixedStringVarImpl.h"

#include "foundation/DataBuffer.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/Unicode.h"
#include "study/variables/Categories.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/variables/VariableBlocks.h"

#include <algorithm>

namespace DravonoImpl {

using Dravono::TMissing;

namespace {

// The study file keeps fixed-string texts in Windows-1252; they leave the
// model as UTF-8, here and nowhere else.
std::string StoredToUTF8(std::string text) {
    // A text with only bytes below 0x80 reads the same in both encodings, so it is returned
    // without conversion.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Unicode::Windows1252ToUTF8(text);
    return text;
}

} // namespace

TFixedStringVarImpl::TFixedStringVarImpl(TDatasetImpl* Owner, int ID) : MOwner(Owner), MID(ID) {
    TRACK_MSG("TFixedStringVarImpl::TFixedStringVarImpl", std::to_string(ID));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TFixedStringVarImpl::TFixedStringVarImpl");
    Initialize();
}

TFixedStringVarImpl::~TFixedStringVarImpl() {
    if (!MIsVirtual)
        DropBuffer();
}

int TFixedStringVarImpl::GetIndex() const {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TFixedStringVarImpl::GetIndex");
    return MOwner->GetVarIndex(MID);
}

bool TFixedStringVarImpl::IsReadOnly() const { return MOwner->IsReadOnly(); }

int TFixedStringVarImpl::GetCaseDataBlockID() const { return CaseDataBlockID(*MOwner, GetIndex()); }

void TFixedStringVarImpl::Initialize() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TFixedStringVarImpl::Initialize");
    const TVarRecord record = MOwner->GetVarIndexRecord(GetIndex());
    // The length is one byte, so it lies in 0 to 255; 0 is refused below.
    MLength = record.Read_uint8(14);
    if (MLength == 0)
        Dravono::InvalidFile("Fixed String Length(" + std::to_string(MLength) + ") out of bounds.");
    for (int k = 0; k < 3; ++k)
        MMissing[k].Value = StoredToUTF8(record.ReadCStr(36 + 8 * k, std::min(8, MLength)));
    for (int k = 0; k < 3; ++k) {
        unsigned code = record.Read_uint8(60 + k);
        // Only codes 0 (none) and 1 (discrete) are accepted.
        if (code > 1)
            Dravono::InvalidFile("Unsupported missing type(" + std::to_string(code) + ").");
        MMissing[k].Type = code ? TMissing::DISCRETE : TMissing::NONE;
    }
    // The ID is read unsigned and stored signed; only a positive ID counts as stored categories.
    MCategoriesID = static_cast<std::int32_t>(record.Read_uint32(131));
    // Every case must lie inside the case-data block, so that no read can
    // reach the bytes of the next block.
    CheckCaseDataBlock(*MOwner, MID, GetCaseDataBlockID(), std::int64_t(MOwner->CaseCount()) * MLength);
}

Dravono::TStringMissing TFixedStringVarImpl::GetMissing(int Index) const {
    INVARIANT(Index>=0&&Index<=2, "Index(" + std::to_string(Index) + ") out of bounds.",
              "TFixedStringVarImpl::GetMissing");
    return MMissing[Index];
}

bool TFixedStringVarImpl::IsMissing(const std::string& Text) const {
    // The empty text is always missing, whatever the definitions; a NONE definition never matches,
    // even with an equal value.
    if (Text.empty())
        return true;
    for (const Dravono::TStringMissing& missing : MMissing)
        if (missing.Type == TMissing::DISCRETE && missing.Value == Text)
            return true;
    return false;
}

Dravono::TCategories& TFixedStringVarImpl::GetCategories() {
    // Categories load on first use; LoadCategories refuses a second load, and in this file it is
    // called only from here.
    if (!MCategories)
        LoadCategories();
    return *MCategories;
}

void TFixedStringVarImpl::LoadCategories() {
    TRACK("TFixedStringVarImpl::LoadCategories");
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TFixedStringVarImpl::LoadCategories");
    INVARIANT(MCategories==NULL, "Categories are already loaded.", "TFixedStringVarImpl::LoadCategories");
    MCategories = LoadVarCategories(*MOwner, this, MCategoriesID);
    // Freshly loaded categories count as unchanged.
    MCategoriesChanged = false;
}

void TFixedStringVarImpl::CategoriesChanged() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TFixedStringVarImpl::CategoriesChanged");
    MCategoriesChanged = true;
    // Categories are part of the documentation, so the dataset is told as well.
    MOwner->DocumentationChanged();
}

void TFixedStringVarImpl::DropBuffer() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TFixedStringVarImpl::DropBuffer");
    MWindow.reset();
    MWindowModified = false;
}

void TFixedStringVarImpl::CreateBuffer(int First) {
    TRACK_MSG("TFixedStringVarImpl::CreateBuffer", std::to_string(First));
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TFixedStringVarImpl::CreateBuffer");
    DropBuffer();
    // The window stops at the last case: 10000 cases from First 9000 gives 1000, not 6144.
    int count = std::min(WINDOW_SIZE, MOwner->CaseCount() - First);
    // Offsets are in bytes: with MLength 20, First 100 starts at byte 2000; the 64-bit product
    // keeps the offset from overflowing.
    MWindow = ReadCaseWindow(*MOwner, GetCaseDataBlockID(), std::int64_t(First) * MLength, count * MLength);
    MWindowFirst = First;
    MWindowCount = count;
}

std::string TFixedStringVarImpl::GetData(int Index) {
    INVARIANT(Index>=0&&Index<MOwner->CaseCount(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TFixedStringVarImpl::GetData");
    if (MIsVirtual)
        return Unicode::ValidUTF8(MEvaluator->Evaluate(MOwner->GetHandle(), Index));
    if (!MWindow || Index < MWindowFirst || Index >= MWindowFirst + MWindowCount)
        CreateBuffer(Index);
    // Each case occupies MLength bytes; its text ends at the first byte 0 or after MLength bytes,
    // so trailing blanks stay.
    return StoredToUTF8(MWindow->ReadCStr((Index - MWindowFirst) * MLength, MLength));
}

void TFixedStringVarImpl::GetData(int From, int To, std::vector<std::string>& Values) {
    INVARIANT(From>=0&&From<MOwner->CaseCount(), "From(" + std::to_string(From) + ") out of bounds.",
              "TFixedStringVarImpl::GetData");
    INVARIANT(To>=0&&To<MOwner->CaseCount(), "To(" + std::to_string(To) + ") out of bounds.",
              "TFixedStringVarImpl::GetData");
    // Both bounds are checked before any case is read.
    ReadCasesOneByOne(From, To, Values, [this](int Index) { return GetData(Index); });
}

void TFixedStringVarImpl::GetData(std::vector<std::string>& Values) {
    // The whole column is read through the range overload over CaseCount cases.
    ReadAllCases(MOwner->CaseCount(), Values, [this](int From, int To, auto& Range) { GetData(From, To, Range); });
}

} // namespace DravonoImpl
