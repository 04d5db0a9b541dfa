/*
 * Stores a date variable: its minimum and maximum live in the variable record, and its case values
 * are 4 bytes each at DataBlockPosition() + index * 4. GetValue and SetValue go through one
 * TDataBuffer window that starts at the requested case. Loading another window first releases the
 * current one, which flushes any change. SetValue marks the window modified and tells the dataset
 * about pending data only on the first change. FlushCaseBlock writes the window back at the offset
 * of its first case.
 */
#include "kvtstat/variables/DateVariableImpl.h"

#include "foundation/File.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"

#include <algorithm>

namespace KVTstat {

namespace {

constexpr int DateWidth = 4;

} // namespace

TDateVariableImpl::TDateVariableImpl(TDatasetImpl* dataset, int index) : AVariableImpl(dataset, index) {
    MMin = Record().ReadDate(Format::RecMin);
    MMax = Record().ReadDate(Format::RecMax);
    // An empty bound constrains nothing, so the order is checked only when both dates are set.
    if (!MMin.IsEmpty() && !MMax.IsEmpty() && MMin > MMax)
        InvalidOp("Min<Max.");
}

TDateVariableImpl::~TDateVariableImpl() {
    try {
        ReleaseCaseBlock();
    } catch (...) {
        // The dataset's save reports what could not be written.
    }
}

void TDateVariableImpl::SetMin(const TDate& date) {
    // An unchanged date returns before the writability check, so setting the same bound on a
    // read-only dataset raises nothing.
    if (date == MMin)
        return;
    CheckWritable();
    if (!date.IsEmpty() && !MMax.IsEmpty() && date > MMax)
        InvalidOp("Min<Max.");
    // The member is updated only after the record has been written and saved.
    Record().WriteDate(Format::RecMin, date);
    SaveRecord();
    MMin = date;
    GetDataset()->NotifyModified();
}

void TDateVariableImpl::SetMax(const TDate& date) {
    if (date == MMax)
        return;
    CheckWritable();
    if (!date.IsEmpty() && !MMin.IsEmpty() && date < MMin)
        InvalidOp("Min<Max.");
    Record().WriteDate(Format::RecMax, date);
    SaveRecord();
    MMax = date;
    GetDataset()->NotifyModified();
}

void TDateVariableImpl::LoadCaseBlock(int index) {
    ReleaseCaseBlock();
    // The window runs forward from index and is clipped at the last case: with 1000 cases and
    // index 990, it holds 10 cases when CaseBlockSize is at least 10.
    const int count = std::min(GetDataset()->CaseCount() - index, CaseBlockSize);
    MCaseBlock = std::make_unique<TDataBuffer>(GetDataset()->GetFile(),
                                               DataBlockPosition() + std::int64_t(index) * DateWidth,
                                               std::int64_t(count) * DateWidth);
    MBlockFirst = index;
    MBlockCount = count;
}

void TDateVariableImpl::FlushCaseBlock() {
    if (!MCaseBlock || !MBlockModified)
        return;
    CheckWritable();
    // The window goes back to the byte offset of its first case; a failed write raises out of disk
    // space, and the window stays modified.
    if (!MCaseBlock->WriteToFile(GetDataset()->GetFile(),
                                 DataBlockPosition() + std::int64_t(MBlockFirst) * DateWidth))
        OutOfDiskSpace();
    MBlockModified = false;
}

void TDateVariableImpl::ReleaseCaseBlock() {
    FlushCaseBlock();
    MCaseBlock.reset();
    MBlockModified = false;
}

TDate TDateVariableImpl::GetValue(int index) {
    CheckCaseIndex(index);
    // A case outside the window loads a new window, which first writes back the old one if it was
    // modified.
    if (!MCaseBlock || index < MBlockFirst || index >= MBlockFirst + MBlockCount)
        LoadCaseBlock(index);
    return MCaseBlock->ReadDate(std::int64_t(index - MBlockFirst) * DateWidth);
}

void TDateVariableImpl::SetValue(int index, const TDate& date) {
    CheckWritable();
    CheckCaseIndex(index);
    if (!MCaseBlock || index < MBlockFirst || index >= MBlockFirst + MBlockCount)
        LoadCaseBlock(index);
    MCaseBlock->WriteDate(std::int64_t(index - MBlockFirst) * DateWidth, date);
    // The dataset is told only once per window, not once per value.
    if (!MBlockModified) {
        MBlockModified = true;
        GetDataset()->NotifyDataPending();
    }
}

} // namespace KVTstat
