/*
 * Checks how object trees are copied, from a template or from a live object. One robot tree, built
 * by the fixture, carries references that point into itself and to an object outside it, so that
 * remapped and kept references can be told apart. CreateCopy puts the result into the scene, where
 * lifecycle messages run and the journal records them, while CloneTree returns a detached tree.
 * The last tests cover components the registry doesn't know and the invariants that end the
 * process when broken.
 */
#include "engine/data/copy.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/data/field_copy.h"
#include "engine/data/template.h"
#include "engine/math/quaternion.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Clears the journal after creating the outside object, so what a test finds there comes from its
// own steps.
class CopyTest : public DataTest {
protected:
    // Robot (Pointer) / Core (Health, Recorder) / Barrel (inactive, Recorder), with references
    // into the tree and to `outside`, a live object of the scene.
    std::unique_ptr<engine::Template> MakeRobot() {
        auto root = SceneObject::Create("Robot");
        root->SetLayer(5);
        root->SetTag("Enemy");
        root->GetTransform().SetLocalPose(Vec3(1, 2, 3), engine::Euler(0, 45, 0));
        root->GetTransform().SetLocalScale(Vec3(2, 2, 2));
        auto& pointer = root->Add<Pointer>();
        auto& coreObject = root->AdoptChild(SceneObject::Create("Core"));
        auto& health = coreObject.Add<Health>();
        health._maxHP = 7;
        health._label = "core";
        health._mood = Mood::Angry;
        health._tint = engine::Color::Red;
        health._falloff = engine::Curve::Linear(0, 1, 2, 0);
        health._steps = {4, 5};
        // Differs from the usual enabled state, so the copy test can see that the flag is carried
        // over.
        health.SetEnabled(false);
        coreObject.Add<Recorder>()._label = "Core";
        auto& barrel = coreObject.AdoptChild(SceneObject::Create("Barrel"));
        barrel.SetActive(false);
        barrel.Add<Recorder>()._label = "Barrel";
        // Added after the Core subtree has its recorders, so the order in which components were
        // added differs from the parent-first order the lifecycle test expects.
        root->Add<Recorder>()._label = "Robot";

        pointer._object = &coreObject;
        pointer._transform = &barrel.GetTransform();
        pointer._health = &health;
        pointer._any = outside->Get<Recorder>();
        // One inner, one outer and one root reference: the list tests that each element is judged
        // by itself.
        pointer._list = {&barrel, outside, root.get()};
        pointer._waypoint.marker = &coreObject;
        // References inside records inside a list, the deepest place the copier has to look for
        // them here.
        pointer._waypoints = {Waypoint{Vec3(1, 0, 0), 1, outside}, Waypoint{Vec3(2, 0, 0), 2, &barrel}};
        auto& plain = root->Add<Plain>();
        plain._note = engine::AssetRef<Note>(note);
        plain._turn = engine::Euler(10, 20, 30);
        // Needs more than 32 bits, so a copy through a 32-bit integer would lose it.
        plain._big = 1ll << 40;
        // Moving the root pointer hands over ownership but moves no object, so the raw pointers
        // set above stay valid inside the template.
        return std::make_unique<engine::Template>(std::move(root));
    }

    void SetUp() override {
        outside = &Scene().CreateObject("Outside");
        outside->Add<Recorder>()._label = "Outside";
        note = std::make_shared<Note>();
        DataJournal().clear();
    }

    // Owned by the scene, so it must outlive the checks that compare against it.
    SceneObject* outside = nullptr;
    std::shared_ptr<Note> note;
};

TEST_F(CopyTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    auto robot = MakeRobot();
    SceneObject& copy = engine::CreateCopy(*robot);
    // Find takes a path below the object it is called on, so the root's own name is not part of
    // it.
    SceneObject& core = *copy.Find("Core");
    SceneObject& barrel = *copy.Find("Core/Barrel");

    const auto& p = *copy.Get<Pointer>();
    EXPECT_EQ(p._object, &core);
    EXPECT_EQ(p._transform, &barrel.GetTransform());
    EXPECT_EQ(p._health.Get(), core.Get<Health>());
    EXPECT_EQ(p._any.Get(), outside->Get<Recorder>());
    ASSERT_EQ(p._list.size(), 3u);
    EXPECT_EQ(p._list[0], &barrel);
    EXPECT_EQ(p._list[1], outside);
    // The root counts as an inner object too: a reference to it must lead to the copy's root, not
    // to the template's.
    EXPECT_EQ(p._list[2], &copy);
    EXPECT_EQ(p._waypoint.marker, &core);
    ASSERT_EQ(p._waypoints.size(), 2u);
    EXPECT_EQ(p._waypoints[0].marker, outside);
    EXPECT_EQ(p._waypoints[1].marker, &barrel);
    EXPECT_EQ(p._waypoints[1].position, Vec3(2, 0, 0));

    // The template itself is untouched.
    const auto& original = *robot->Root().Get<Pointer>();
    // Remapping must write to the copy only; here the template's pointer still leads to its own
    // Core.
    EXPECT_EQ(original._object, robot->Root().Find("Core"));
}

