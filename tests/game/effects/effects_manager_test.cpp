/*
 * Checks each effect that EffectsManager spawns: earning numbers, plus-money texts, rising coins,
 * shines and coin bursts. The fixture builds small templates in code, so a test calls one spawn
 * method, finds the copy by its "(Clone)" name and follows it frame by frame until it is gone.
 * Frames are a sixtieth of a second, which turns the frame counts into times. A burst also changes
 * the render mode of the shared canvas, and EffectCopies keeps track of the copies so that a level
 * change can remove them together.
 */
#include "game/effects/effects_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/effects/coin_entity_3d.h"
#include "game/effects/earning_item.h"
#include "game/effects/effect_copies.h"
#include "game/effects/effects_script.h"
#include "tests/game/effects/effects_fixture.h"

namespace sniper::testing {
namespace {

using engine::Vec3;

class EffectsManagerTest : public EffectsFixture {
protected:
    EffectsManagerTest() {
        engine::SceneObject& cameraObject = Object("Camera", {0, 1, -10});
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.Add<engine::Camera>();

        engine::SceneObject& object = Object("Effects");
        // The object stays inactive while the manager's fields are filled, so that it wakes with
        // its templates and targets already set.
        object.SetActive(false);
        manager = &object.Add<EffectsManager>();
        manager->earningPanel = &Object("EarningPanel").GetTransform();
        manager->earningTemplate = EarningTemplate();
        manager->oldMoneyEffectTr = &Object("OldMoney").GetTransform();
        manager->oldMoneyEffectTemplate = OldMoneyTemplate();
        manager->coinTemplate = CoinTemplate();
        manager->m_moneyHolderTr = &Object("MoneyHolder").GetTransform();
        manager->m_coinEffect = MakeTemplate(engine::SceneObject::Create("Burst"));
        manager->m_coinModel = MakeTemplate(engine::SceneObject::Create("BurstCoin"));
        manager->m_speedOfEffectFlyCurve = engine::Curve::Linear(0, 1, 1, 1);
        manager->canvas = &Object("Canvas").Add<engine::Canvas>();
        object.SetActive(true);
    }

    /// An animator whose controller has the states "Idle" and "Show".
    static engine::Animator& ShowAnimator(engine::SceneObject& object) {
        // The tests ask for a state by its name, so the states carry nothing else.
        auto controller = std::make_shared<engine::AnimationController>();
        for (const char* name : {"Idle", "Show"}) {
            engine::AnimatorState state;
            state.name = name;
            controller->AddState(state);
        }
        auto& animator = object.Add<engine::Animator>();
        animator.controller = engine::AssetRef<engine::AnimationController>(controller);
        return animator;
    }

    static engine::AssetRef<engine::Template> EarningTemplate() {
        auto root = engine::SceneObject::Create("Earning");
        // The label is a child of the template root, so each copy brings its own text along with
        // the item that refers to it.
        engine::SceneObject& label = root->AdoptChild(engine::SceneObject::Create("Label"));
        auto& item = root->Add<EarningItem>();
        item.earnText = &label.Add<engine::Text>();
        item.animator = &ShowAnimator(*root);
        return MakeTemplate(std::move(root));
    }

    static engine::AssetRef<engine::Template> OldMoneyTemplate() {
        auto root = engine::SceneObject::Create("OldMoney");
        // The tilt gives the plus-money test something to look for: a copy must keep its
        // template's rotation.
        root->GetTransform().SetLocalEulerAngles({0, 0, 30});
        auto& script = root->Add<EffectsScript>();
        script.moneyText = &root->Add<engine::Text>();
        return MakeTemplate(std::move(root));
    }

    static engine::AssetRef<engine::Template> CoinTemplate() {
        auto root = engine::SceneObject::Create("Coin");
        auto& coin = root->Add<CoinEntity3D>();
        coin.animator = &ShowAnimator(*root);
        return MakeTemplate(std::move(root));
    }

    engine::SceneObject* Find(std::string_view name) { return tw.Scene().FindObject(name); }

