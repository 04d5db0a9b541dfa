/*
 * Tests for the base tab item and the vocabularies. A tab item starts with only its ID, and an
 * empty ID fails an assertion. A controlled vocabulary is a flat, ordered list of values. A
 * keyword vocabulary is a tree in which the vocabulary is itself the root node. Its copies must be
 * deep, so that changing or deleting one tree leaves the other intact, and copying and deleting
 * must also work on very deep trees.
 */
#include "templates/TabItem.h"

#include "foundation/FailedCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Templates;

// The smallest item kind.
class TLocalItem : public TTabItem {
public:
    using TTabItem::TTabItem;
    int GetKind() const override { return 99; }
};

TEST(TabItem, StartsWithItsIDAndEmptyPresentation) {
    TLocalItem item("StudyDescription_Citation_Authors");
    EXPECT_EQ(item.GetID(), "StudyDescription_Citation_Authors");
    EXPECT_TRUE(item.GetLabel().IsEmpty());
    EXPECT_TRUE(item.GetDescription().IsEmpty());
    EXPECT_FALSE(item.IsFixed());
    EXPECT_FALSE(item.IsMandatory());
}

TEST(TabItem, EmptyIDFailsTheAssertion) {
    // The catcher lets the failed check be turned into text instead of ending the test run. The
    // text starts with the file and line and ends with the failed condition.
    TCatchFailedChecks catcher;
    std::string text = FailedCheckText([] { TLocalItem item(""); });
    // An rfind at position 0 returns 0 only when the text starts with the given prefix.
    EXPECT_EQ(text.rfind("Assertion failed: file TabItem.cpp, line ", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(", !ID.empty()")) << text;
}

TEST(ControlledVocabulary, KeepsDuplicatesAndEmptyValuesInOrder) {
    TControlledVocabulary vocabulary;
    vocabulary.Add("a");
    vocabulary.Add("");
    vocabulary.Add("a");
    // The copy is taken before "b" is added, so it must keep exactly the duplicate "a", the empty
    // value and the second "a", in that order.
    TControlledVocabulary copy(vocabulary);
    vocabulary.Add("b");
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Get(0).GetValue(), "a");
    EXPECT_EQ(copy.Get(1).GetValue(), "");
    EXPECT_EQ(copy.Get(2).GetValue(), "a");
}

TEST(KeywordVocabulary, CopyIsADeepTreeOfTheSameShape) {
    TCtrlKeywordsVocab vocabulary;
    vocabulary.SetName("ELSST");
    vocabulary.SetURI("http://example.org/elsst");
    TCtrlKeywordsVocabItem* work = vocabulary.AddItem("Work");
    work->AddItem("Employment")->AddItem("Part-time employment");
    work->AddItem("Unemployment");
    vocabulary.AddItem("Health");

    auto copy = std::make_unique<TCtrlKeywordsVocab>(vocabulary);
    // This change happens after the copy, so the copied Work node must still have two children.
    work->AddItem("Retirement");
    EXPECT_EQ(copy->GetName().GetValue(), "ELSST");
    EXPECT_EQ(copy->GetURI().GetValue(), "http://example.org/elsst");
    // The root vocabulary node carries a name and a URI but no value of its own.
    EXPECT_TRUE(copy->GetValue().IsEmpty());
    ASSERT_EQ(copy->ItemCount(), 2);
    const TCtrlKeywordsVocabItem& copiedWork = copy->GetItem(0);
    EXPECT_EQ(copiedWork.GetValue().GetValue(), "Work");
    ASSERT_EQ(copiedWork.ItemCount(), 2);
    EXPECT_EQ(copiedWork.GetItem(0).GetItem(0).GetValue().GetValue(), "Part-time employment");
    EXPECT_EQ(copiedWork.GetItem(1).GetValue().GetValue(), "Unemployment");
    EXPECT_EQ(copy->GetItem(1).GetValue().GetValue(), "Health");

    // Deleting the copy must not free any nodes of the original, whose Work node now has three
    // children.
    copy.reset();
    EXPECT_EQ(vocabulary.GetItem(0).ItemCount(), 3);
}

TEST(KeywordVocabulary, VeryDeepTreesCopyAndDeleteWithoutRecursion) {
    // A chain 200000 levels deep: the copy and the deletion of the original must both finish on
    // it. Walking down the copy one child at a time then counts every level it kept.
    constexpr int Depth = 200000;
    auto vocabulary = std::make_unique<TCtrlKeywordsVocab>();
    TCtrlKeywordsVocabItem* node = vocabulary.get();
    for (int i = 0; i < Depth; ++i)
        node = node->AddItem("k");
    auto copy = std::make_unique<TCtrlKeywordsVocab>(*vocabulary);
    vocabulary.reset();
    const TCtrlKeywordsVocabItem* walk = copy.get();
    int depth = 0;
    while (walk->ItemCount() == 1) {
        walk = &walk->GetItem(0);
        ++depth;
    }
    EXPECT_EQ(depth, Depth);
}

} // namespace
