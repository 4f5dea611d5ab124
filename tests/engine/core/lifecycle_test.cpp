/*
 * Pins down when behaviours get their messages, by comparing the journal that Recorder fills with
 * the expected lines. Creation and activation happen during the call that makes a behaviour live
 * in the scene. FirstFrame, Frame and AfterFrame wait for the next Frames call and go out as
 * separate passes in scene order. Destroy takes effect at the end of a frame, or after its delay,
 * while DestroyNow acts within the call. Tests clear the journal between steps so that a
 * comparison shows one step alone.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/engine/core/journal.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::SceneObject;
using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    TestWorld tw;
};

TEST_F(LifecycleTest, LoadedTreeGetsCreateAndActivateInSceneOrderThenFirstFrameBeforeFrame) {
    auto root = SceneObject::Create("A");
    root->Add<Recorder>("A1");
    root->Add<Recorder>("A2");
    auto child = SceneObject::Create("B");
    child->Add<Recorder>("B1");
    root->AdoptChild(std::move(child));
    // The tree was built outside the scene, so nothing has been sent until now. A1 is already
    // active when A2 gets its OnCreate, so OnActivate can't count on a later component having been
    // created.
    tw.Scene().Attach(std::move(root));
    EXPECT_EQ(Journal(),
              (Lines{"A1.Create", "A1.Activate", "A2.Create", "A2.Activate", "B1.Create", "B1.Activate"}));

    Journal().clear();
    tw.Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A1.FirstFrame", "A2.FirstFrame", "B1.FirstFrame", "A1.Frame", "A2.Frame",
                                "B1.Frame", "A1.AfterFrame", "A2.AfterFrame", "B1.AfterFrame"}));
    Journal().clear();
    tw.Frames(1);
    EXPECT_EQ(Journal(),
              (Lines{"A1.Frame", "A2.Frame", "B1.Frame", "A1.AfterFrame", "A2.AfterFrame", "B1.AfterFrame"}));
}

// A manager looking up another at its creation must find objects later in the same file.
class LooksUpOthers : public engine::Behaviour {
public:
    void OnCreate() override {
        Journal().push_back(Owner().GetScene()->FindFirst<Recorder>() ? "found" : "missing");
    }
};

TEST_F(LifecycleTest, CreationSeesTheWholeAttachedTree) {
    auto root = SceneObject::Create("Root");
    root->Add<LooksUpOthers>();
    auto later = SceneObject::Create("Later");
    later->Add<Recorder>();
    root->AdoptChild(std::move(later));
    tw.Scene().Attach(std::move(root));
    // Only the first line counts, because the Recorder on Later adds its own lines once its turn
    // comes.
    EXPECT_EQ(Journal().front(), "found");
}

class SpawnsInFrame : public engine::Behaviour {
public:
    void OnFrame() override {
        // Without this flag the second frame would spawn another copy and add its lines to the
        // expected ones.
        if (spawned) return;
        spawned = true;
        Journal().push_back("spawn.begin");
        auto copy = SceneObject::Create("Copy");
        copy->Add<Recorder>();
        Owner().GetScene()->Attach(std::move(copy));
        Journal().push_back("spawn.end");
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectMadeDuringFrameStartsNowAndUpdatesFromTheNextFrame) {
    tw.Scene().CreateObject("Spawner").Add<SpawnsInFrame>();
    tw.Frames(1);
    // The copy's Create and Activate lie between the two spawn lines, so they run inside Attach.
    // It gets no AfterFrame here, although that pass comes later in the same frame.
    EXPECT_EQ(Journal(), (Lines{"spawn.begin", "Copy.Create", "Copy.Activate", "spawn.end"}));
    Journal().clear();
    tw.Frames(1);
    EXPECT_EQ(Journal(), (Lines{"Copy.FirstFrame", "Copy.Frame", "Copy.AfterFrame"}));
}

TEST_F(LifecycleTest, DeactivationAndReactivation) {
    SceneObject& parent = tw.Scene().CreateObject("P");
    parent.Add<Recorder>();
    SceneObject& child = tw.Scene().CreateObject("C", &parent);
    child.Add<Recorder>();
    auto dormant = SceneObject::Create("D");  // inactive from the start: created at first activation
    dormant->SetActive(false);
    dormant->Add<Recorder>();
    SceneObject& d = parent.AdoptChild(std::move(dormant));
    tw.Frames(1);
    Journal().clear();

    parent.SetActive(false);
    // The parent comes before its child, and D is absent because it was never activated.
    EXPECT_EQ(Journal(), (Lines{"P.Deactivate", "C.Deactivate"}));
    EXPECT_FALSE(child.IsActiveInScene());
    Journal().clear();
    tw.Frames(1);
    EXPECT_TRUE(Journal().empty());

    parent.SetActive(true);
    // Coming back sends Activate without a second Create. D stays silent, as its own flag is still
    // off.
    EXPECT_EQ(Journal(), (Lines{"P.Activate", "C.Activate"}));
    Journal().clear();
    d.SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"D.Create", "D.Activate"}));
    Journal().clear();
    tw.Frames(1);
    EXPECT_EQ(JournalOf("D."), (Lines{"D.FirstFrame", "D.Frame", "D.AfterFrame"}));
    EXPECT_EQ(JournalOf("P."), (Lines{"P.Frame", "P.AfterFrame"}));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameGetsFirstFrameOnlyOnceEnabled) {
    auto object = SceneObject::Create("X");
    auto& recorder = object->Add<Recorder>();
    recorder.SetEnabled(false);
    tw.Scene().Attach(std::move(object));
    // A disabled behaviour on an active object is still created and only its activation waits. On
    // an inactive object even OnCreate waits, as with D in the test above.
    EXPECT_EQ(Journal(), (Lines{"X.Create"}));
    tw.Frames(3);
    EXPECT_EQ(Journal(), (Lines{"X.Create"}));

    recorder.SetEnabled(true);
    EXPECT_EQ(Journal().back(), "X.Activate");
    Journal().clear();
    tw.Frames(1);
    EXPECT_EQ(Journal(), (Lines{"X.FirstFrame", "X.Frame", "X.AfterFrame"}));

    // Turning it off and on again must not bring back FirstFrame; the lines these two calls write
    // are cleared before the check.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    Journal().clear();
    tw.Frames(1);
    EXPECT_EQ(Journal(), (Lines{"X.Frame", "X.AfterFrame"})) << "first frame runs once";
}

TEST_F(LifecycleTest, EnabledThenDisabledBeforeItsFirstFrameGetsNone) {
    auto& recorder = tw.Scene().CreateObject("Y").Add<Recorder>();
    // Y is already active from Add, so it gets a Deactivate, but the frames that follow find it
    // disabled and its FirstFrame stays due until it is enabled again.
    recorder.SetEnabled(false);
    tw.Frames(2);
    EXPECT_EQ(Journal(), (Lines{"Y.Create", "Y.Activate", "Y.Deactivate"}));
    recorder.SetEnabled(true);
    tw.Frames(1);
    EXPECT_EQ(JournalOf("Y.FirstFrame").size(), 1u);
}

class DestroysOther : public engine::Behaviour {
public:
    engine::Ref<SceneObject> target;
    bool aliveAfterDestroyCall = false;
    void OnFrame() override {
        // The Ref is null once the target is gone, so later frames stop here and don't destroy it
        // twice.
        if (!target) return;
        engine::Destroy(*target);
        aliveAfterDestroyCall = static_cast<bool>(target);
        Journal().push_back("destroy.called");
    }
};

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& victim = tw.Scene().CreateObject("V");
    victim.Add<Recorder>();
    // The tag VC begins with V, so JournalOf("V") below returns the lines of both parent and
    // child.
    tw.Scene().CreateObject("V/child", &victim).Add<Recorder>("VC");
    engine::Ref<SceneObject> victimRef = victim;
    // Made after the victim, so V and VC have had their OnFrame when the killer runs; their
    // AfterFrame still follows the Destroy call.
    auto& killer = tw.Scene().CreateObject("K").Add<DestroysOther>();
    killer.target = victimRef;
    tw.Frames(1);
    EXPECT_TRUE(killer.aliveAfterDestroyCall) << "Ref stays valid until the frame ends";
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(victimRef, nullptr);
    // The victim ran its whole frame before the destruction took effect.
    EXPECT_EQ(JournalOf("V"), (Lines{"V.Create", "V.Activate", "VC.Create", "VC.Activate", "V.FirstFrame",
                                     "VC.FirstFrame", "V.Frame", "VC.Frame", "V.AfterFrame", "VC.AfterFrame",
                                     "V.Deactivate", "VC.Deactivate", "V.Destroyed", "VC.Destroyed"}));
    EXPECT_EQ(tw.Scene().FindObject("V"), nullptr);
}

TEST_F(LifecycleTest, DelayedAndImmediateDestruction) {
    SceneObject& later = tw.Scene().CreateObject("Later");
    engine::Ref<SceneObject> laterRef = later;
    engine::Destroy(later, 0.5f);
    // 0.45 s is short of the 0.5 s delay and the further 0.1 s makes 0.55 s, so both checks keep
    // some distance from the moment of destruction.
    tw.Seconds(0.45);
    EXPECT_TRUE(laterRef);
    tw.Seconds(0.1);
    EXPECT_FALSE(laterRef);

    SceneObject& now = tw.Scene().CreateObject("Now");
    auto& recorder = now.Add<Recorder>();
    engine::Ref<Recorder> recorderRef = recorder;
    // Takes effect without a frame: the Ref is null on the next line. From here on now and
    // recorder must not be used.
    engine::DestroyNow(now);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(Journal().back(), "Now.Destroyed");
}

TEST_F(LifecycleTest, OnDestroyedOnlyAfterOnCreate) {
    auto object = SceneObject::Create("Never");
    object->SetActive(false);
    object->Add<Recorder>();
    SceneObject& attached = tw.Scene().Attach(std::move(object));
    engine::DestroyNow(attached);
    // The object was never active, so OnCreate never ran, and OnDestroyed is left out to match.
    // Cleanup there can therefore rely on OnCreate having run.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    SceneObject& object = tw.Scene().CreateObject("O");
    auto& a = object.Add<Recorder>("a");
    object.Add<Recorder>("b");
    engine::Ref<Recorder> aRef = a;
    // Destroying a single component is deferred just like an object: a still gets its full frame
    // before Deactivate and Destroyed, while b stays on the object.
    engine::Destroy(a);
    tw.Frames(1);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(object.GetAll<Recorder>().size(), 1u);
    EXPECT_EQ(JournalOf("a."), (Lines{"a.Create", "a.Activate", "a.FirstFrame", "a.Frame", "a.AfterFrame",
                                      "a.Deactivate", "a.Destroyed"}));
}

TEST_F(LifecycleTest, AddingAComponentToALiveObjectStartsItAtOnce) {
    SceneObject& object = tw.Scene().CreateObject("Live");
    object.Add<Recorder>();
    EXPECT_EQ(Journal(), (Lines{"Live.Create", "Live.Activate"}));
}

}  // namespace
}  // namespace sniper::testing
