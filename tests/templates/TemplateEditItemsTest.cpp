/*
 * Tests the edit-item registry built by CreateItemEditManager. It checks that the registry holds
 * every field listed by StudyFieldKinds with the right kind and accessor class, that lookups match
 * IDs exactly, and that a second accessor for an ID is refused. It also checks how long accessors
 * live compared with the registry. ErrorOf turns an ETemplatesError into the exception name
 * recorded by Exceptions::GetLastExceptionInfo followed by the message. TProbeEdit counts its own
 * destructions through a caller-owned int, which lets tests see when the last holder releases an
 * accessor. The last test compares the registry, viewed as AFieldKinds, with the catalogue read
 * from the shipped file.
 */
#include "templates/TemplateEditItems.h"

#include "foundation/Exceptions.h"
#include "templates/FieldKindTable.h"
#include "templates/TemplateItemsDescIO.h"
#include "templates/TemplatesError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <typeinfo>

namespace {

using namespace Templates;

// Returns "(no error)" when f completes, so a missing throw shows up in the compared string.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ETemplatesError& e) {
        return Exceptions::GetLastExceptionInfo().GetExceptionName() + ": " + e.what();
    }
    return "(no error)";
}

std::unique_ptr<TItemEditManager> Registry() { return std::unique_ptr<TItemEditManager>(CreateItemEditManager()); }

// The registry answers for every documentation field with its kind, and its
// accessor is the class named after the field.
TEST(ItemEditManager, HoldsEveryFieldWithItsKind) {
    auto registry = Registry();
    std::map<int, int> perKind;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        ASSERT_TRUE(registry->Contains(id)) << id;
        EXPECT_EQ(registry->GetKind(id), kind) << id;
        TSharedItemEdit item = registry->Get(id);
        EXPECT_EQ(item->GetID(), id);
        EXPECT_EQ(item->GetKind(), kind);
        // Builds the expected class name by dropping underscores, so "VarDoc_Notes" gives
        // "TVarDocNotesEdit". typeid names are implementation-defined, so only a substring search
        // is made.
        std::string className = "T";
        for (char c : id)
            if (c != '_')
                className += c;
        className += "Edit";
        EXPECT_NE(std::string(typeid(*item.operator->()).name()).find(className), std::string::npos) << id;
        ++perKind[kind];
    }
    // The per-kind counts sum to 195, the table size checked below. Kind 18 has no field.
    const std::map<int, int> expected = {{0, 2},   {1, 48}, {2, 5},  {3, 5},  {4, 56},  {5, 4},  {6, 12},
                                         {7, 3},   {8, 3},  {9, 3},  {10, 3}, {11, 3},  {12, 4}, {13, 2},
                                         {14, 2},  {15, 1}, {16, 1}, {17, 1}, {19, 2},  {20, 9}, {21, 1},
                                         {22, 2},  {23, 12}, {24, 6}, {25, 3}, {26, 1}, {27, 1}};
    EXPECT_EQ(perKind, expected);
    EXPECT_EQ(StudyFieldKinds().size(), 195u);
}

TEST(ItemEditManager, SingleLineFlagsAndKindClasses) {
    auto registry = Registry();
    const std::set<int> singleLine = {0, 1, 2, 6, 19, 21, 22, 25};
    for (const auto& [id, kind] : StudyFieldKinds()) {
        TSharedItemEdit item = registry->Get(id);
        TItemEdit* edit = item.operator->();
        EXPECT_EQ(edit->IsSingleLine(), singleLine.count(kind) == 1) << id;
        EXPECT_EQ(dynamic_cast<TStudyUniverseEdit*>(edit), nullptr) << id;
        // The accessor's base class follows its kind range: up to 18 is a study item, 19 to 21 a
        // dataset item, and 22 and above a variable item.
        EXPECT_EQ(dynamic_cast<TStudyItemEdit*>(edit) != nullptr, kind <= 18) << id;
        EXPECT_EQ(dynamic_cast<TDatasetItemEdit*>(edit) != nullptr, kind >= 19 && kind <= 21) << id;
        EXPECT_EQ(dynamic_cast<TVarItemEdit*>(edit) != nullptr, kind >= 22) << id;
    }
    // A URI is an attribute too.
    TSharedItemEdit uri = registry->Get("StudyDescription_Citation_Holdings_URI");
    EXPECT_EQ(uri->GetKind(), 2);
    EXPECT_TRUE(uri->IsSingleLine());
    EXPECT_NE(dynamic_cast<TStudyAttributeEdit*>(uri.operator->()), nullptr);
}

