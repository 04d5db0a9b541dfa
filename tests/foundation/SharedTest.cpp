/*
 * Tests two pointer holders, Memory::TShared and Memory::TSafePointer. All copies of a TShared
 * share one object, which is deleted when the last copy goes. A TSafePointer has one owner that
 * sets the object, deletes it and frees it when it ends, while its copies only reach the object
 * through a cell they share with the owner. TCounted raises a counter the test gives it, so each
 * test reads that counter to see when an object was freed. While a TCatchFailedChecks lives,
 * FailedCheckText turns a broken check into its message text, and the tests compare the start or
 * the end of that text.
 */
#include "foundation/SafePointer.h"
#include "foundation/Shared.h"

#include "foundation/FailedCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Counts its deletions through the virtual destructor of a base.
struct TBase {
    // This is virtual so that deleting through a TBase pointer runs TCounted's destructor, which
    // is how the TShared<TBase> and TSafePointer<TBase> tests see the count rise.
    virtual ~TBase() = default;
    virtual int Value() const = 0;
};

struct TCounted : TBase {
    // A null counter, the default, makes the object count nothing, so a stack object built this
    // way can be made and dropped freely.
    explicit TCounted(int* deletions = nullptr, int value = 7) : MDeletions(deletions), MValue(value) {}
    // Adds one per destruction, so a holder that deleted twice would leave the count at 2 instead
    // of the expected 1.
    ~TCounted() override {
        if (MDeletions)
            ++*MDeletions;
    }
    int Value() const override { return MValue; }
    int* MDeletions;
    int MValue;
};

// Three copies of one TShared are dropped in four orders. The object must survive the first two
// resets with the count at 0 and die on the third with the count at 1, whichever holder is last.
// std::optional lets each holder be reset on its own.
TEST(Shared, LastOfThreeCopiesDeletesInAnyOrder) {
    const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        int deletions = 0;
        std::optional<Memory::TShared<TBase>> holders[3];
        holders[0].emplace(new TCounted(&deletions));
        // Each copy is made from the previous copy, not from the first, so the sharing must carry
        // through copies of copies.
        holders[1].emplace(*holders[0]);
        holders[2].emplace(*holders[1]);
        EXPECT_EQ((*holders[2])->Value(), 7);
        holders[order[0]].reset();
        holders[order[1]].reset();
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ((*holders[order[2]])->Value(), 7);
        holders[order[2]].reset();
        EXPECT_EQ(deletions, 1);
    }
}

TEST(Shared, AssignmentReleasesTheOldObjectOnlyWhenLast) {
    int firstDeleted = 0, secondDeleted = 0;
    {
        Memory::TShared<TBase> a(new TCounted(&firstDeleted, 1));
        Memory::TShared<TBase> b(new TCounted(&secondDeleted, 2));
        // Assigning a holder to itself through a reference must not free the object even for a
        // moment: afterwards Value still reads 1 and the count is still 0.
        auto& self = a;
        a = self;
        EXPECT_EQ(a->Value(), 1);
        EXPECT_EQ(firstDeleted, 0);

        // keepsFirst holds a second reference, so moving a to b's object leaves object 1 alive. It
        // is deleted only when keepsFirst moves as well.
        Memory::TShared<TBase> keepsFirst(a);
        a = b;
        EXPECT_EQ(firstDeleted, 0);
        EXPECT_EQ(a->Value(), 2);
        keepsFirst = b;
        EXPECT_EQ(firstDeleted, 1);
        EXPECT_EQ(keepsFirst->Value(), 2);
    }
    // At scope end a, b and keepsFirst all share object 2, which is deleted exactly once.
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 1);
}

// A default TShared is not empty: it holds a default-built object. Its copies share that object,
// so an append made through one copy is seen through the other.
TEST(Shared, DefaultConstructsTheObject) {
    Memory::TShared<std::string> text;
    EXPECT_TRUE(text->empty());
    Memory::TShared<std::string> copy(text);
    copy->append("shared");
    EXPECT_EQ(*text.operator->(), "shared");
}

