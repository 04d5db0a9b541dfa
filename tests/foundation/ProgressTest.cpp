/*
 * Tests TProgress, a stack of levels. BeginProgress opens a level and returns its number, and
 * EndProgress, EndLevel and EndAll close levels. Each level has its own units and a share of its
 * parent set by PartOfTotal or reserved with SetSubProgress. Listeners get started, ended and
 * changed events per level, and TListened wires one recorder to each. The stop tests check that a
 * pending request makes Step and SetProgress throw TStopRequest, that TStopChecksHeld defers the
 * request on its own thread only, and that a hook runs at every check.
 */
#include "foundation/Progress.h"
#include "foundation/StopRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Progress::TProgress;

// Records every event of a progress object as "<kind><level>=<percent>".
class TRecorder : public Progress::ALevelChangedEvent {
public:
    explicit TRecorder(std::string kind) : MKind(std::move(kind)) {}
    // Only the "changed" recorder reads the percent, since it is the one listening to
    // OnProgressChanged.
    void LevelChanged(TProgress* progress, std::uint32_t level) override {
        Log.push_back(MKind + std::to_string(level));
        if (MKind == "changed")
            Percents.push_back(progress->GetPercent(level));
    }
    std::vector<std::string> Log;
    std::vector<int> Percents;

private:
    std::string MKind;
};

struct TListened {
    // Progress is declared after the recorders, so it is destroyed first, and any events sent as
    // it ends open levels still reach live recorders.
    TListened() {
        Progress.OnLevelStarted.AddEvent(&Started);
        Progress.OnLevelEnded.AddEvent(&Ended);
        Progress.OnProgressChanged.AddEvent(&Changed);
    }
    TRecorder Started{"started"}, Ended{"ended"}, Changed{"changed"};
    TProgress Progress;
};

// Returns the message of an EProgressError, which must have been raised from InvalidOp, or an
// empty string if f throws nothing. Other exceptions pass through.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Progress::EProgressError& e) {
        EXPECT_EQ(e.GetExceptionInfo().GetFunction(), "TProgress::InvalidOp");
        return e.what();
    }
    return "";
}

TEST(Progress, NewObjectIsIdle) {
    TProgress p;
    EXPECT_EQ(p.GetLevel(), 0u);
    EXPECT_FALSE(p.InProgress());
}

// One unit is half a percent of 200, so every second step reports the next percent, each exactly
// once.
TEST(Progress, OneStepPerUnitRisesByOnePercent) {
    TListened l;
    EXPECT_EQ(l.Progress.BeginProgress(200), 1u);
    for (int i = 0; i < 200; ++i)
        l.Progress.Step(1);
    std::vector<int> expected;
    for (int i = 1; i <= 100; ++i)
        expected.push_back(i);
    EXPECT_EQ(l.Changed.Percents, expected);
    EXPECT_EQ(l.Started.Log, std::vector<std::string>{"started1"});
}

TEST(Progress, AReportedStepEndsTheWorkOnceAStopIsRequested) {
    TListened l;
    l.Progress.BeginProgress(200);
    l.Progress.Step(1);
    Shell::RequestStop();
    EXPECT_THROW(l.Progress.Step(1), Shell::TStopRequest);
    EXPECT_THROW(l.Progress.SetProgress(50, 1), Shell::TStopRequest);
    Shell::ClearStopRequest();
    // Two units of 200 make the first 1 percent. The throwing calls reported nothing, not even the
    // 50 that was asked for.
    l.Progress.Step(1);
    EXPECT_EQ(l.Changed.Percents, (std::vector<int>{1}));
}

// What a destructor runs holds the checks off on its own thread only; the
// request stays and is answered by the first check after.
TEST(Progress, StopChecksHeldOffOnOneThreadLeaveTheRequestForLater) {
    TListened l;
    l.Progress.BeginProgress(200);
    Shell::RequestStop();
    {
        // The nested hold ends first, and the outer hold must still keep checks off on this
        // thread.
        Shell::TStopChecksHeld held;
        { Shell::TStopChecksHeld nested; }
        EXPECT_NO_THROW(Shell::CheckStop());
        // Step(100) runs under the hold and raises level 1 to 50, which is the only percent
        // recorded. The first step after the hold ends throws.
        EXPECT_NO_THROW(l.Progress.Step(100));
        bool otherThreadStopped = false;
        std::thread([&] {
            try {
                Shell::CheckStop();
            } catch (const Shell::TStopRequest&) {
                otherThreadStopped = true;
            }
        }).join();
        EXPECT_TRUE(otherThreadStopped);
    }
    EXPECT_THROW(l.Progress.Step(1), Shell::TStopRequest);
    Shell::ClearStopRequest();
    EXPECT_EQ(l.Changed.Percents, (std::vector<int>{50}));
}