TEST(ItemEditManager, LookupsAreExact) {
    auto registry = Registry();
    // Wrong case, a leading or trailing space, a bare prefix and the empty ID are all refused.
    for (const std::string id : {"", "VarDoc_notes", "VARDOC_NOTES", "VarDoc_Notes ", " VarDoc_Notes", "VarDoc",
                                 "StudyDescription_Universe"})
        EXPECT_FALSE(registry->Contains(id)) << "'" << id << "'";
    EXPECT_EQ(ErrorOf([&] { registry->Get("VarDoc_notes"); }),
              "Templates::ETemplatesError: There is no edit item with ID='VarDoc_notes'.");
    const auto& info = Exceptions::GetLastExceptionInfo();
    // The recorded exception info also names the raising function and a file whose name contains
    // TemplateEditItems.
    EXPECT_EQ(info.GetFunction(), "InvalidOp");
    EXPECT_NE(info.GetFile().find("TemplateEditItems"), std::string::npos);
    EXPECT_EQ(ErrorOf([&] { registry->GetKind("Nope"); }),
              "Templates::ETemplatesError: There is no edit item with ID='Nope'.");

    // Repeated Get calls return the same shared accessor, not new ones.
    TSharedItemEdit a = registry->Get("VarDoc_Notes");
    TSharedItemEdit b = registry->Get("VarDoc_Notes");
    EXPECT_EQ(a.operator->(), b.operator->());
}

// An accessor that counts its own destruction.
class TProbeEdit : public TVarTextEdit {
public:
    // The counter must outlive the probe, because the destructor increments it.
    TProbeEdit(std::string id, int* deleted) : MID(std::move(id)), MDeleted(deleted) {}
    ~TProbeEdit() override { ++*MDeleted; }
    std::string GetID() const override { return MID; }
    void SetValue(TStudyPointer, int, const std::string&) const override {}
    std::string GetValue(TStudyPointer, int) const override { return {}; }

private:
    std::string MID;
    int* MDeleted;
};

TEST(ItemEditManager, SecondAccessorForAnIDIsRefusedAndTheFirstKept) {
    auto registry = Registry();
    const TItemEdit* first = registry->Get("VarDoc_Notes").operator->();
    int deleted = 0;
    {
        TSharedItemEdit probe(new TProbeEdit("VarDoc_Notes", &deleted));
        EXPECT_EQ(ErrorOf([&] { registry->Install(probe); }),
                  "Templates::ETemplatesError: An edit item with ID='VarDoc_Notes' already exists.");
        // The refused accessor is not destroyed by Install, because the caller's holder still has
        // it.
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1); // the caller's holder was the only one
    EXPECT_EQ(registry->Get("VarDoc_Notes").operator->(), first);
    // The first accessor is kept and still reports its kind, 24.
    EXPECT_EQ(registry->GetKind("VarDoc_Notes"), 24);
}

TEST(ItemEditManager, AccessorOutlivesTheRegistryWhileHeld) {
    int deleted = 0;
    auto registry = std::make_unique<TItemEditManager>();
    registry->Install(TSharedItemEdit(new TProbeEdit("Probe", &deleted)));
    {
        TSharedItemEdit held = registry->Get("Probe");
        // Destroying the registry while an accessor is held leaves that accessor alive; it is
        // freed only when held leaves the scope.
        registry.reset();
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(held->GetID(), "Probe");
    }
    EXPECT_EQ(deleted, 1);

    registry = std::make_unique<TItemEditManager>();
    registry->Install(TSharedItemEdit(new TProbeEdit("Probe", &deleted)));
    // With the registry as the only holder, destroying the registry destroys the accessor, which
    // brings the count to 2.
    registry.reset();
    EXPECT_EQ(deleted, 2);
}

// The templates reader's view of the registry: the same fields as the
// catalogue shipped beside the reader.
TEST(ItemEditManager, AnswersTheTemplatesReaderLikeTheShippedCatalogue) {
    auto registry = Registry();
    const AFieldKinds& kinds = *registry;
    // ReadItemsDesc returns an owning pointer to the catalogue read from the shipped file, and its
    // count must equal the field table's.
    auto catalogue = TemplateItemsDescIO::ReadItemsDesc(ShippedCatalogueName());
    EXPECT_EQ(catalogue->Count(), static_cast<int>(StudyFieldKinds().size()));
    for (const auto& [id, kind] : StudyFieldKinds()) {
        EXPECT_TRUE(catalogue->Contains(id)) << id;
        EXPECT_TRUE(kinds.Contains(id)) << id;
        EXPECT_EQ(kinds.GetKind(id), kind) << id;
    }
}

} // namespace
