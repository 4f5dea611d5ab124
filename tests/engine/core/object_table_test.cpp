// Refs across worlds: one table of slots serves every world, and generations never repeat.

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Ref;
using engine::SceneObject;

TEST(ObjectTableTest, ARefFromAnEndedWorldStaysNullWhenItsSlotIsReused) {
    Ref<SceneObject> stale;
    {
        TestWorld first;
        stale = first.Scene().CreateObject("Old");
    }
    TestWorld second;
    bool reused = false;
    for (int i = 0; i < 16; ++i)
        reused |= second.Scene().CreateObject("New").Handle().index == stale.Handle().index;
    ASSERT_TRUE(reused) << "the next world takes the freed slots";
    EXPECT_FALSE(stale);
}

TEST(ObjectTableTest, ATreeMadeOutsideAnyWorldOutlivesWorlds) {
    // Like a template, or a test's tree built before its world.
    auto tree = SceneObject::Create("Template");
    SceneObject& part = tree->AdoptChild(SceneObject::Create("Part"));
    Ref<SceneObject> partRef = part;
    for (int i = 0; i < 2; ++i) {
        TestWorld tw;
        tw.Scene().CreateObject("Other");
        EXPECT_EQ(partRef.Get(), &part);
    }
    EXPECT_EQ(partRef.Get(), &part);
    tree.reset();
    EXPECT_FALSE(partRef);
}

}  // namespace
}  // namespace sniper::testing
