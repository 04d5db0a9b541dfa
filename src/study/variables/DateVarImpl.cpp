/*
 * Reads the dates of a date variable from the dataset's case-data block, four bytes per case,
 * through a window of cases loaded on demand. Initialize reads the minimum and maximum from the
 * variable record and checks that the block is large enough for every case. GetData serves an
 * index from the current window and replaces the window when the index falls outside it. It
 * decodes the bytes with StoredDate, which rejects out-of-range parts with EInvalidFile; virtual
 * variables skip the window and ask their evaluator.
 */
#include "study/variables/DateVarImpl.h"

#include "foundation/DataBuffer.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/variables/VariableBlocks.h"

#include <algorithm>

namespace DravonoImpl {

// Example: with a 12-byte buffer, Position 8 and Size 4 pass, while Position 9 fails because 9+4
// exceeds 12.
void CheckBlockDesc(const FileUtils::TDataBuffer& DataBuffer, int Position, int Size) {
    INVARIANT(Size>=1, "Size(" + std::to_string(Size) + ") out of bounds.", "CheckBlockDesc");
    INVARIANT(Position>=0, "Position(" + std::to_string(Position) + ") out of bounds.", "CheckBlockDesc");
    INVARIANT(Position<DataBuffer.GetSize(), "Position(" + std::to_string(Position) + ") out of bounds.",
              "CheckBlockDesc");
    INVARIANT(Position+Size<=DataBuffer.GetSize(), "Tried to go past end of data buffer.", "CheckBlockDesc");
}

namespace {

// The date of the stored day, month and year; EInvalidFile for one out of bounds.
Utils::TDate StoredDate(int day, int month, int year) {
    Utils::TDate date;
    // Decoding stops at the first part holding its marker: year 65535 gives the empty date, month
    // 255 gives a date with only a year, and day 255 gives one with year and month.
    if (year == 65535)
        return date;
    if (year < Utils::TDate::GetMinYear() || year > Utils::TDate::GetMaxYear())
        Dravono::InvalidFile("Invalid date, year out of bounds(" + std::to_string(year) + ").");
    date.SetYear(year);
    if (month == 255)
        return date;
    if (month < 1 || month > 12)
        Dravono::InvalidFile("Invalid date, month out of bounds(" + std::to_string(month) + ").");
    date.SetMonth(month);
    if (day == 255)
        return date;
    // Checks the day against the month and year, so a day past the month's length is refused.
    if (!Utils::IsLegalDate(year, month, day))
        Dravono::InvalidFile("Invalid date: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                             std::to_string(day) + ".");
    date.SetDay(day);
    return date;
}

// The 4-byte date at Position of a variable record.
Utils::TDate ReadRecordDate(const TVarRecord& Record, int Position) {
    // Layout: day byte, month byte, then the year as a 16-bit value at offset 2.
    return StoredDate(Record.Read_uint8(Position), Record.Read_uint8(Position + 1), Record.Read_uint16(Position + 2));
}

} // namespace

Utils::TDate ReadStoredDate(const FileUtils::TDataBuffer& DataBuffer, int Position) {
    // Checks that all four bytes lie inside the buffer before reading.
    CheckBlockDesc(DataBuffer, Position, 4);
    return StoredDate(DataBuffer.Read_uint8(Position), DataBuffer.Read_uint8(Position + 1),
                      DataBuffer.Read_uint16(Position + 2));
}

TDateVarImpl::TDateVarImpl(TDatasetImpl* Owner, int ID) : MOwner(Owner), MID(ID) {
    TRACK_MSG("TDateVarImpl::TDateVarImpl", std::to_string(ID));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TDateVarImpl::TDateVarImpl");
    Initialize();
}

TDateVarImpl::~TDateVarImpl() {
    // A virtual variable never loads a window, so there is nothing to drop.
    if (!MIsVirtual)
        DropBuffer();
}

int TDateVarImpl::GetIndex() const {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDateVarImpl::GetIndex");
    return MOwner->GetVarIndex(MID);
}

bool TDateVarImpl::IsReadOnly() const { return MOwner->IsReadOnly(); }

int TDateVarImpl::GetCaseDataBlockID() const { return CaseDataBlockID(*MOwner, GetIndex()); }

void TDateVarImpl::Initialize() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDateVarImpl::Initialize");
    MEntryWidth = 4;
    const TVarRecord record = MOwner->GetVarIndexRecord(GetIndex());
    // The record holds the minimum at offset 20 and the maximum at offset 28.
    MMin = ReadRecordDate(record, 20);
    MMax = ReadRecordDate(record, 28);
    // Compared only when both have a year, so an empty minimum or maximum is accepted.
    if (MMin.HasYear() && MMax.HasYear() && MMin > MMax)
        Dravono::InvalidFile("Min<Max.");
    // Every case must lie inside the case-data block, so that no read can
    // reach the bytes of the next block.
    CheckCaseDataBlock(*MOwner, MID, GetCaseDataBlockID(), std::int64_t(MOwner->CaseCount()) * MEntryWidth);
}

void TDateVarImpl::DropBuffer() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDateVarImpl::DropBuffer");
    MWindow.reset();
    MWindowModified = false;
}

void TDateVarImpl::CreateBuffer(int First) {
    TRACK_MSG("TDateVarImpl::CreateBuffer", std::to_string(First));
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TDateVarImpl::CreateBuffer");
    DropBuffer();
    // The window starts at First and holds WINDOW_SIZE cases or the remaining cases, whichever is
    // fewer; byte offsets are case numbers times the four-byte width.
    int count = std::min(WINDOW_SIZE, MOwner->CaseCount() - First);
    MWindow = ReadCaseWindow(*MOwner, GetCaseDataBlockID(), std::int64_t(First) * MEntryWidth, count * MEntryWidth);
    MWindowFirst = First;
    MWindowCount = count;
}

Utils::TDate TDateVarImpl::GetData(int Index) {
    INVARIANT(Index>=0&&Index<MOwner->CaseCount(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TDateVarImpl::GetData");
    if (MIsVirtual)
        return MEvaluator->Evaluate(MOwner->GetHandle(), Index);
    // The window is reloaded from Index whenever Index lies outside it: a window at 100 holding 50
    // cases serves 100 to 149, and 150 loads a new one from 150. Forward reads reuse the window;
    // reading backwards reloads on each step.
    if (!MWindow || Index < MWindowFirst || Index >= MWindowFirst + MWindowCount)
        CreateBuffer(Index);
    // The byte offset is relative to the window: Index 103 in a window starting at 100 reads at
    // 12.
    return ReadStoredDate(*MWindow, (Index - MWindowFirst) * MEntryWidth);
}

void TDateVarImpl::GetData(int From, int To, std::vector<Utils::TDate>& Values) {
    INVARIANT(From>=0&&From<MOwner->CaseCount(), "From(" + std::to_string(From) + ") out of bounds.",
              "TDateVarImpl::GetData");
    INVARIANT(To>=0&&To<MOwner->CaseCount(), "To(" + std::to_string(To) + ") out of bounds.",
              "TDateVarImpl::GetData");
    // Both bounds are checked above; each case is then read through the single-case GetData, so
    // the window logic applies.
    ReadCasesOneByOne(From, To, Values, [this](int Index) { return GetData(Index); });
}

void TDateVarImpl::GetData(std::vector<Utils::TDate>& Values) {
    // Reads every case of the dataset through the range overload.
    ReadAllCases(MOwner->CaseCount(), Values, [this](int From, int To, auto& Range) { GetData(From, To, Range); });
}

} // namespace DravonoImpl
