/*
 * Checks the two-way mapping between component names and classes: a name makes an object, and an
 * object gives back its name. A lookup that finds nothing gives null, an empty name or false.
 */
#include "engine/data/component_registry.h"

#include <gtest/gtest.h>

#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

TEST(ComponentRegistryTest, CreatesByNameAndByPrototypeAndMatchesBaseNames) {
    engine::ComponentRegistry registry;
    registry.Add<Health>("Test.Health");
    registry.Add<ArmoredHealth>("Test.ArmoredHealth");
    registry.Add<Health>("Test.Health");  // again: no change

    auto made = registry.Create("Test.ArmoredHealth");
    ASSERT_TRUE(dynamic_cast<ArmoredHealth*>(made.get()));
    EXPECT_EQ(registry.NameOf(*made), "Test.ArmoredHealth");
    // CreateLike goes by the dynamic type, as the argument here is an ArmoredHealth behind a base
    // pointer.
    EXPECT_TRUE(dynamic_cast<ArmoredHealth*>(registry.CreateLike(*made).get()));
    EXPECT_TRUE(registry.IsInstance("Test.Health", *made));
    // Matching runs one way: a derived object passes for its base name, not the reverse.
    EXPECT_FALSE(registry.IsInstance("Test.ArmoredHealth", Health()));
    EXPECT_FALSE(registry.IsInstance("Test.Nope", *made));

    EXPECT_FALSE(registry.Create("Test.Nope"));
    EXPECT_FALSE(registry.CreateLike(Pointer()));
    EXPECT_EQ(registry.NameOf(Pointer()), "");

    // Transform is known for references by type but never made here.
    engine::SceneObject object;
    EXPECT_TRUE(registry.IsInstance("Transform", object.GetTransform()));
    EXPECT_FALSE(registry.Create("Transform"));
}

TEST(ComponentRegistryTest, ANameKeepsItsFirstClass) {
    engine::ComponentRegistry registry;
    registry.Add<Health>("Test.Thing");
    // The second Add is dropped whole, so Pointer doesn't get a name either.
    registry.Add<Pointer>("Test.Thing");
    EXPECT_TRUE(dynamic_cast<Health*>(registry.Create("Test.Thing").get()));
    EXPECT_EQ(registry.NameOf(Pointer()), "");
}

}  // namespace
}  // namespace sniper::testing