TEST_F(CopyTest, CopyHasEveryFieldAndFlagAndOnlyTheRootIsRenamed) {
    auto robot = MakeRobot();
    SceneObject& copy = engine::CreateCopy(*robot);
    EXPECT_EQ(copy.Name(), "Robot(Clone)");
    EXPECT_EQ(robot->Name(), "Robot");
    EXPECT_EQ(copy.Child(0).Name(), "Core");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(copy.Find("Core/Barrel")->ActiveSelf());

    const Health& from = *robot->Root().Find("Core")->Get<Health>();
    const Health& h = *copy.Find("Core")->Get<Health>();
    // The two must be separate objects, or the value checks below would compare a component with
    // itself.
    EXPECT_NE(&h, &from);
    EXPECT_FALSE(h.Enabled());
    EXPECT_EQ(h._maxHP, 7);
    EXPECT_EQ(h._label, "core");
    EXPECT_EQ(h._mood, Mood::Angry);
    EXPECT_EQ(h._tint, engine::Color::Red);
    EXPECT_EQ(h._falloff, from._falloff);
    EXPECT_EQ(h._steps, from._steps);
    const Plain& plain = *copy.Get<Plain>();
    EXPECT_EQ(plain._note.Get(), note.get()) << "assets are shared, not copied";
    EXPECT_EQ(plain._turn, robot->Root().Get<Plain>()->_turn);
    EXPECT_EQ(plain._big, 1ll << 40);
    // Components keep their order on each object.
    ASSERT_EQ(copy.Components().size(), robot->Root().Components().size());
    // Index 0 is the transform, 1 the Pointer, 2 the Recorder and 3 the Plain, in the order
    // MakeRobot added them.
    EXPECT_TRUE(dynamic_cast<Recorder*>(copy.Components()[2].get()));
}

TEST_F(CopyTest, CreationAndActivationRunDuringTheCopyInSceneOrder) {
    auto robot = MakeRobot();
    // No frame is run before the journal is read, so the messages must have been sent by the time
    // CreateCopy returns.
    engine::CreateCopy(*robot);
    // Robot's recorder comes after Core's on the object list; the inactive Barrel gets nothing.
    EXPECT_EQ(DataJournal(),
              (std::vector<std::string>{"Robot.Create", "Robot.Activate", "Core.Create", "Core.Activate"}));
    auto& tree = robot->Root();
    EXPECT_FALSE(tree.Get<Recorder>()->HasCreated()) << "the template never gets lifecycle messages";
}

TEST_F(CopyTest, PlacementUnderAParent) {
    auto robot = MakeRobot();
    SceneObject& parent = Scene().CreateObject("Parent");
    // Moved and turned, so that a local pose and a world pose give different results below.
    parent.GetTransform().SetLocalPose(Vec3(10, 0, 0), engine::Euler(0, 90, 0));

    SceneObject& local = engine::CreateCopy(*robot, &parent);
    EXPECT_EQ(local.Parent(), &parent);
    // Without a given pose the template's local pose is kept and simply applies under the new
    // parent.
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vec3(1, 2, 3));

    SceneObject& placed = engine::CreateCopy(*robot, &parent, Vec3(0, 5, 0), engine::Euler(0, 180, 0));
    EXPECT_EQ(placed.Parent(), &parent);
    // A given pose is in world space. Taken as local, (0, 5, 0) would end up at (10, 5, 0) under
    // this parent. The tolerance allows for rounding in the conversion through the parent.
    EXPECT_LT(glm::distance(placed.GetTransform().Position(), Vec3(0, 5, 0)), 1e-4f);
    EXPECT_LT(engine::Angle(placed.GetTransform().Rotation(), engine::Euler(0, 180, 0)), 0.01f);

    SceneObject& root = engine::CreateCopy(*robot, nullptr, Vec3(4, 4, 4), engine::kIdentity);
    EXPECT_EQ(root.Parent(), nullptr);
    // Without a parent there is nothing to convert, so the position must match exactly.
    EXPECT_EQ(root.GetTransform().Position(), Vec3(4, 4, 4));
}

