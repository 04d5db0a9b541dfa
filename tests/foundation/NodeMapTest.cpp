/*
 * Tests TNodeMap, which numbers added nodes from 1 and starts again at 1 after Clear, together
 * with the int and pointer properties of TMappedNode. Properties are keyed by case-sensitive name,
 * and each name holds only one kind. The tests also check the failed-check texts for missing
 * properties and unknown ids, and that TPerformanceTracker measures milliseconds from construction
 * or from Restart.
 */
#include "foundation/NodeMap.h"
#include "foundation/PerformanceTracker.h"

#include "foundation/FailedCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(NodeMap, IdsCountFromOneUntilClear) {
    Utils::TNodeMap map;
    Utils::TMappedNode& first = map.AddNode(7);
    Utils::TMappedNode& second = map.AddNode(3);
    EXPECT_EQ(first.GetID(), 1);
    EXPECT_EQ(second.GetID(), 2);
    EXPECT_EQ(map.GetMappedNode(1).GetType(), 7);
    // References stay valid while nodes are added, and write to the stored node.
    for (int i = 0; i < 100; ++i)
        map.AddNode(0);
    // This write goes through a reference taken before 100 more nodes were added, and it must
    // reach the stored node.
    first.SetIntProperty("row", 4);
    EXPECT_EQ(map.GetMappedNode(1).GetIntProperty("row"), 4);
    map.Clear();
    EXPECT_EQ(map.AddNode(1).GetID(), 1);
}

TEST(NodeMap, PropertiesOfOneNameHaveOneKind) {
    Utils::TNodeMap map;
    Utils::TMappedNode& node = map.AddNode(0);
    int target = 0;
    EXPECT_FALSE(node.HasProperty("X"));
    node.SetIntProperty("X", 1);
    node.SetIntProperty("X", 2);
    EXPECT_TRUE(node.HasProperty("X"));
    EXPECT_FALSE(node.HasProperty("x"));
    EXPECT_EQ(node.GetIntProperty("X"), 2);

    // The copy is taken before the changes below and must not see them.
    Utils::TMappedNode copy = node;
    // Setting a pointer under X removes the int under X, which is why GetIntProperty("X") fails
    // further down.
    node.SetPointerProperty("X", &target);
    node.SetIntProperty("Y", 5);
    EXPECT_EQ(node.GetPointerProperty("X"), &target);
    EXPECT_EQ(copy.GetIntProperty("X"), 2);
    EXPECT_FALSE(copy.HasProperty("Y"));

    // The catcher turns failed checks into text that FailedCheckText returns. rfind with position
    // 0 checks that the text starts with the expected message.
    TCatchFailedChecks catcher;
    EXPECT_EQ(FailedCheckText([&] { node.GetIntProperty("X"); })
                  .rfind("Invariant test failed: IntIt!=MIntValueMap.end()\nThere is no int property with ID='X'.\n"
                         "Function=TMappedNodeImpl::GetIntProperty",
                         0),
              0u);
    EXPECT_EQ(FailedCheckText([&] { node.GetPointerProperty("Y"); })
                  .rfind("Invariant test failed: PointerIt!=MPointerValueMap.end()\nThere is no pointer property with "
                         "ID='Y'.\nFunction=TMappedNodeImpl::GetPointerProperty",
                         0),
              0u);
}

TEST(NodeMap, UnknownIdsFail) {
    TCatchFailedChecks catcher;
    Utils::TNodeMap map;
    map.AddNode(0);
    map.AddNode(0);
    map.Clear();
    // After Clear, id 2 is unknown again, and 0 is never handed out.
    for (int id : {0, 2}) {
        EXPECT_EQ(FailedCheckText([&] { map.GetMappedNode(id); })
                      .rfind("Invariant test failed: it!=MMappedNodes.end()\nThere is no mapped node with ID='" +
                                 std::to_string(id) + "'.\nFunction=TNodeMapImpl::GetMappedNode",
                             0),
                  0u);
    }
}

TEST(PerformanceTracker, MeasuresMillisecondsFromTheLastStart) {
    PerformanceTracking::TPerformanceTracker watch;
    double first = watch.GetElapsed();
    EXPECT_GE(first, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double second = watch.GetElapsed();
    EXPECT_GE(second, 50.0);
    // Counted from the restart, however long this thread waits meanwhile.
    const auto before = std::chrono::steady_clock::now();
    watch.Restart();
    double restarted = watch.GetElapsed();
    const double since = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GE(restarted, 0.0);
    // Taking the time before Restart brackets the measurement, so the restarted reading can be no
    // larger than the time elapsed since then.
    EXPECT_LE(restarted, since);
}

} // namespace
