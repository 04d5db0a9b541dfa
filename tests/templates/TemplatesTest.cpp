/*
 * Tests for the template model: templates, their name and default rules in a template collection,
 * the four tab groups of a template, and the tabs and items inside them. ErrorOf turns an
 * ETemplatesError into its message so that each check can compare the exact text. TextItem builds
 * a labelled text item already wrapped in a shared pointer, ready for TTab::AddItem. Copy tests
 * change the source after copying and compare item pointers to show that no item is shared between
 * copies.
 */
#include "templates/TabItems.h"
#include "templates/Templates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace {

using namespace Templates;

// The message of the ETemplatesError that f raises, or "" when none.
std::string ErrorOf(const std::function<void()>& f) {
    // Only ETemplatesError is caught; any other exception leaves ErrorOf and fails the test that
    // called it.
    try {
        f();
    } catch (const ETemplatesError& e) {
        return e.what();
    }
    return "";
}

Memory::TShared<TTabItem> TextItem(const std::string& id, const std::string& label) {
    // The shared pointer returned below takes over this raw item, so no delete is needed here.
    auto* item = new TTextItem(id);
    item->SetLabel(label);
    return Memory::TShared<TTabItem>(item);
}

TEST(TemplateModel, NewTemplateDefaults) {
    TTemplate templ("Standard");
    EXPECT_EQ(templ.GetName().GetValue(), "Standard");
    EXPECT_EQ(templ.GetVersion().GetValue(), "1.0");
    EXPECT_TRUE(templ.GetOrganization().IsEmpty());
    // Builds today's local date as YYYY-MM-DD. tm_year counts from 1900 and tm_mon from 0, so
    // January prints as 01.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[32];
    std::snprintf(today, sizeof today, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    EXPECT_EQ(templ.GetCreated().ToString(), today);
    EXPECT_EQ(templ.GetModified().ToString(), today);
    // All four groups of a new template start visible and with no tabs.
    for (const TTabGroup* group : {&templ.DocDesc(), &templ.StudyDesc(), &templ.FileDesc(), &templ.VarDesc()}) {
        EXPECT_FALSE(group->IsHidden());
        EXPECT_EQ(group->TabCount(), 0);
    }
}

TEST(TemplateModel, NamesAreNonEmptyUniqueAndCaseSensitive) {
    TTemplates templates;
    // An empty name is refused when the template is added to the collection, not when the template
    // is built.
    EXPECT_EQ(ErrorOf([&] { templates.Add(TTemplate("")); }), "Template name cannot be empty.");
    templates.Add(TTemplate("A"));
    EXPECT_EQ(ErrorOf([&] { templates.Add(TTemplate("A")); }), "There is already a template named 'A'.");
    templates.Add(TTemplate("a"));
    EXPECT_EQ(templates.Count(), 2);
    EXPECT_TRUE(templates.Contains("a"));
    // A trailing space makes a different name, so names are compared exactly and not trimmed.
    EXPECT_FALSE(templates.Contains("A "));
    // Index 1 is the second template added, so the collection keeps the order in which templates
    // were added.
    EXPECT_EQ(templates.Template(1).GetName().GetValue(), "a");
    // The last recorded exception is the duplicate-name error above, and it is recorded under its
    // qualified type name.
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "Templates::ETemplatesError");
}

TEST(TemplateModel, DefaultMustNameAStoredTemplate) {
    TTemplates templates;
    // An empty default is accepted even while the collection holds no templates.
    templates.SetDefault("");
    templates.Add(TTemplate("A"));
    templates.SetDefault("A");
    // The failed call leaves the earlier default "A" in place, as the check below shows.
    EXPECT_EQ(ErrorOf([&] { templates.SetDefault("X"); }), "There is no template named 'X'.");
    EXPECT_EQ(templates.GetDefault().GetValue(), "A");
}

