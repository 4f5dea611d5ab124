/*
 * Moves an animated object out of its Animator's tree and back, calling Rebind after each move,
 * and checks which objects the looping clip still drives. The fixture builds a one-second clip
 * whose curves are straight lines, so a bound value is simply its end value times the clip's
 * phase. The test therefore computes the expected pose from Phase() and needs no fixed times.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "tests/engine/animation/animation_fixture.h"
#include "tests/engine/math/math_expect.h"

namespace sniper::testing {
namespace {

using engine::Vec3;
using engine::test::VecNear;

// A falling terrorist: one looping clip swings his arm and flaps the parachute (its position,
// rotation, a field of one of its components). When the chute is cut it leaves his tree.
class AnimatorRebindTest : public AnimationTest {
protected:
    // Curve paths are relative to the Animator's object, so "Harness/Chute" needs exactly this
    // parent chain and these names. The whole tree is built before the test advances the first
    // frame.
    AnimatorRebindTest() {
        auto fall = Clip("Fall", 1.0f, true);
        Line(*fall, "Arm", "localPosition.x", 0, 4);
        Line(*fall, "Harness/Chute", "localPosition.y", 0, 10);
        Line(*fall, "Harness/Chute", "localEulerAngles.z", 0, 90);
        Line(*fall, "Harness/Chute", "fillAmount", 0, 1, "Test.Fader");
        auto controller = std::make_shared<engine::AnimationController>();
        controller->AddState(State("Fall", fall));
        animator = &AnimatedObject(controller, "Terrorist");
        engine::SceneObject& terrorist = animator->Owner();
        arm = &tw.Scene().CreateObject("Arm", &terrorist);
        engine::SceneObject& harness = tw.Scene().CreateObject("Harness", &terrorist);
        chute = &tw.Scene().CreateObject("Chute", &harness);
        fader = &chute->Add<Fader>();
    }

    // Where the looping clip stands, 0 ... 1.
    float Phase() {
        // The normalised time goes on counting through the loops, so the whole part is cut off:
        // 1.25 becomes 0.25.
        float t = animator->GetCurrentStateNormalizedTime();
        return t - static_cast<float>(static_cast<int>(t));
    }

    engine::Animator* animator = nullptr;
    engine::SceneObject* arm = nullptr;
    engine::SceneObject* chute = nullptr;
    Fader* fader = nullptr;
};

TEST_F(AnimatorRebindTest, ObjectsThatLeftTheTreeKeepTheirPoseAndTheRestStillPlays) {
    tw.Seconds(0.25);
    ASSERT_GT(chute->GetTransform().LocalPosition().y, 1.0f);
    ASSERT_GT(fader->fillAmount, 0.1f);

    engine::SceneObject& wreck = tw.Scene().CreateObject("Wreck");
    wreck.GetTransform().SetPosition({0, 50, 0});
    chute->GetTransform().SetParent(&wreck.GetTransform(), true);
    animator->Rebind();
    // The pose is taken after Rebind, so the comparison below covers only the frames that follow
    // it.
    const Vec3 position = chute->GetTransform().Position();
    const engine::Quat rotation = chute->GetTransform().Rotation();
    const float fill = fader->fillAmount;
    tw.Log().Clear();

    tw.Seconds(0.5);
    EXPECT_TRUE(VecNear(chute->GetTransform().Position(), position));
    EXPECT_TRUE(engine::test::SameRotation(chute->GetTransform().Rotation(), rotation));
    EXPECT_EQ(fader->fillAmount, fill);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 4 * Phase(), 1e-4f);
    // Shows that the clip moved on: had it stopped after the first quarter second, the arm would
    // still match its phase.
    EXPECT_GT(Phase(), 0.5f);
    // One warning about the missing chute is allowed, but not one for every frame or curve.
    EXPECT_LE(tw.Log().Count(engine::LogLevel::Warning), 1);

    // Back under the terrorist and bound again, the chute flaps with the clip once more.
    chute->GetTransform().SetParent(&animator->Owner().Find("Harness")->GetTransform(), true);
    animator->Rebind();
    tw.Frames(1);
    EXPECT_NEAR(chute->GetTransform().LocalPosition().y, 10 * Phase(), 1e-3f);
    EXPECT_NEAR(fader->fillAmount, Phase(), 1e-4f);
}

}  // namespace
}  // namespace sniper::testing
