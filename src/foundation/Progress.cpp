/*
 * Keeps the stack of progress levels for TProgress. MLevels holds one entry more than the open
 * levels; that last entry is the pending level, which SetSubProgress gives a share and
 * BeginProgress turns into a real level by appending a fresh pending entry. Step counts MCountdown
 * down and calls DoStep only when it runs out; DoStep turns units into a percent, and SetProgress
 * carries each percent up through every parent's share. Misuse throws EProgressError through
 * InvalidOp.
 */
#include "foundation/Progress.h"

#include "foundation/StopRequest.h"

#include "foundation/Shell.h"

#include <cmath>

namespace Progress {
namespace {

// x rounded half up.
double RoundHalfUp(double x) {
    // For example, 2.5 gives 3 and 2.4 gives 2.
    double lower = std::floor(x);
    return x - lower >= 0.5 ? std::ceil(x) : lower;
}

} // namespace

// The single entry is the pending one, with no level open.
TProgress::TProgress() : MLevels(1) {}

TProgress::~TProgress() {
    try {
        // Closing the levels still open lets listeners see OnLevelEnded for each.
        EndAll();
    } catch (...) {
        // A listener failed while the levels were closed; the object goes anyway.
    }
}

void TProgress::InvalidOp(const std::string& Message) const {
    throw EProgressError(EXCEPTION_INFO("TProgress::InvalidOp", Message));
}

void TProgress::CheckInProgress() const {
    if (!InProgress())
        InvalidOp("Method can only be called while in progress");
}

void TProgress::CheckLevel(std::uint32_t Level) const {
    if (Level < 1 || Level > GetLevel())
        InvalidOp("'Level' is out of bounds");
}

std::uint8_t TProgress::TotalRemainingProgress() const {
    CheckInProgress();
    const TLevelInfo& level = V(GetLevel());
    return static_cast<std::uint8_t>(level.PartOfTotal - level.Percent);
}

std::uint32_t TProgress::BeginProgress(std::uint32_t Total, std::uint8_t PartOfTotal) {
    if (PartOfTotal > 100)
        InvalidOp("'PartOfTotal' out of bounds");
    std::uint32_t L = GetLevel();
    if (L > 0) {
        // Without a reserved share the new level takes all of the parent's remaining share; the
        // parent's countdown is kept for EndLevel to restore.
        if (!V(L + 1).ShareSet)
            SetSubProgress(V(L).RemainingShare);
        V(L).SavedCountdown = MCountdown;
    }
    TLevelInfo& next = V(L + 1);
    next.Base = L > 0 ? V(L).Percent : 100;
    next.Total = Total;
    next.PartOfTotal = PartOfTotal;
    // What the level's own steps do not cover is left for sub-levels; PartOfTotal 60 leaves 40.
    next.RemainingShare = static_cast<std::uint8_t>(100 - PartOfTotal);
    MLevels.emplace_back();
    ++L;
    UpdateInterval();
    OnLevelStarted.Fire(this, L);
    return L;
}

void TProgress::SetSubProgress(std::uint8_t Share) {
    CheckInProgress();
    // The one-unit level moves the parent's percent by that unused share before a new one is
    // reserved.
    if (V(GetLevel() + 1).ShareSet) {
        // A prepared share that no level took: a one-unit level consumes it.
        BeginProgress(1, 100);
        EndProgress();
    }
    std::uint32_t L = GetLevel();
    if (V(L).RemainingShare < Share)
        InvalidOp("Not enough remaining progress when calling SetSubProgress");
    V(L + 1).Share = Share;
    V(L).RemainingShare = static_cast<std::uint8_t>(V(L).RemainingShare - Share);
    V(L + 1).ShareSet = true;
}

void TProgress::DoStep(std::uint32_t Units) {
    // A reported step is where long work yields to a request to stop.
    Shell::CheckStop();
    CheckInProgress();
    if (TotalRemainingProgress() == 0)
        return;
    TLevelInfo& level = V(GetLevel());
    // The units absorbed since the last recomputation, plus these.
    std::uint64_t done = std::uint64_t(level.Done) + Units + level.Interval - MCountdown;
    level.Done = done > level.Total ? level.Total : static_cast<std::uint32_t>(done);
    std::uint8_t percent = 0;
    if (level.Total != 0)
        percent = static_cast<std::uint8_t>(std::trunc(double(level.Done) * 100 / double(level.Total)));
    SetProgress(percent, GetLevel());
    UpdateInterval();
}

void TProgress::UpdateInterval() {
    CheckInProgress();
    TLevelInfo& level = V(GetLevel());
    std::uint8_t remaining = TotalRemainingProgress();
    std::uint32_t interval = 0;
    if (remaining != 0) {
        DRV_ASSERT(TotalRemainingProgress()!=0);
        // Units left per percent still to reach: (1000 - 12) / 99 gives 9.98, so 10. The interval
        // is at least 1 so that Step keeps reaching DoStep.
        interval = static_cast<std::uint32_t>(RoundHalfUp(double(level.Total - level.Done) / remaining));
        if (interval == 0)
            interval = 1;
    }
    level.Interval = interval;
    // Kept so the countdown can be restored when a sub-level ends.
    level.SavedCountdown = interval;
    MCountdown = interval;
}

void TProgress::SetProgress(std::uint8_t Progress, std::uint32_t Level) {
    Shell::CheckStop();
    CheckInProgress();
    CheckLevel(Level);
    if (Progress > 100)
        InvalidOp("'Progress' out of bounds");
    TLevelInfo& level = V(Level);
    if (level.Percent == Progress)
        return;
    level.Percent = Progress;
    OnProgressChanged.Fire(this, Level);
    if (Level > 1) {
        // The child's percent is mapped into its share of the parent. Base 20, Share 30 and child
        // 50% give a parent of 35. Base 70, Share 30 and child 99% round to 100, which is held at
        // 99 until the child completes.
        double q = RoundHalfUp(level.Percent * level.Share * 0.01);
        auto parent = static_cast<std::uint8_t>(level.Base + static_cast<std::uint32_t>(q));
        if (parent == 100 && level.Percent < 100)
            parent = 99;
        SetProgress(parent, Level - 1);
    }
}

std::uint8_t TProgress::GetPercent(std::uint32_t Level) const {
    CheckInProgress();
    CheckLevel(Level);
    return V(Level).Percent;
}

void TProgress::EndProgress() { EndLevel(GetLevel()); }

void TProgress::EndLevel(std::uint32_t Level) {
    CheckInProgress();
    CheckLevel(Level);
    if (Level > 1)
        SetProgress(static_cast<std::uint8_t>(V(Level).Base + V(Level).Share), Level - 1);
    // Levels are closed innermost first, each firing OnLevelEnded with its number; CheckLevel
    // keeps Level at least 1, so n never wraps.
    for (std::uint32_t n = GetLevel(); n >= Level; --n) {
        MLevels.pop_back();
        OnLevelEnded.Fire(this, n);
    }
    // The new last entry becomes a cleared pending entry, dropping any share reserved inside the
    // closed levels.
    MLevels.back() = TLevelInfo();
    if (Level == 1 && !MTitleEventDone) {
        MTitleEventDone = true;
        OnTitleChanged.Fire(this);
    }
    if (InProgress())
        MCountdown = V(GetLevel()).SavedCountdown;
}

void TProgress::EndAll() {
    if (InProgress())
        EndLevel(1);
}

} // namespace Progress