TEST(TemplateModel, IndexChecks) {
    TTemplates templates;
    templates.Add(TTemplate("A"));
    templates.Add(TTemplate("B"));
    TTab tab;
    tab.AddItem(TextItem("VarDoc_Text", "Text"));
    TTabGroup group;
    group.AddTab(tab);
    // Each case pairs a bad index with the message it should raise and the function that raised
    // it.
    const struct {
        std::function<void()> Call;
        const char* Message;
        const char* Function;
    } cases[] = {
        {[&] { templates.Template(-1); }, "Index(-1) out of bounds.", "TTemplatesImpl::InvalidOp"},
        {[&] { templates.Template(2); }, "Index(2) out of bounds.", "TTemplatesImpl::InvalidOp"},
        {[&] { group.Tab(1); }, "Index(1) out of bounds.", "TTabGroupImpl::InvalidOp"},
        {[&] { tab.Item(-3); }, "Index(-3) out of bounds.", "TTabImpl::InvalidOp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.Call), c.Message);
        EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), c.Function);
    }
    // The failed lookups leave the collection unchanged and still usable.
    EXPECT_EQ(templates.Template(1).GetName().GetValue(), "B");
}

TEST(TemplateModel, ItemHoldersShareTheItem) {
    Memory::TShared<TTabItem> kept = TextItem("VarDoc_Text", "Text");
    {
        TTab tab;
        tab.AddItem(kept);
        // Asking for the same index twice gives the same item, and that item is the one passed in,
        // not a copy.
        EXPECT_EQ(tab.Item(0).operator->(), tab.Item(0).operator->());
        EXPECT_EQ(tab.Item(0).operator->(), kept.operator->());
        // kept now holds the tab's pointer, so the item must outlive the tab that is destroyed at
        // the closing brace.
        kept = tab.Item(0);
    }
    EXPECT_EQ(kept->GetID(), "VarDoc_Text");
}

TEST(TemplateModel, CopiesAreDeepAndIndependent) {
    TTab tab;
    tab.SetName("Question");
    tab.AddItem(TextItem("VarDoc_LiteralQuestion", "Question"));
    tab.AddItem(Memory::TShared<TTabItem>(new TBooleanItem(
        "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Required")));
    tab.AddItem(Memory::TShared<TTabItem>(new TKeywordsItem("VarDoc_Concepts")));

    TTabGroup group;
    group.SetHidden(true);
    group.AddTab(tab);
    // Changing the caller's tab afterwards leaves the stored one alone.
    tab.SetName("Changed");
    tab.AddItem(TextItem("VarDoc_Notes", "Notes"));
    tab.Item(0)->SetLabel("Relabelled");

    const TTab& stored = group.Tab(0);
    EXPECT_EQ(stored.GetName().GetValue(), "Question");
    ASSERT_EQ(stored.ItemCount(), 3);
    EXPECT_EQ(stored.Item(0)->GetLabel().GetValue(), "Question");
    for (int i = 0; i < 3; ++i) {
        // Different addresses with the same kind and ID show that AddTab copied every item rather
        // than sharing it.
        EXPECT_NE(stored.Item(i).operator->(), tab.Item(i).operator->());
        EXPECT_EQ(stored.Item(i)->GetKind(), tab.Item(i)->GetKind());
        EXPECT_EQ(stored.Item(i)->GetID(), tab.Item(i)->GetID());
    }

    TTemplate templ("T");
    templ.SetAuthor("Archive staff");
    templ.VarDesc().AddTab(stored);
    TTemplate copy(templ);
    EXPECT_EQ(copy.GetAuthor().GetValue(), "Archive staff");
    // Copying a template also copies the items in its groups.
    EXPECT_NE(copy.VarDesc().Tab(0).Item(0).operator->(), templ.VarDesc().Tab(0).Item(0).operator->());

    TTabGroup groupCopy(group);
    EXPECT_TRUE(groupCopy.IsHidden());
    TTab empty;
    // Copying a tab with no items gives a tab with no items.
    EXPECT_EQ(TTab(empty).ItemCount(), 0);
}

} // namespace
