/*
 * Checks lookups by type, name and path, moves between parents, and the helper that keeps one
 * instance of a behaviour per world. Searches by type or by bare name skip objects that are
 * inactive, also through a parent, unless asked to include them; lookups by path reach them
 * regardless. The instance tests use Manager, which claims its place when created, must be set up
 * once, and loses the whole object of a duplicate.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::SceneObject;

class Level : public engine::Behaviour {};
class RifleLevel : public Level {};
class Marker : public engine::Component {};

class FindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Root ─ Hidden(inactive) ─ Deep(RifleLevel, Marker)
        //      └ Shown ─ Leaf(Level)
        root = &tw.Scene().CreateObject("Root");
        hidden = &tw.Scene().CreateObject("Hidden", root);
        deep = &tw.Scene().CreateObject("Deep", hidden);
        deep->Add<RifleLevel>();
        deep->Add<Marker>();
        shown = &tw.Scene().CreateObject("Shown", root);
        leaf = &tw.Scene().CreateObject("Leaf", shown);
        leaf->Add<Level>();
        // Only Hidden is switched off, yet Deep below it counts as inactive too, which is what the
        // lookups by type rely on.
        hidden->SetActive(false);
    }
    TestWorld tw;
    SceneObject *root, *hidden, *deep, *shown, *leaf;
};

TEST_F(FindTest, BaseClassesAndInactiveObjects) {
    EXPECT_EQ(tw.Scene().FindFirst<Level>(), leaf->Get<Level>()) << "inactive Deep is skipped";
    // Hidden was created before Shown, so its subtree comes first in scene order and Deep wins
    // over Leaf.
    EXPECT_EQ(tw.Scene().FindFirst<Level>(true), deep->Get<RifleLevel>()) << "scene order, base class";
    EXPECT_EQ(tw.Scene().FindAll<Level>().size(), 1u);
    EXPECT_EQ(tw.Scene().FindAll<Level>(true).size(), 2u);
    EXPECT_EQ(root->GetInChildren<RifleLevel>(), nullptr);
    EXPECT_NE(root->GetInChildren<RifleLevel>(true), nullptr);
    EXPECT_EQ(root->GetAllInChildren<engine::Component>(true).size(), 5u + 3u)
        << "5 transforms, 3 components";
    // The search upwards begins at the object itself, so Deep finds its own Marker. Leaf finds no
    // RifleLevel because its line of parents is Shown and Root, not Hidden.
    EXPECT_EQ(deep->Get<Marker>(), deep->GetInParent<Marker>());
    EXPECT_EQ(leaf->GetInParent<RifleLevel>(), nullptr);
}

TEST_F(FindTest, PathsAndNames) {
    EXPECT_EQ(root->GetTransform().Find("Hidden/Deep"), &deep->GetTransform());
    EXPECT_EQ(root->Find("Shown/Leaf"), leaf);
    EXPECT_EQ(root->Find("Shown/Nope"), nullptr);
    EXPECT_EQ(tw.Scene().Find("Root/Hidden/Deep"), deep);
    EXPECT_EQ(tw.Scene().FindObject("Deep"), nullptr);
    EXPECT_EQ(tw.Scene().FindObject("Deep", true), deep);
    EXPECT_EQ(deep->Path(), "Root/Hidden/Deep");
}

TEST_F(FindTest, ReparentingKeepsWorldPoseAndUpdatesActivity) {
    shown->GetTransform().SetLocalPosition({10, 0, 0});
    leaf->GetTransform().SetLocalPosition({1, 2, 3});
    leaf->SetParent(hidden);
    EXPECT_FALSE(leaf->IsActiveInScene());
    EXPECT_NEAR(leaf->GetTransform().Position().x, 11, 1e-5);
    // With false the local position is carried over as it stands. The move before turned local x
    // from 1 into 10 + 1 = 11, as Hidden sits at the origin, so x stays 11 here.
    leaf->SetParent(nullptr, false);
    EXPECT_TRUE(leaf->IsActiveInScene());
    EXPECT_NEAR(leaf->GetTransform().Position().x, 11, 1e-5) << "kept world pose as local";
    EXPECT_EQ(tw.Scene().Roots().back().get(), leaf);
}

TEST(ReparentingTest, OutsideASceneAChildStaysUnderAParent) {
    TestWorld tw;
    auto root = SceneObject::Create("Template");
    SceneObject& child = root->AdoptChild(SceneObject::Create("Part"));
    // There is no scene whose roots could take over the child, so the call logs an error and
    // leaves the tree as it was.
    child.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), root.get());
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_TRUE(tw.Log().Contains("outside a scene", engine::LogLevel::Error));
}

class Manager : public engine::Behaviour {
public:
    int setUps = 0;
    static Manager* Instance() {
        return engine::SingleInstance<Manager>::Get([](Manager& m) { ++m.setUps; });
    }
    void OnCreate() override {
        engine::SingleInstance<Manager>::Claim(*this, engine::DuplicatePolicy::DestroyNewObject,
                                               [] { return Instance(); });
    }
};

TEST(SingleInstanceTest, FirstFoundIsSetUpOnceAndDuplicatesGo) {
    TestWorld tw;
    SceneObject& first = tw.Scene().CreateObject("First");
    Manager& manager = first.Add<Manager>();
    SceneObject& second = tw.Scene().CreateObject("Second");
    // A Ref turns null once its object is destroyed, whereas the plain reference second must not
    // be used after that.
    engine::Ref<SceneObject> secondRef = second;
    second.Add<Manager>();
    EXPECT_EQ(Manager::Instance(), &manager);
    EXPECT_EQ(manager.setUps, 1);
    tw.Frames(1);
    EXPECT_FALSE(secondRef) << "the duplicate destroyed its object";
    EXPECT_TRUE(engine::SingleInstance<Manager>::Record().isInitialized);
}

TEST(SingleInstanceTest, EachWorldStartsWithoutAnInstance) {
    {
        TestWorld tw;
        tw.Scene().CreateObject("M").Add<Manager>();
        EXPECT_NE(Manager::Instance(), nullptr);
    }
    // Starts only after the block has ended the first world, since two worlds may not run at once.
    TestWorld fresh;
    EXPECT_EQ(engine::SingleInstance<Manager>::Recorded(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace
}  // namespace sniper::testing