    engine::Camera* camera = nullptr;
    EffectsManager* manager = nullptr;
};

TEST_F(EffectsManagerTest, TheEarningNumberShowsAtTheScreenPointOfThePlaceForOneSecond) {
    struct Case {
        const char* name;
        Vec3 worldPos;
    };
    // The camera stands at z = -10, so z = -20 lies behind it. The number is still expected
    // exactly where WorldToScreen puts the point, without special treatment.
    const Case cases[] = {{"in front", {2, 3, 5}}, {"behind the camera", {1, 1, -20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsManager::Instance()->CreateEarningEffect(c.worldPos, 1500);
        engine::SceneObject* copy = Find("Earning(Clone)");
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetTransform().Parent(), manager->earningPanel.Get());
        const Vec3 expected = camera->WorldToScreen(c.worldPos);
        EXPECT_NEAR(glm::length(copy->GetTransform().Position() - expected), 0, 1e-3);
        EarningItem& item = *copy->Get<EarningItem>();
        EXPECT_EQ(item.earnText->text, "1.50k");
        EXPECT_TRUE(item.animator->IsInState("Show"));
        // 58 frames are about 0.97 seconds and the 4 below bring it to 1.03, so the two checks sit
        // on either side of the one second.
        tw.Frames(58);
        EXPECT_TRUE(copy->IsAlive());
        tw.Frames(4);
        EXPECT_EQ(Find("Earning(Clone)"), nullptr);
    }
}

TEST_F(EffectsManagerTest, ThePlusMoneyTextRisesAndGoesAfterItsTime) {
    // The last two arguments are the time of half a second and the rise of 60 units a second.
    manager->SpawnOldMoneyEffect({100, 200, 0}, 42, 0.5f, 60);
    engine::SceneObject* copy = Find("OldMoney(Clone)");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform().Parent(), manager->oldMoneyEffectTr.Get());
    EXPECT_NEAR(copy->GetTransform().EulerAngles().z, 30, 1e-3);
    EXPECT_EQ(copy->Get<EffectsScript>()->moneyText->text, "+42");
    tw.Frames(15);
    const Vec3 moved = copy->GetTransform().Position() - Vec3{100, 200, 0};
    EXPECT_NEAR(moved.x, 0, 1e-3);
    EXPECT_NEAR(moved.y, 15, 1e-2);  // 60 units a second for a quarter second
    // 35 frames in all, about 0.58 seconds, are past the half second.
    tw.Frames(20);
    EXPECT_EQ(Find("OldMoney(Clone)"), nullptr);
}

TEST_F(EffectsManagerTest, TheCoinRisesAtItsSpeedFacingTheCameraAndGoesAfterItsTime) {
    manager->Create3DCoinEffect({0, 1, 0}, 2, 0.5f, 1.5f, true);
    engine::SceneObject* copy = Find("Coin(Clone)");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    // Coin and camera are both at height 1 and x = 0, so the direction to the camera is exactly
    // -z.
    EXPECT_NEAR(glm::length(copy->GetTransform().Forward() - Vec3{0, 0, -1}), 0, 1e-4);
    CoinEntity3D& coin = *copy->Get<CoinEntity3D>();
    EXPECT_FLOAT_EQ(coin.animator->speed, 1.5f);
    EXPECT_TRUE(coin.animator->IsInState("Show"));
    tw.Frames(20);
    // 20 frames are a third of a second; at 1.5 units a second the coin climbs 0.5 from its start
    // at 1.
    EXPECT_NEAR(copy->GetTransform().Position().y, 1.5f, 1e-2);
    tw.Frames(12);
    EXPECT_EQ(Find("Coin(Clone)"), nullptr);
}

TEST_F(EffectsManagerTest, TheShineStartsAtOneTenthScaleWhateverTheTemplatesScale) {
    // The scale is set and not multiplied: neither the template's scale of 4 nor the parent's
    // scale of 3 may show in the local value.
    for (float templateScale : {1.0f, 4.0f}) {
        SCOPED_TRACE(templateScale);
        auto root = engine::SceneObject::Create("Shine");
        root->GetTransform().SetLocalScale({templateScale, templateScale, templateScale});
        manager->shineTemplate = MakeTemplate(std::move(root));
        // Each pass makes a new parent, so its child count covers just this pass's shine.
        engine::SceneObject& parent = Object("Target", {5, 0, 0});
        parent.GetTransform().SetLocalScale({3, 3, 3});
        manager->CreateShineEffect(&parent.GetTransform(), {0, 1, 0}, 0.25f);
        ASSERT_EQ(parent.ChildCount(), 1);
        const engine::Transform& shine = parent.Child(0).GetTransform();
        EXPECT_EQ(shine.LocalScale(), (Vec3{0.1f, 0.1f, 0.1f}));
        EXPECT_EQ(shine.LocalPosition(), (Vec3{0, 1, 0}));
        // 17 frames are about 0.28 seconds, just over the quarter second given.
        tw.Frames(17);
        EXPECT_EQ(parent.ChildCount(), 0);
    }
}

TEST_F(EffectsManagerTest, ABurstMakesItsCoinCountFliesToTheCameraAndEnds) {
    // These settings let a burst finish within the 600 frames, or 10 seconds, that the loop below
    // allows.
    manager->m_timeOfEffectFly = 0.5f;
    manager->m_speedOfFlyToIcon = 40;
    manager->m_disappearSpeed = 20;
    struct Case {
        int x, y;
        std::set<int> allowed;
    };
    // The upper bound is included here: {3, 3} gives three coins, and {1, 5} may give five.
    const Case cases[] = {{3, 3, {3}}, {1, 5, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        manager->m_moneyCount = {c.x, c.y};
        std::set<int> seen;
        for (int run = 0; run < 12; ++run) {
            manager->SpawnMoneyEffect3D(100);
            engine::Canvas& canvas = *manager->canvas;
            // The canvas is drawn through the camera while a burst lives and must be back in
            // overlay mode when it ends. Both are checked in every run, so a mode left over from
            // the previous run would show.
            EXPECT_EQ(canvas.renderMode, engine::CanvasRenderMode::ScreenCamera);
            EXPECT_EQ(canvas.worldCamera.Get(), camera);
            EXPECT_FLOAT_EQ(canvas.planeDistance, 6);
            engine::SceneObject* burst = Find("Burst(Clone)");
            ASSERT_TRUE(burst);
            EXPECT_EQ(burst->GetTransform().LocalPosition(), (Vec3{0, 0, 3}));
            const int coins = burst->ChildCount();
            EXPECT_TRUE(c.allowed.count(coins)) << coins << " coins";
            seen.insert(coins);
            // The reference turns false once the burst is destroyed, which ends the loop; the
            // plain pointer must not be used after that.
            const engine::Ref<engine::SceneObject> alive(burst);
            for (int frame = 0; frame < 600 && alive; ++frame)
                tw.Frames(1);
            EXPECT_FALSE(alive) << "the burst ends";
            EXPECT_EQ(canvas.renderMode, engine::CanvasRenderMode::ScreenOverlay);
        }
        // A range of one value can give just one count. With five equally likely counts, 12 equal
        // draws in a row are practically impossible.
        if (c.x != c.y) {
            EXPECT_GT(seen.size(), 1u);
        }
    }
}

TEST_F(EffectsManagerTest, BurstCoinsSpinAboutWorldUp) {
    manager->m_moneyCount = {1, 1};
    // Keeps the burst from finishing during the 30 frames measured, which are half a second: 20
    // degrees a second then make 10.
    manager->m_timeOfEffectFly = 5;
    manager->SpawnMoneyEffect3D(1);
    const engine::Transform& coin = Find("Burst(Clone)")->Child(0).GetTransform();
    const engine::Quat before = coin.Rotation();
    tw.Frames(30);
    // Multiplying by the inverse from the right gives the turn in world space. A turn about world
    // up leaves the up vector where it was, which the last check tests.
    const engine::Quat turn = coin.Rotation() * glm::inverse(before);
    EXPECT_NEAR(engine::Angle(coin.Rotation(), before), 10, 0.5);  // 20 degrees a second
    EXPECT_NEAR(glm::length(turn * engine::axis::Up - engine::axis::Up), 0, 1e-4);
}

TEST_F(EffectsManagerTest, NoCopySurvivesALevelChange) {
    manager->shineTemplate = MakeTemplate(engine::SceneObject::Create("Shine"));
    manager->m_moneyCount = {2, 2};
    manager->CreateEarningEffect({0, 0, 0}, 1);
    // The times of 10 seconds, and the one second of the earning number, outlast the two frames
    // below, so a missing copy was removed by DestroyAll and did not expire.
    manager->SpawnOldMoneyEffect({}, 1, 10, 0);
    manager->Create3DCoinEffect({}, 1, 10, 1, false);
    manager->CreateShineEffect(&Object("Target").GetTransform(), {}, 10);
    manager->SpawnMoneyEffect3D(1);
    // One for each spawn call: the burst counts once although it holds two coins.
    EXPECT_EQ(EffectCopies::LiveCount(), 5);
    EffectCopies::DestroyAll();
    tw.Frames(2);
    EXPECT_EQ(EffectCopies::LiveCount(), 0);
    for (const char* name :
         {"Earning(Clone)", "OldMoney(Clone)", "Coin(Clone)", "Shine(Clone)", "Burst(Clone)"}) {
        EXPECT_EQ(tw.Scene().FindObject(name, true), nullptr) << name;
    }
    // Cutting a burst short must restore the canvas just as its normal end does.
    EXPECT_EQ(manager->canvas->renderMode, engine::CanvasRenderMode::ScreenOverlay);
}

TEST_F(EffectsManagerTest, ASecondManagerRemovesItsOwnObject) {
    // A reference and not a plain pointer, because the object is expected to be destroyed and the
    // test asks about it afterwards.
    const engine::Ref<engine::SceneObject> second(&Object("Second"));
    second->Add<EffectsManager>();
    tw.Frames(1);
    EXPECT_EQ(EffectsManager::Instance(), manager);
    EXPECT_FALSE(second) << "the second one is gone";
}

}  // namespace
}  // namespace sniper::testing