// A test's hook runs at every check, before the request is looked at: a
// request it makes ends the work at that very check; removed, it runs no more.
TEST(StopCheckHook, ARequestItMakesIsAnsweredByThatVeryCheck) {
    int checks = 0;
    // The hook counts the checks and makes the request on the second one, which that same check
    // then answers.
    Shell::SetStopCheckHook([&] {
        if (++checks == 2)
            Shell::RequestStop();
    });
    EXPECT_NO_THROW(Shell::CheckStop());
    EXPECT_THROW(Shell::CheckStop(), Shell::TStopRequest);
    Shell::SetStopCheckHook(nullptr);
    Shell::ClearStopRequest();
    EXPECT_NO_THROW(Shell::CheckStop());
    EXPECT_EQ(checks, 2);
}

TEST(Progress, PartOfTotalCapsTheOwnSteps) {
    TListened l;
    l.Progress.BeginProgress(1000, 86);
    // Percent changes do not come at every step, so the test notes the unit at which each change
    // appears. The last change, at unit 866, reaches the share of 86, and the remaining units move
    // it no further.
    std::vector<std::pair<int, int>> changes; // (units stepped, percent)
    for (int unit = 1; unit <= 1000; ++unit) {
        std::size_t before = l.Changed.Percents.size();
        l.Progress.Step(1);
        if (l.Changed.Percents.size() != before)
            changes.emplace_back(unit, l.Changed.Percents.back());
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front(), std::make_pair(12, 1));
    EXPECT_EQ(changes.back(), std::make_pair(866, 86));
    EXPECT_EQ(l.Progress.TotalRemainingProgress(), 0);
}

TEST(Progress, EmptyTotalStaysAtZero) {
    TListened l;
    // With a total of 0, steps neither change the percent nor report anything.
    l.Progress.BeginProgress(0);
    for (int i = 0; i < 10; ++i)
        l.Progress.Step(1);
    EXPECT_EQ(l.Progress.GetPercent(1), 0);
    EXPECT_TRUE(l.Changed.Percents.empty());
}

TEST(Progress, SubLevelMovesItsShareOfTheParent) {
    TListened l;
    TProgress& p = l.Progress;
    p.BeginProgress(1000, 86);
    p.SetSubProgress(14);
    EXPECT_EQ(p.BeginProgress(100), 2u);
    p.SetProgress(50, 2);
    // Half of level 2 is half of the 14 percent share, which gives 7.
    EXPECT_EQ(p.GetPercent(1), 7);
    p.SetProgress(99, 2);
    EXPECT_EQ(p.GetPercent(1), 14); // 13.86 rounds up
    p.EndProgress();
    EXPECT_EQ(p.GetLevel(), 1u);
    EXPECT_EQ(p.GetPercent(1), 14);
    // The next own recomputation (after 12 units) uses Done / Total alone.
    for (int i = 0; i < 12; ++i)
        p.Step(1);
    EXPECT_EQ(p.GetPercent(1), 1);
    for (int i = 12; i < 1000; ++i)
        p.Step(1);
    EXPECT_EQ(p.GetPercent(1), 86);
    // Level 2 already ended at EndProgress, so EndAll adds only ended1 after ended2.
    p.EndAll();
    EXPECT_EQ(l.Ended.Log, (std::vector<std::string>{"ended2", "ended1"}));
}

TEST(Progress, SubLevelStepsMapIntoTheShare) {
    // The frequency count inside a compression run: level 2 steps n units.
    TProgress p;
    p.BeginProgress(500, 86);
    p.SetSubProgress(14);
    p.BeginProgress(500);
    for (int i = 0; i < 250; ++i)
        p.Step(1);
    EXPECT_EQ(p.GetPercent(2), 50);
    // 250 of 500 units is 50 percent of level 2, and that maps to half of the 14 percent share.
    EXPECT_EQ(p.GetPercent(1), 7);
    for (int i = 250; i < 500; ++i)
        p.Step(1);
    EXPECT_EQ(p.GetPercent(1), 14);
    p.EndProgress();
    EXPECT_EQ(p.GetPercent(1), 14);
}

TEST(Progress, ParentShowsNinetyNineWhileItsSubLevelRuns) {
    TProgress p;
    p.BeginProgress(10, 0);
    p.SetProgress(60, 1);
    p.SetSubProgress(40);
    p.BeginProgress(10);
    p.SetProgress(99, 2);
    // 60 plus 99 percent of 40 is 99.6, yet level 1 shows 99 until level 2 reaches 100.
    EXPECT_EQ(p.GetPercent(1), 99);
    p.SetProgress(100, 2);
    EXPECT_EQ(p.GetPercent(1), 100);
}

