#pragma once

#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/StopRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Progress {

DECLARE_EXCEPTION(EProgressError);

class TProgress;

class ALevelChangedEvent : public Events::AEvent {
public:
    virtual void LevelChanged(TProgress* Progress, std::uint32_t Level) = 0;
};

class ATitleChangedEvent : public Events::AEvent {
public:
    virtual void TitleChanged(TProgress* Progress) = 0;
};

class TLevelChangedEventMultiHandler : public Events::TEventMultiHandler<ALevelChangedEvent> {
public:
    void Fire(TProgress* Progress, std::uint32_t Level) const {
        ForEachEnabled([&](ALevelChangedEvent* event) { event->LevelChanged(Progress, Level); });
    }
};

class TTitleChangedEventMultiHandler : public Events::TEventMultiHandler<ATitleChangedEvent> {
public:
    void Fire(TProgress* Progress) const {
        ForEachEnabled([&](ATitleChangedEvent* event) { event->TitleChanged(Progress); });
    }
};

// Nested progress of a long operation: a stack of levels with a percent each.
// A level counts its own units against a total and hands shares of its range
// to sub-levels, whose progress is mapped into that share.
class TProgress {
public:
    TProgress();
    virtual ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    TLevelChangedEventMultiHandler OnLevelStarted;
    TLevelChangedEventMultiHandler OnLevelEnded;
    TLevelChangedEventMultiHandler OnProgressChanged;
    TTitleChangedEventMultiHandler OnTitleChanged;

    // Opens a level of Total units whose own steps reach PartOfTotal percent;
    // returns its level number.
    std::uint32_t BeginProgress(std::uint32_t Total, std::uint8_t PartOfTotal = 100);
    // Reserves Share percent of the current level for the next level opened.
    void SetSubProgress(std::uint8_t Share);
    // Advances the current level by Units. The fast path is a look at the stop
    // request (a percent of a wide step may take seconds), one comparison and
    // one subtraction; the percent is recomputed about once per percent.
    void Step(std::uint32_t Units) {
        Shell::CheckStop();
        if (Units < MCountdown)
            MCountdown -= Units;
        else
            DoStep(Units);
    }
    void SetProgress(std::uint8_t Progress, std::uint32_t Level);
    void EndProgress();
    // Closes the level and every level inside it.
    void EndLevel(std::uint32_t Level);
    void EndAll();

    std::uint32_t GetLevel() const { return static_cast<std::uint32_t>(MLevels.size() - 1); }
    bool InProgress() const { return MLevels.size() > 1; }
    // The percent of an open level, as a listener reads it.
    std::uint8_t GetPercent(std::uint32_t Level) const;
    // PartOfTotal minus Percent of the current level, modulo 256.
    std::uint8_t TotalRemainingProgress() const;

protected:
    [[noreturn]] virtual void InvalidOp(const std::string& Message) const;

private:
    struct TLevelInfo {
        std::uint8_t Share = 0;
        std::uint8_t PartOfTotal = 0;
        std::uint8_t RemainingShare = 0;
        bool ShareSet = false;
        std::uint32_t Total = 0;
        std::uint32_t Done = 0;
        std::uint32_t Interval = 0;
        std::uint32_t SavedCountdown = 0;
        std::uint8_t Base = 0;
        std::uint8_t Percent = 0;
    };

    // Level n (1 = outermost); n = GetLevel() + 1 is the pending entry.
    TLevelInfo& V(std::uint32_t n) { return MLevels[n - 1]; }
    const TLevelInfo& V(std::uint32_t n) const { return MLevels[n - 1]; }

    void DoStep(std::uint32_t Units);
    void UpdateInterval();
    void CheckInProgress() const;
    void CheckLevel(std::uint32_t Level) const;

    std::vector<TLevelInfo> MLevels;
    // Units Step may still absorb before the current level is recomputed.
    std::uint32_t MCountdown = 0;
    [[maybe_unused]] std::string MText = "Please wait...";
    [[maybe_unused]] std::string MTitle = "Working";
    bool MTitleEventDone = true;
};

} // namespace Progress
