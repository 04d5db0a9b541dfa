/*
 * Tests the ResDesc template model. It covers the defaults of a new TTemplate, the TTemplates
 * rules for names and for the default template, and the index checks on templates, tabs and items.
 * It also checks how storing a template or cloning an item copies tab items. Errors arrive as
 * ETemplatesError, which MessageOf turns into its message text or an empty string, so every
 * expectation compares plain strings. Items are built as concrete subclasses, held through
 * TSharedTabItem or std::shared_ptr, and compared by address to tell a clone from a shared object.
 * The last test checks that an empty item ID trips a failed check, which the test captures as
 * text.
 */
#include "templates/resdesc/ResDescTemplates.h"

#include "foundation/FailedCheck.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

namespace {

using namespace ResDescTemplates;

// Runs f and returns the message of the ETemplatesError it throws, or an empty string when it
// returns normally, so a passing call and a refused one can be told apart by a string comparison.
// Any other exception type propagates and fails the test.
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ETemplatesError& e) {
        return e.what();
    }
    return "";
}

// Builds a single-line item with the given ID and text and hands the raw pointer to a
// TSharedTabItem. From then on that holder keeps the item alive for the tests.
TSharedTabItem TextItem(const char* id, const char* text) {
    auto* item = new TSingleLineItem(TUnicode(id));
    item->SetText(TUnicode(text));
    return TSharedTabItem(item);
}

TEST(ResDescTemplates, NewTemplateHasTheModelDefaults) {
    // The expected created and modified dates come from the local calendar day at test time. The
    // tm fields need their offsets, 1900 for the year and 1 for the month, to match the template's
    // values.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    TTemplate templ(TUnicode("Library"));
    EXPECT_EQ(templ.GetVersion().GetValue(), "1.0");
    EXPECT_TRUE(templ.GetOrganization().IsEmpty() && templ.GetAuthor().IsEmpty() && templ.GetDescription().IsEmpty());
    EXPECT_EQ(templ.GetCreated().GetYear(), local.tm_year + 1900);
    EXPECT_EQ(templ.GetCreated().GetMonth(), local.tm_mon + 1);
    EXPECT_EQ(templ.GetCreated().GetDay(), local.tm_mday);
    EXPECT_EQ(templ.GetModified().GetDay(), local.tm_mday);
    EXPECT_EQ(templ.TabGroup().TabCount(), 0);
}

TEST(ResDescTemplates, CollectionRefusesEmptyAndRepeatedNamesAndUnknownDefault) {
    TTemplates templates;
    EXPECT_EQ(MessageOf([&] { templates.Add(TTemplate(TUnicode(""))); }), "Template name cannot be empty.");
    templates.Add(TTemplate(TUnicode("Library")));
    EXPECT_EQ(MessageOf([&] { templates.Add(TTemplate(TUnicode("Library"))); }),
              "There is already a template named 'Library'.");
    // Names are compared case-sensitively, so "library" is accepted beside "Library" and the count
    // becomes 2.
    templates.Add(TTemplate(TUnicode("library")));
    EXPECT_EQ(templates.Count(), 2);

    templates.SetDefault(TUnicode("library"));
    // A refused SetDefault leaves the previous default, "library", in place.
    EXPECT_EQ(MessageOf([&] { templates.SetDefault(TUnicode("Archive")); }), "There is no template named 'Archive'.");
    EXPECT_EQ(templates.GetDefault().GetValue(), "library");
    TTemplates empty;
    // An empty name is accepted as the default even when the collection holds no template, and it
    // reads back as empty.
    empty.SetDefault(TUnicode(""));
    EXPECT_TRUE(empty.GetDefault().IsEmpty());
}

TEST(ResDescTemplates, IndexesOutsideTheirCollectionAreRefused) {
    TTemplates templates;
    templates.Add(TTemplate(TUnicode("a")));
    templates.Add(TTemplate(TUnicode("b")));
    TTabGroup group;
    group.Add(TTab());
    group.Add(TTab());
    TTab tab;
    // Two items with the same ID are both accepted, which gives the tab the two elements the index
    // checks need.
    tab.Add(TextItem("Titles_Title", ""));
    tab.Add(TextItem("Titles_Title", ""));
    // Each entry pairs a name, streamed into failure messages, with an accessor for one
    // collection, so the same boundary checks run on all three. With exactly two elements, -1 and
    // 2 fall just outside the valid range 0..1 on either side.
    const std::pair<const char*, std::function<void(int)>> collections[] = {
        {"templates", [&](int i) { templates.Template(i); }},
        {"tabs", [&](int i) { group.Tab(i); }},
        {"items", [&](int i) { tab.Item(i); }},
    };
    for (const auto& collection : collections) {
        const char* const name = collection.first;
        const std::function<void(int)>& at = collection.second;
        EXPECT_EQ(MessageOf([&] { at(-1); }), "Index(-1) out of bounds.") << name;
        EXPECT_EQ(MessageOf([&] { at(2); }), "Index(2) out of bounds.") << name;
        // Both valid indexes must return without throwing, which MessageOf reports as the empty
        // string.
        EXPECT_EQ(MessageOf([&] {
                      at(0);
                      at(1);
                  }),
                  "")
            << name;
    }
}