TEST(Progress, SecondShareConsumesTheFirst) {
    TListened l;
    TProgress& p = l.Progress;
    p.BeginProgress(10, 50);
    // With no level begun between the two calls, the first share's prepared level is started and
    // ended at once, as the logs show, and level 1 moves to 10.
    p.SetSubProgress(10);
    p.SetSubProgress(10);
    EXPECT_EQ(p.GetLevel(), 1u);
    EXPECT_EQ(p.GetPercent(1), 10);
    EXPECT_EQ(l.Started.Log, (std::vector<std::string>{"started1", "started2"}));
    EXPECT_EQ(l.Ended.Log, (std::vector<std::string>{"ended2"}));
    // The second share is prepared: the next level starts at 10 and may reach 20.
    p.BeginProgress(4);
    p.SetProgress(100, 2);
    EXPECT_EQ(p.GetPercent(1), 20);
}

TEST(Progress, ShareAboveTheRemainderIsRefused) {
    TProgress p;
    p.BeginProgress(10, 70);
    // 70 plus 31 would pass 100. A share of 30 fits exactly and leaves nothing, so even 1 more is
    // then refused.
    EXPECT_EQ(ErrorOf([&] { p.SetSubProgress(31); }), "Not enough remaining progress when calling SetSubProgress");
    p.SetSubProgress(30); // the remainder is still whole
    EXPECT_EQ(ErrorOf([&] { p.SetSubProgress(1); }), "Not enough remaining progress when calling SetSubProgress");
}

TEST(Progress, EndLevelClosesInnerLevelsInnermostFirst) {
    TListened l;
    TProgress& p = l.Progress;
    p.BeginProgress(10);
    p.BeginProgress(10);
    p.BeginProgress(10);
    // Ending level 1 closes all three levels, innermost first.
    p.EndLevel(1);
    EXPECT_FALSE(p.InProgress());
    EXPECT_EQ(l.Ended.Log, (std::vector<std::string>{"ended3", "ended2", "ended1"}));
    // The object is reusable.
    EXPECT_EQ(p.BeginProgress(10), 1u);
}

TEST(Progress, DestructionEndsOpenLevelsAndDetachesListeners) {
    TRecorder ended("ended");
    {
        TProgress p;
        p.OnLevelEnded.AddEvent(&ended);
        p.BeginProgress(10);
        p.BeginProgress(10);
    }
    // Destruction ends both open levels, innermost first, and tells the listener about each.
    EXPECT_EQ(ended.Log, (std::vector<std::string>{"ended2", "ended1"}));
    // No handler holds the event any more.
    TProgress other;
    other.OnLevelEnded.AddEvent(&ended);
    // Removing works on another object, which shows the destroyed one left the recorder free.
    other.OnLevelEnded.RemoveEvent(&ended);
}

TEST(Progress, BrokenCallsRaiseTheirMessages) {
    TProgress p;
    const std::string idle = "Method can only be called while in progress";
    // Each of these calls needs an open level, so on an idle object they all raise the same
    // message.
    EXPECT_EQ(ErrorOf([&] { p.SetSubProgress(1); }), idle);
    EXPECT_EQ(ErrorOf([&] { p.SetProgress(1, 1); }), idle);
    EXPECT_EQ(ErrorOf([&] { p.EndLevel(1); }), idle);
    EXPECT_EQ(ErrorOf([&] { p.EndProgress(); }), idle);
    EXPECT_EQ(ErrorOf([&] { p.Step(1); }), idle);
    p.EndAll();

    EXPECT_EQ(ErrorOf([&] { p.BeginProgress(10, 101); }), "'PartOfTotal' out of bounds");
    EXPECT_FALSE(p.InProgress());
    p.BeginProgress(10, 50);
    EXPECT_EQ(ErrorOf([&] { p.SetProgress(101, 1); }), "'Progress' out of bounds");
    EXPECT_EQ(ErrorOf([&] { p.SetProgress(1, 0); }), "'Level' is out of bounds");
    EXPECT_EQ(ErrorOf([&] { p.SetProgress(1, 2); }), "'Level' is out of bounds");
    EXPECT_EQ(ErrorOf([&] { p.EndLevel(2); }), "'Level' is out of bounds");
    // Own percent above PartOfTotal: the remainder wraps in 8 bits.
    p.SetProgress(60, 1);
    // The part of 50 minus the own 60 is -10, which is read as 256 - 10 = 246.
    EXPECT_EQ(p.TotalRemainingProgress(), 246);
}

} // namespace
