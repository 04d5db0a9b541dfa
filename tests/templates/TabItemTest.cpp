/*
 * Tests the generic tab item classes. It checks each class's kind code, the clone factory's
 * coverage of every class, the defaults a fresh item starts with, and that a clone copies every
 * field while sharing no state with its source. Clone wraps CloneTabItem's raw result in a
 * unique_ptr, so each copy is freed with its test.
 */
#include "templates/TabItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Templates;

std::unique_ptr<TTabItem> Clone(const TTabItem& item) { return std::unique_ptr<TTabItem>(CloneTabItem(item)); }

TEST(TabItem, KindCodes) {
    // The 19 classes are paired with the codes 0 to 18 in order.
    const std::pair<std::unique_ptr<TTabItem>, int> kinds[] = {
        {std::make_unique<TBooleanItem>("x"), 0},          {std::make_unique<TAttributeItem>("x"), 1},
        {std::make_unique<TURIItem>("x"), 2},              {std::make_unique<TTextItem>("x"), 3},
        {std::make_unique<TLinkedTextItem>("x"), 4},       {std::make_unique<TLinkedTextListItem>("x"), 5},
        {std::make_unique<TDateItem>("x"), 6},             {std::make_unique<TProducersItem>("x"), 7},
        {std::make_unique<TFundingsItem>("x"), 8},         {std::make_unique<TAuthorsItem>("x"), 9},
        {std::make_unique<TAcknowledgmentsItem>("x"), 10}, {std::make_unique<TDistributorsItem>("x"), 11},
        {std::make_unique<TContactsItem>("x"), 12},        {std::make_unique<TKeywordsItem>("x"), 13},
        {std::make_unique<TTimeSpansItem>("x"), 14},       {std::make_unique<TCountriesItem>("x"), 15},
        {std::make_unique<TDataCollectorsItem>("x"), 16},  {std::make_unique<TStorageLocationsItem>("x"), 17},
        {std::make_unique<TUniverseItem>("x"), 18},
    };
    for (const auto& [item, code] : kinds) {
        EXPECT_EQ(item->GetKind(), code);
        // Every kind is registered with the clone factory.
        auto copy = Clone(*item);
        // typeid on the dereferenced base compares dynamic types, so a factory that returned the
        // base class or another subclass would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*item));
        EXPECT_EQ(copy->GetKind(), code);
    }
}

TEST(TabItem, InitialDefaults) {
    // A fresh boolean item defaults to true, and a fresh universe item is included with empty
    // text.
    EXPECT_TRUE(TBooleanItem("x").GetDefault());
    TUniverseItem universe("x");
    EXPECT_TRUE(universe.GetDefault().IsIncludedInUniverse());
    EXPECT_TRUE(universe.GetDefault().GetText().GetText().IsEmpty());
    EXPECT_TRUE(TTextItem("x").GetDefault().IsEmpty());
    EXPECT_EQ(TProducersItem("x").GetDefault().Count(), 0);
}

TEST(TabItem, CloneCopiesEverythingAndSharesNothing) {
    auto source = std::make_unique<TLinkedTextItem>("StudyDescription_Scope_Abstract");
    source->SetLabel("Abstract");
    source->SetDescription("What the study is about");
    source->SetFixed(true);
    source->SetMandatory(true);
    Dravono::TLinkedText text("Summary");
    text.GetLink().SetURI("http://example.org/a");
    source->SetDefault(text);
    source->Vocabulary().Add("one");

    auto copy = Clone(*source);
    auto& cloned = dynamic_cast<TLinkedTextItem&>(*copy);
    EXPECT_EQ(cloned.GetID(), "StudyDescription_Scope_Abstract");
    EXPECT_EQ(cloned.GetLabel().GetValue(), "Abstract");
    EXPECT_EQ(cloned.GetDescription().GetValue(), "What the study is about");
    EXPECT_TRUE(cloned.IsFixed());
    EXPECT_TRUE(cloned.IsMandatory());
    EXPECT_EQ(cloned.GetDefault().GetText(), "Summary");
    EXPECT_EQ(cloned.GetDefault().GetLink().GetURI(), "http://example.org/a");
    ASSERT_EQ(cloned.Vocabulary().Count(), 1);

    // Each change to the clone is checked against the source afterwards, so a shared label,
    // default or vocabulary would show up as a changed source.
    cloned.SetLabel("Changed");
    cloned.SetDefault(Dravono::TLinkedText("Other"));
    cloned.Vocabulary().Add("two");
    EXPECT_EQ(source->GetLabel().GetValue(), "Abstract");
    EXPECT_EQ(source->GetDefault().GetText(), "Summary");
    EXPECT_EQ(source->Vocabulary().Count(), 1);

    // Freeing the source must leave the clone's data readable.
    source.reset();
    EXPECT_EQ(cloned.GetDefault().GetText(), "Other");
}

} // namespace