TEST(ResDescTemplates, StoredTemplatesHoldClonesOfTheirItems) {
    TTemplate templ(TUnicode("Library"));
    TTab tab;
    tab.SetName(TUnicode("General"));
    TSharedTabItem title = TextItem("Titles_Title", "Untitled");
    tab.Add(title);
    templ.TabGroup().Add(tab);
    // TabGroup().Add stored a copy of the tab, so this Format item, added to the caller's tab
    // afterwards, must not appear in the stored one.
    tab.Add(TextItem("Format_Format", ""));
    TTemplates templates;
    // Storing the template clones its items. The stored item's address must differ both from the
    // caller's title and from the item held by templ.
    templates.Add(templ);

    const TTab& stored = templates.Template(0).TabGroup().Tab(0);
    EXPECT_EQ(stored.GetName().GetValue(), "General");
    ASSERT_EQ(stored.ItemCount(), 1) << "items added to the caller's tab later stay out";
    TSharedTabItem copy = stored.Item(0);
    EXPECT_NE(copy.operator->(), title.operator->());
    EXPECT_NE(copy.operator->(), templ.TabGroup().Tab(0).Item(0).operator->());
    EXPECT_EQ(copy->GetID().GetValue(), "Titles_Title");
    // operator-> yields the raw item so dynamic_cast can reach the subclass text, which the clone
    // must keep.
    EXPECT_EQ(dynamic_cast<TSingleLineItem&>(*copy.operator->()).GetText().GetValue(), "Untitled");
}

TEST(ResDescTemplates, KindsAndClonesKeepTheirClassAndData) {
    const TUnicode id("Titles_Title");
    // Each of the eight item classes is paired with the code 0 to 7 that its GetKind must return.
    const std::pair<std::shared_ptr<TTabItem>, int> kinds[] = {
        {std::make_shared<TSingleLineItem>(id), 0},     {std::make_shared<TMultiLineItem>(id), 1},
        {std::make_shared<TSingleLineListItem>(id), 2}, {std::make_shared<TMultiLineListItem>(id), 3},
        {std::make_shared<TDateItem>(id), 4},           {std::make_shared<TDateListItem>(id), 5},
        {std::make_shared<TDateRangeItem>(id), 6},      {std::make_shared<TDatePeriodsItem>(id), 7},
    };
    for (const auto& [item, code] : kinds) {
        item->SetLabel(TUnicode("Label"));
        item->SetExamples(TUnicode("Examples"));
        item->SetMandatory(true);
        // CloneTabItem returns a raw pointer that the caller owns, hence the unique_ptr. The clone
        // must keep the dynamic type, the kind code, and the label, examples and mandatory flag
        // set above, while Fixed, never set, stays false.
        std::unique_ptr<TTabItem> copy(CloneTabItem(*item));
        EXPECT_EQ(typeid(*copy), typeid(*item));
        EXPECT_EQ(copy->GetKind(), code);
        EXPECT_EQ(copy->GetLabel().GetValue(), "Label");
        EXPECT_EQ(copy->GetExamples().GetValue(), "Examples");
        EXPECT_TRUE(copy->IsMandatory());
        EXPECT_FALSE(copy->IsFixed());
    }

    TSingleLineItem text(id);
    text.SetText(TUnicode("default"));
    // Vocabulary entries are kept as added, duplicates and order included. "b", "a", "b" clone
    // into three entries with "b" last.
    for (const char* value : {"b", "a", "b"})
        text.Vocabulary().Add(TUnicode(value));
    std::unique_ptr<TTabItem> textCopy(CloneTabItem(text));
    const auto& clonedText = dynamic_cast<const TSingleLineItem&>(*textCopy);
    EXPECT_EQ(clonedText.GetText().GetValue(), "default");
    ASSERT_EQ(clonedText.Vocabulary().Count(), 3);
    EXPECT_EQ(clonedText.Vocabulary().Get(2).GetValue(), "b");

    TMultiLineListItem list(id);
    Dravono::TStringList entries;
    entries.Add(TUnicode("one"));
    // The empty string is kept as an entry too, so the cloned list counts 2.
    entries.Add(TUnicode(""));
    list.SetList(entries);
    std::unique_ptr<TTabItem> listCopy(CloneTabItem(list));
    const auto& clonedList = dynamic_cast<const TMultiLineListItem&>(*listCopy);
    ASSERT_EQ(clonedList.GetList().Count(), 2);
    EXPECT_EQ(clonedList.GetList().Get(0).GetValue(), "one");
}

TEST(ResDescTemplates, AnItemOutlivesItsTab) {
    // The lambda's tab is destroyed on return, so the returned shared holder alone keeps the item
    // and its text alive.
    TSharedTabItem kept = [] {
        TTab tab;
        tab.Add(TextItem("Titles_Title", "kept"));
        return tab.Item(0);
    }();
    EXPECT_EQ(dynamic_cast<TSingleLineItem&>(*kept.operator->()).GetText().GetValue(), "kept");
}

TEST(ResDescTemplates, EmptyItemIDFailsTheAssertion) {
    // While catcher lives, a failed check is captured as text instead of ending the run.
    // FailedCheckText returns that text for the lambda.
    TCatchFailedChecks catcher;
    std::string text = FailedCheckText([] { TDateItem item{TUnicode("")}; });
    // rfind from position 0 tests for a prefix, so the line number that follows it is left
    // unchecked.
    EXPECT_EQ(text.rfind("Assertion failed: file ResDescTabItems.cpp, line ", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(", !ID.empty()")) << text;
}

} // namespace
