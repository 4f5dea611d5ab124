/*
 * Checks what a playing clip does to the scene: its curves write transforms, active flags and
 * component fields, and its events call handlers on the animated object. Most tests wrap one clip
 * in a single-state controller and compare the scene after a known number of frames; the last
 * plays clips by name without a controller. Curve paths start at the animator's object and are
 * resolved once, so children must exist under their final names before the first frame. Long
 * single frames are used to show that no event is skipped or repeated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_events.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "tests/engine/animation/animation_fixture.h"

namespace sniper::testing {
namespace {

using engine::AnimationController;

/// Records the clip events it receives.
class EventLog : public engine::Behaviour {
public:
    // Kept in order of arrival, so a test can check the sequence as well as the number of calls.
    std::vector<std::string> marks;
    int total = 0;
    void Mark(const std::string& text) { marks.push_back(text); }
    void Add(int amount) { total += amount; }
};

class ClipTest : public AnimationTest {
protected:
    // Event names are bound to member functions here, before any clip plays. Mark receives the
    // event's string parameter and Add its integer one.
    ClipTest() {
        engine::AnimationEvents::Register<EventLog>("Mark", &EventLog::Mark);
        engine::AnimationEvents::Register<EventLog>("Add", &EventLog::Add);
        // Lets a step such as RunFrame(3.0) reach the clips at its full length; a lower limit on
        // frame time would cut it short and change which events are passed.
        tw.Clock().maxFrameTime = 10;  // long frames on purpose
    }

    /// An animator playing one state with `clip`, on an object that logs events.
    engine::Animator& Playing(std::shared_ptr<engine::AnimationClip> clip) {
        auto c = std::make_shared<AnimationController>();
        c->AddState(State("Play", std::move(clip)));
        engine::Animator& animator = AnimatedObject(c);
        // The log sits on the same object as the animator, where the clip's events look for their
        // handler. The pointer refers to the latest object made here; the scene object owns the
        // component.
        log = &animator.Owner().Add<EventLog>();
        return animator;
    }

    static engine::ClipEvent Event(float time, std::string function, std::string text = "", int amount = 0) {
        engine::ClipEvent e;
        e.time = time;
        e.function = std::move(function);
        e.stringParameter = std::move(text);
        e.intParameter = amount;
        return e;
    }

    // Null until Playing has been called.
    EventLog* log = nullptr;
};

TEST_F(ClipTest, CurvesWriteChildPoseAndReflectedFields) {
    auto clip = Clip("Open", 1.0f);
    Line(*clip, "Panel/Title", "localPosition.x", 0, 10);
    Line(*clip, "Panel/Title", "localEulerAngles.z", 0, 90);
    Line(*clip, "Panel/Title", "fillAmount", 0, 1, "Test.Fader");
    Line(*clip, "Panel/Title", "color.a", 1, 0, "Test.Fader");
    Line(*clip, "Panel", "localScale.y", 1, 3);
    engine::Animator& animator = Playing(clip);
    // Made after the animator but before the first frame, in time for the paths "Panel" and
    // "Panel/Title" to be resolved.
    engine::SceneObject& panel = tw.Scene().CreateObject("Panel", &animator.Owner());
    engine::SceneObject& title = tw.Scene().CreateObject("Title", &panel);
    title.GetTransform().SetLocalPosition({0, 7, 0});
    auto& fader = title.Add<Fader>();
    fader.color = {0.2f, 0.4f, 0.6f, 1};

    tw.Frames(1);   // start of the clip
    // 30 frames are 0.5 s, half of the clip, so each curve is at its midpoint: 0 to 10 gives 5, 0
    // to 90 gives 45, 1 to 3 gives 2.
    tw.Frames(30);  // half way
    engine::Vec3 position = title.GetTransform().LocalPosition();
    EXPECT_NEAR(position.x, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(position.y, 7.0f);  // channels without a curve keep their value
    EXPECT_NEAR(title.GetTransform().LocalEulerAngles().z, 45.0f, 1e-2f);
    EXPECT_NEAR(panel.GetTransform().LocalScale().y, 2.0f, 1e-3f);
    EXPECT_NEAR(fader.fillAmount, 0.5f, 1e-3f);
    EXPECT_NEAR(fader.color.a, 0.5f, 1e-3f);
    // Only alpha has a curve, so the red set above must survive the write to the colour.
    EXPECT_FLOAT_EQ(fader.color.r, 0.2f);
}

TEST_F(ClipTest, ActiveCurveStepsAndEulerCurvesKeepTheirOwnAngles) {
    auto clip = Clip("Blink", 1.0f);
    clip->AddCurve("Flash", "active", engine::Curve({{0, 1}, {0.5f, 0}}));
    // 170 degrees of pitch reads back as other angles; the clip must still reach 170.
    Line(*clip, "Flash", "localEulerAngles.x", 0, 170);
    engine::Animator& animator = Playing(clip);
    engine::SceneObject& flash = tw.Scene().CreateObject("Flash", &animator.Owner());
    tw.Frames(1);
    tw.Frames(24);  // 0.4 s: still on although a straight line would be below 0.5
    EXPECT_TRUE(flash.ActiveSelf());
    // 30 frames after the start the clip reaches the key at 0.5 s, whose value 0 switches the
    // object off.
    tw.Frames(6);
    EXPECT_FALSE(flash.ActiveSelf());
    // The clip has ended by the next check, yet its end value must still be applied over a change
    // made from outside. An inactive child goes on being written, too.
    flash.SetActive(true);  // the clip keeps it off from here on, and keeps turning it
    tw.Seconds(1);
    EXPECT_FALSE(flash.ActiveSelf());
    engine::Quat expected = engine::Euler(170, 0, 0);
    for (int frame = 0; frame < 2; ++frame) {
        tw.Frames(1);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1. Looking at two frames catches a rotation that drifts when it is written
        // again.
        EXPECT_NEAR(std::abs(glm::dot(flash.GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f);
    }
}

// The events are added out of order and must fire by time. The 3 s frame passes the end of the 1 s
// clip and delivers all that remain; the ten frames after it must add nothing.
TEST_F(ClipTest, EventsFireOnceEachInOrderEvenAcrossALongFrame) {
    auto clip = Clip("Shot", 1.0f);
    clip->AddEvent(Event(0.9f, "Mark", "C"));
    clip->AddEvent(Event(0.0f, "Mark", "start"));
    clip->AddEvent(Event(0.2f, "Mark", "A"));
    clip->AddEvent(Event(0.5f, "Mark", "B"));
    clip->AddEvent(Event(0.5f, "Add", "", 4));
    Playing(clip);
    tw.Frames(1);
    EXPECT_EQ(log->marks, (std::vector<std::string>{"start"}));
    tw.World().RunFrame(3.0);
    tw.Frames(10);
    EXPECT_EQ(log->marks, (std::vector<std::string>{"start", "A", "B", "C"}));
    EXPECT_EQ(log->total, 4);
}

TEST_F(ClipTest, LoopingClipFiresItsEventsOncePerLoop) {
    auto clip = Clip("Walk", 0.5f, true);
    clip->AddEvent(Event(0.25f, "Add", "", 1));
    Playing(clip);
    tw.Frames(1);
    // The event falls at 0.25 s in each 0.5 s loop. Stopping at 1.6 s leaves the clip 0.1 s into
    // its fourth loop, before that loop's event; the next step carries it to 2.0 s.
    tw.World().RunFrame(1.6);  // passes 0.25, 0.75 and 1.25
    EXPECT_EQ(log->total, 3);
    tw.World().RunFrame(0.4);  // and 1.75
    EXPECT_EQ(log->total, 4);
}

TEST_F(ClipTest, HandlerMayChangeTheStateAndMissingHandlerWarnsOnce) {
    // A handler that jumps elsewhere stops the rest of the old state's events.
    class Jumper : public engine::Behaviour {
    public:
        // Changes the state from inside event delivery, while later events of the same frame are
        // still due.
        void Jump() { Get<engine::Animator>()->Play("Other"); }
    };
    engine::AnimationEvents::Register<Jumper>("Jump", &Jumper::Jump);
    auto clip = Clip("Loop", 1.0f, true);
    clip->AddEvent(Event(0.1f, "Nobody"));
    clip->AddEvent(Event(0.2f, "Jump"));
    clip->AddEvent(Event(0.3f, "Mark", "after jump"));
    auto c = std::make_shared<AnimationController>();
    c->AddState(State("Loop", clip));
    c->AddState(State("Other"));
    engine::Animator& animator = AnimatedObject(c);
    // A local reference that hides the fixture's pointer, which stays null here because Playing is
    // not used.
    auto& log = animator.Owner().Add<EventLog>();
    animator.Owner().Add<Jumper>();
    tw.Frames(1);
    // One frame covers the whole loop. "Nobody" at 0.1 s has no handler and warns, "Jump" at 0.2 s
    // leaves the state, and so the mark at 0.3 s must not arrive.
    tw.World().RunFrame(1.0);
    EXPECT_TRUE(animator.IsInState("Other"));
    EXPECT_TRUE(log.marks.empty());
    animator.Play("Loop");
    tw.Frames(1);
    tw.World().RunFrame(1.0);
    // "Nobody" was reached in both passes but is reported once.
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(tw.Log().Contains("Nobody", engine::LogLevel::Warning));
}

TEST_F(ClipTest, RebindPicksUpARenamedChild) {
    auto clip = Clip("Open", 1.0f, true);
    Line(*clip, "Door", "localPosition.y", 2, 2);
    engine::Animator& animator = Playing(clip);
    engine::SceneObject& door = tw.Scene().CreateObject("Old", &animator.Owner());
    // The path "Door" finds no child on these frames, so nothing moves. Renaming alone does not
    // help later, as the failed lookup is kept until Rebind.
    tw.Frames(2);
    EXPECT_FLOAT_EQ(door.GetTransform().LocalPosition().y, 0.0f);

    door.SetName("Door");
    tw.Frames(2);
    EXPECT_FLOAT_EQ(door.GetTransform().LocalPosition().y, 0.0f);  // bindings are resolved once

    animator.Rebind();
    tw.Frames(1);
    EXPECT_FLOAT_EQ(door.GetTransform().LocalPosition().y, 2.0f);
}

TEST_F(ClipTest, ClipPlayerPlaysNamedClipsOnceOrLooping) {
    auto lift = Clip("Lift", 0.5f);
    Line(*lift, "", "localPosition.y", 0, 1);
    auto spin = Clip("Spin", 1.0f, true);
    Line(*spin, "", "localEulerAngles.y", 0, 360);
    engine::SceneObject& prop = tw.Scene().CreateObject("Prop");
    auto& player = prop.Add<engine::ClipPlayer>();
    player.AddClip(lift, "Lift");
    player.AddClip(spin, "Spin");
    EXPECT_FALSE(player.IsPlaying());  // no default clip to start with

    ASSERT_TRUE(player.Play("Lift"));
    tw.Seconds(1);
    EXPECT_FALSE(player.IsPlaying());  // once: stopped at the end, the end pose kept
    // The state stops after 0.5 s, but the position written last stays on the object.
    EXPECT_FLOAT_EQ(prop.GetTransform().LocalPosition().y, 1.0f);

    ASSERT_TRUE(player.Play("Spin"));
    // Three full turns of the 1 s clip: a looping clip does not stop by itself and needs Stop.
    tw.Seconds(3);
    EXPECT_TRUE(player.IsPlaying("Spin"));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Play("Missing"));

    // Jumping to the end and sampling writes that pose at once.
    player.Play("Lift");
    // No frame runs after Play here, so Sample alone has to apply the pose at normalised time 1,
    // the end of the 0.5 s clip.
    player.SetNormalizedTime("Lift", 1);
    player.Sample();
    EXPECT_FLOAT_EQ(prop.GetTransform().LocalPosition().y, 1.0f);
}

}  // namespace
}  // namespace sniper::testing