// Building a TShared from nullptr breaks its check. The message starts with the assertion prefix
// and ends with the broken condition, and the line number between them is not compared.
TEST(Shared, NullPointerBreaksTheAssertion) {
    TCatchFailedChecks catcher;
    std::string text = FailedCheckText([] { Memory::TShared<TBase> s(nullptr); });
    EXPECT_EQ(text.rfind("Assertion failed: file Shared.h, line ", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with(", InitialValue!=NULL")) << text;
}

// Builds the expected start of the message for an access to an unset TSafePointer through the
// named operation. The text ends at "at line " because the tests only compare the prefix, using
// rfind with position 0.
std::string AccessFailure(const std::string& operation) {
    return "Invariant test failed: MValue->Value!=NULL\nTrying to access an deallocated object.\nFunction="
           "TSafePointer<T>::" + operation + " in file SafePointer.h at line ";
}

// A never-set pointer and a copy of it each fail on all four ways of reaching the object, and each
// message names its own function.
TEST(SafePointer, EveryAccessToAnUnsetPointerFails) {
    TCatchFailedChecks catcher;
    Memory::TSafePointer<TBase> empty;
    Memory::TSafePointer<TBase> copy(empty);
    for (auto* p : {&empty, &copy}) {
        EXPECT_EQ(FailedCheckText([&] { p->GetPointer(); }).rfind(AccessFailure("GetPointer"), 0), 0u);
        EXPECT_EQ(FailedCheckText([&] { (*p)->Value(); }).rfind(AccessFailure("operator ->"), 0), 0u);
        EXPECT_EQ(FailedCheckText([&] { (**p).Value(); }).rfind(AccessFailure("operator *"), 0), 0u);
        EXPECT_EQ(FailedCheckText([&] {
                      // Binding to a const TBase& goes through the conversion operator, which is
                      // the fourth way of reaching the object.
                      const TBase& ref = *p;
                      (void)ref;
                  }).rfind(AccessFailure("operator const T &"), 0),
                  0u);
        p->DeletePointer();
    }
}

// A copy taken before SetPointer sees the object set later, just like a copy taken after it. This
// shows that copies read the shared cell the owner fills, rather than a pointer value taken when
// they were made.
TEST(SafePointer, CopiesBeforeAndAfterSetPointerReachTheObject) {
    int deletions = 0;
    {
        Memory::TSafePointer<TBase> owner;
        Memory::TSafePointer<TBase> earlier(owner);
        EXPECT_TRUE(earlier.IsNull());
        owner.SetPointer(new TCounted(&deletions, 5));
        Memory::TSafePointer<TBase> later(owner);
        EXPECT_FALSE(earlier.IsNull());
        EXPECT_FALSE(later.IsNull());
        EXPECT_EQ(earlier->Value(), 5);
        EXPECT_EQ(later.GetPointer(), owner.GetPointer());
        const TBase& ref = later;
        EXPECT_EQ(ref.Value(), 5);
        EXPECT_EQ((*earlier).Value(), 5);
    }
    // Only the owner deletes at scope end, so the two copies ending as well leave the count at 1.
    EXPECT_EQ(deletions, 1);
}

// The owner's object is freed either when the owner ends or earlier by DeletePointer, which is
// here called twice. Afterwards the copy reads null and fails on access, and neither its own
// DeletePointer nor its end deletes a second time.
TEST(SafePointer, OwnerGoneLeavesCopiesFailingAndHarmless) {
    TCatchFailedChecks catcher;
    for (bool viaDelete : {false, true}) {
        int deletions = 0;
        // Both holders live on the heap so the owner can be destroyed while the copy is still in
        // use.
        auto owner = std::make_unique<Memory::TSafePointer<TBase>>();
        owner->SetPointer(new TCounted(&deletions));
        auto copy = std::make_unique<Memory::TSafePointer<TBase>>(*owner);
        if (viaDelete) {
            owner->DeletePointer();
            owner->DeletePointer();
        }
        owner.reset();
        EXPECT_EQ(deletions, 1);
        EXPECT_TRUE(copy->IsNull());
        EXPECT_EQ(FailedCheckText([&] { (*copy)->Value(); }).rfind(AccessFailure("operator ->"), 0), 0u);
        copy->DeletePointer();
        copy.reset();
        EXPECT_EQ(deletions, 1);
    }
}

// Covers the three misuse rules: setting a null object, DeletePointer from a copy that does not
// own, and a second SetPointer while the cell is set. None of them deletes anything.
TEST(SafePointer, OwnershipRulesBreakInvariants) {
    TCatchFailedChecks catcher;
    int deletions = 0;
    Memory::TSafePointer<TBase> owner;
    EXPECT_EQ(FailedCheckText([&] { owner.SetPointer(nullptr); }).rfind(
                  "Invariant test failed: Value!=NULL\nInvalid parameter.\nFunction=TSafePointer<T>::SetPointer", 0),
              0u);
    owner.SetPointer(new TCounted(&deletions));
    Memory::TSafePointer<TBase> copy(owner);
    EXPECT_EQ(FailedCheckText([&] { copy.DeletePointer(); })
                  .rfind("Invariant test failed: MIsOwner\nTrying to delete unowned pointer.\n"
                         "Function=TSafePointer<T>::DeletePointer",
                         0),
              0u);
    // A stack object offered while the owner is already set. The call is refused, so the count
    // stays 0 and this object is never handed to the owner.
    TCounted second;
    EXPECT_EQ(FailedCheckText([&] { owner.SetPointer(&second); })
                  .rfind("Invariant test failed: MValue->Value==NULL\nThe pointer has already been set.\n"
                         "Function=TSafePointer<T>::SetPointer",
                         0),
              0u);
    EXPECT_EQ(deletions, 0);
    // Only the owner's DeletePointer frees the object, moving the count from 0 to 1.
    owner.DeletePointer();
    EXPECT_EQ(deletions, 1);
    // The cell is free again: a new object reaches the earlier copy too.
    owner.SetPointer(new TCounted(&deletions, 9));
    EXPECT_EQ(copy->Value(), 9);
}

// A copy made by assignment never owns, just like one made by copy construction: view and other
// going away leave the object alive.
TEST(SafePointer, AssignedCopyNeverOwns) {
    int deletions = 0;
    {
        Memory::TSafePointer<TBase> owner;
        owner.SetPointer(new TCounted(&deletions));
        Memory::TSafePointer<TBase> view;
        view = owner;
        EXPECT_EQ(view->Value(), 7);
        {
            Memory::TSafePointer<TBase> other;
            other = owner;
        }
        EXPECT_EQ(deletions, 0);
        // Assigning over the owner gives up and deletes what it owned.
        owner = Memory::TSafePointer<TBase>();
        EXPECT_EQ(deletions, 1);
    }
    // The owner, now empty, and view end without a second deletion.
    EXPECT_EQ(deletions, 1);
}

} // namespace