TEST_F(CopyTest, CopyOfALiveObject) {
    auto robot = MakeRobot();
    SceneObject& parent = Scene().CreateObject("Parent");
    parent.GetTransform().SetLocalPosition(Vec3(0, 10, 0));
    SceneObject& live = engine::CreateCopy(*robot, &parent);
    SceneObject& liveCore = *live.Find("Core");
    // Changed on the live object only, so finding it in the twin proves that the copy reads the
    // current state and not the template.
    live.Get<Pointer>()->_list.push_back(&liveCore);
    DataJournal().clear();

    // Only the subtree is copied, so Robot sends no messages. The copy has no parent, and its
    // position must therefore come from the world pose of the source: Core's local position alone
    // would miss the offsets of Robot and Parent.
    SceneObject& again = engine::CreateCopy(liveCore);
    EXPECT_EQ(again.Name(), "Core(Clone)");
    EXPECT_EQ(again.Parent(), nullptr);
    EXPECT_EQ(again.GetTransform().Position(), liveCore.GetTransform().Position())
        << "starts where the source is";
    EXPECT_EQ(DataJournal(), (std::vector<std::string>{"Core.Create", "Core.Activate"}));

    SceneObject& twin = engine::CreateCopy(live);
    // The suffix is added to the current name, so copies of copies collect one for each step.
    EXPECT_EQ(twin.Name(), "Robot(Clone)(Clone)");
    const auto& p = *twin.Get<Pointer>();
    EXPECT_EQ(p._object, twin.Find("Core"));
    // Core lies inside the copied tree this time, so the reference added above is remapped, while
    // the outside object in slot 1 is kept.
    EXPECT_EQ(p._list.back(), twin.Find("Core"));
    EXPECT_EQ(p._list[1], outside);
    EXPECT_EQ(twin.GetTransform().Position(), live.GetTransform().Position());
}

TEST_F(CopyTest, UnregisteredComponentsAreLeftOutAndLogged) {
    auto root = SceneObject::Create("Odd");
    root->Add<Unlisted>();
    root->Add<Health>()._maxHP = 3;
    engine::Template odd(std::move(root));
    SceneObject& copy = engine::CreateCopy(odd);
    // The transform and Health: Unlisted is skipped without stopping the components after it.
    EXPECT_EQ(copy.Components().size(), 2u);
    EXPECT_EQ(copy.Get<Health>()->_maxHP, 3);
    EXPECT_TRUE(Log().Contains("is not registered", engine::LogLevel::Error));
}

TEST_F(CopyTest, CloneTreeIsDetachedAndKeepsNames) {
    auto robot = MakeRobot();
    // The caller owns the result. Without a scene there are no lifecycle messages and no name
    // suffix, but inner references are remapped just as in CreateCopy.
    std::unique_ptr<SceneObject> clone = engine::CloneTree(robot->Root());
    EXPECT_EQ(clone->Name(), "Robot");
    EXPECT_EQ(clone->GetScene(), nullptr);
    EXPECT_TRUE(DataJournal().empty());
    EXPECT_EQ(clone->Get<Pointer>()->_object, clone->Find("Core"));
}

// A record that lists a field only while a flag is set: two of them with different flags have
// different field lists, which the copier cannot pair up.
struct Shifting {
    bool extended = false;
    int32_t first = 0;
    int32_t second = 0;
    // Both the names and the number of fields come from running this, so the list depends on the
    // object's state at the time of the copy.
    void Reflect(engine::Fields& f) {
        f("first", first);
        if (extended) f("second", second);
    }
};

// Doesn't derive from DataTest, so these tests run without its world. The threadsafe style starts
// the test program afresh for each death test instead of going on from a fork, which matters when
// other threads may be running.
class CopyDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CopyDeathTest, BrokenInvariantsOfTheDataLayerStop) {
    Shifting from{true, 1, 2};
    Shifting same{true, 0, 0};
    engine::FieldCopier copier;
    // Both flags are set, so both lists have two fields and pair up; this shows that the failure
    // below comes from the length alone.
    copier.CopyField(engine::MakeFieldRef(from), engine::MakeFieldRef(same));
    EXPECT_EQ(same.second, 2);

    // With the flag unset it lists one field against the two of the source. The parentheses in the
    // expected message are escaped because EXPECT_DEATH takes a regular expression.
    Shifting shorter;
    EXPECT_DEATH(copier.CopyField(engine::MakeFieldRef(from), engine::MakeFieldRef(shorter)),
                 "the two Reflect lists of one type differ \\(2 and 1 fields\\)");
    EXPECT_DEATH(engine::Template(nullptr), "a template holds a detached tree");
}

}  // namespace
}  // namespace sniper::testing
