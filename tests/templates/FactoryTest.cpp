/*
 * Tests a clone factory that copies an object by its dynamic type. Clone works only when the exact
 * most-derived type was installed, with no fallback to an installed base class, and a repeated
 * Install throws std::invalid_argument while keeping the first entry.
 */
#include "templates/Factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Shapes {

// The virtual destructor makes TShape polymorphic, so the factory can see the dynamic type and
// clones can be deleted through a base pointer.
struct TShape {
    virtual ~TShape() = default;
    std::string Name;
};
struct TCircle : TShape {
    int Radius = 0;
};
struct TRing : TCircle {
    int Inner = 0;
};

} // namespace Shapes

namespace {

using Shapes::TCircle;
using Shapes::TRing;
using Shapes::TShape;

// Returns the std::invalid_argument message, or an empty string when nothing throws, so a missing
// throw shows up as a mismatch.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

TEST(CloneFactory, ClonesByMostDerivedClass) {
    Factory::TCloneFactory<TShape> factory;
    factory.Install<TCircle>();
    factory.Install<TRing>();
    TRing ring;
    ring.Name = "r";
    ring.Radius = 5;
    ring.Inner = 2;
    // Passing the ring as a TShape checks that lookup uses the dynamic type.
    const TShape& asShape = ring;
    std::unique_ptr<TShape> copy(factory.Clone(asShape));
    auto* copied = dynamic_cast<TRing*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &ring);
    EXPECT_EQ(copied->Name, "r");
    EXPECT_EQ(copied->Radius, 5);
    EXPECT_EQ(copied->Inner, 2);
}

TEST(CloneFactory, SecondInstallFailsAndKeepsTheFirst) {
    Factory::TCloneFactory<TShape> factory;
    factory.Install<TCircle>();
    EXPECT_EQ(ErrorOf([&] { factory.Install<TCircle>(); }),
              "Shapes::TCircle is already installed in factory.");
    TCircle circle;
    circle.Radius = 3;
    std::unique_ptr<TShape> copy(factory.Clone(circle));
    EXPECT_EQ(dynamic_cast<TCircle&>(*copy).Radius, 3);
}

TEST(CloneFactory, NoFallbackToARegisteredBaseClass) {
    Factory::TCloneFactory<TShape> factory;
    factory.Install<TCircle>();
    TRing ring;
    EXPECT_EQ(ErrorOf([&] { delete factory.Clone(ring); }), "Shapes::TRing is not installed in factory.");
    Factory::TCloneFactory<TShape> empty;
    TCircle circle;
    EXPECT_EQ(ErrorOf([&] { delete empty.Clone(circle); }), "Shapes::TCircle is not installed in factory.");
}

} // namespace
