/*
 * Checks how a weak point counts hits, moves and hides its indicator, and drives its emission
 * colour. The hit tests watch the points left, the DamageReceived event and the two particle
 * effects. The glow tests step frame by frame and sample the colour from the point's own renderer,
 * whose material is also held by the test as a shared asset. In every test the point is set up on
 * an inactive object, and activation comes after its fields are filled in.
 */
#include "game/actors/weak_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/actors/actor_fixture.h"

namespace sniper::testing {
namespace {

using Actor::WeakPoint;

// Straight-line distance over all four channels, alpha included. From kStart to kTransfusion it is
// the square root of 2, about 1.41.
float Distance(const engine::Color& a, const engine::Color& b) {
    engine::Color d = a - b;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
}

class WeakPointTest : public ActorFixture {
protected:
    /// A weak point on `object` whose glow runs on its own renderer, sharing `material`.
    WeakPoint& Glowing(engine::SceneObject& object, const std::shared_ptr<engine::Material>& material) {
        auto& renderer = object.Add<engine::MeshRenderer>();
        renderer.primitive = "sphere";
        renderer.sharedMaterials.emplace_back(material);
        auto& point = object.Add<WeakPoint>();
        point._model = &renderer;
        point._transfusionColor = kTransfusion;
        point._speedTransfusion = 2;
        point._intensity = 1;  // written colours are doubled
        return point;
    }
    static engine::Color Emission(WeakPoint& point) {
        // The colour is read through the renderer's GetMaterial and not from the shared asset,
        // because the glow must change the first and leave the second alone.
        return point._model->GetMaterial()->GetColor(WeakPoint::kEmissionColor);
    }

    const engine::Color kStart{1, 0, 0, 1};
    const engine::Color kTransfusion{0, 0, 1, 1};
};

TEST_F(WeakPointTest, HitsAreClampedToThePointsLeftAndReportedEveryTime) {
    struct Case {
        const char* name;
        int maxHP;
        bool unbreakable;
        std::vector<int> hits;
        std::vector<int> reported;
        int hpAfter;
    };
    // A hit of 5 on 2 points is reported as 2, and a hit on a broken point as 0. Listeners
    // therefore get one event for each hit, even when no point is lost, as with the unbreakable
    // case, which keeps its 2 points.
    const Case cases[] = {
        {"partial", 3, false, {1}, {1}, 2},
        {"more than left", 2, false, {5}, {2}, 0},
        {"destroyed then hit", 1, false, {1, 4}, {1, 0}, 0},
        {"unbreakable", 2, true, {5, 1}, {0, 0}, 2},
        {"zero damage", 2, false, {0}, {0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& object = Inactive(c.name);
        auto& point = object.Add<WeakPoint>();
        point._maxHP = c.maxHP;
        point._isUnbreakable = c.unbreakable;
        auto& hitVfx = Object("HitVfx", {}, &object).Add<engine::ParticleSystem>();
        auto& destroyVfx = Object("DestroyVfx", {}, &object).Add<engine::ParticleSystem>();
        point._hitVFX = &hitVfx;
        point._destroyVFX = &destroyVfx;
        object.SetActive(true);
        // The effect is cleared after activation, so if it is emitting at the end, a breaking hit
        // must have started it.
        destroyVfx.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        std::vector<int> reported;
        // The handler writes to a local of this pass, so this point must not be hit again once the
        // pass is over.
        point.DamageReceived.Add(this, [&](int damage) { reported.push_back(damage); });

        for (int damage : c.hits) {
            // Without this stop, the effect of an earlier hit could still be emitting and hide a
            // hit that failed to start it.
            hitVfx.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
            point.GetHit(damage);
            EXPECT_TRUE(hitVfx.IsEmitting()) << "the hit effect plays on every hit";
        }
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(point.HP(), c.hpAfter);
        EXPECT_EQ(point.IsWeakPointDestroyed(), c.hpAfter <= 0);
        EXPECT_EQ(destroyVfx.IsEmitting(), c.hpAfter <= 0);
    }
}

TEST_F(WeakPointTest, BreakingHidesTheIndicatorAgainOnEveryLaterHit) {
    engine::SceneObject& object = Inactive("Core");
    auto& point = object.Add<WeakPoint>();
    engine::SceneObject& indicator = Object("Marker");
    point._indicator = &indicator;
    point._maxHP = 1;
    object.SetActive(true);

    point.GetHit(1);
    EXPECT_FALSE(point.IsIndicatorActive());
    // The marker is switched on again after the point has broken. The next hit takes no points,
    // yet it must still hide the marker.
    point.EnableIndicator();
    point.GetHit(1);
    EXPECT_FALSE(point.IsIndicatorActive());
}

TEST_F(WeakPointTest, IndicatorFollowsWithItsOffsetEvenWhileHidden) {
    engine::SceneObject& object = Inactive("Core", {1, 2, 3});
    auto& point = object.Add<WeakPoint>();
    engine::SceneObject& indicator = Object("Marker");
    point._indicator = &indicator;
    point._indicatorOffset = {0, 1, 0};
    object.SetActive(true);
    point.DisableIndicator();

    // The marker is not a child of the object, so it moves only if the weak point moves it: (5, 0,
    // 0) plus the offset (0, 1, 0) gives (5, 1, 0).
    object.GetTransform().SetPosition({5, 0, 0});
    tw.Frames(1);
    EXPECT_EQ(indicator.GetTransform().Position(), engine::Vec3(5, 1, 0));
}

TEST_F(WeakPointTest, GlowPulsesBetweenItsColourAndTheTransfusionColour) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor(WeakPoint::kEmissionColor, kStart);
    engine::SceneObject& object = Inactive("Core");
    WeakPoint& point = Glowing(object, material);
    // A second renderer uses the same material, so a glow written to the shared asset would show
    // up here too.
    auto& neighbour = Object("Neighbour").Add<engine::MeshRenderer>();
    neighbour.sharedMaterials.emplace_back(material);
    object.SetActive(true);

    const float span = Distance(kStart, kTransfusion);
    bool reachedTransfusion = false;
    bool cameBack = false;
    engine::Color previous = Emission(point) / 2.0f;
    // The colour moves by at most 2 a second, so each way over a distance of 1.41 takes 0.7 s or
    // more. The 120 frames make 2 s, enough to go there and back.
    for (int frame = 0; frame < 120; ++frame) {
        tw.Frames(1);
        engine::Color current = Emission(point) / 2.0f;  // undo the intensity factor 2^1
        // The two distances add up to the full span only when the colour lies on the straight line
        // between the two ends, so this catches both overshoot and a detour through other colours.
        EXPECT_NEAR(Distance(kStart, current) + Distance(current, kTransfusion), span, 1e-4f) << frame;
        // Limits one frame's change to speed times frame time, about 0.033, so the pulse may not
        // jump when it turns round.
        EXPECT_LE(Distance(previous, current), 2.0f * Clock().frameTime + 1e-4f) << frame;
        if (Distance(current, kTransfusion) < 0.05f) reachedTransfusion = true;
        // The glow begins at its own colour, so being near it counts as a return only after the
        // other end has been reached.
        if (reachedTransfusion && Distance(current, kStart) < 0.05f) cameBack = true;
        previous = current;
    }
    EXPECT_TRUE(reachedTransfusion);
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(material->GetColor(WeakPoint::kEmissionColor), kStart) << "the shared asset is untouched";
    EXPECT_EQ(neighbour.GetMaterial()->GetColor(WeakPoint::kEmissionColor), kStart);
}

TEST_F(WeakPointTest, DestroyedGlowFadesToTheExtinguishedColour) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor(WeakPoint::kEmissionColor, kStart);
    engine::SceneObject& object = Inactive("Core");
    WeakPoint& point = Glowing(object, material);
    point._extinguishedColor = {0, 0, 0, 1};
    object.SetActive(true);
    tw.Frames(10);

    // A hit for all the points breaks the weak point at once, while the pulse is somewhere between
    // its two colours.
    point.GetHit(point._maxHP);
    // Two frames let the fade take over from the pulse before the first distance is measured.
    tw.Frames(2);
    float last = Distance(Emission(point), point._extinguishedColor);
    for (int frame = 0; frame < 60; ++frame) {
        tw.Frames(1);
        float now = Distance(Emission(point), point._extinguishedColor);
        // The comparison is strict, so a frame in which the fade stands still fails as well.
        EXPECT_LT(now, last) << "the fade only moves towards the extinguished colour";
        last = now;
    }
    tw.Seconds(15);
    EXPECT_LT(Distance(Emission(point), point._extinguishedColor), 1e-4f);
}

TEST_F(WeakPointTest, WithoutThePulseThereIsNoFadeEither) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor(WeakPoint::kEmissionColor, kStart);
    engine::SceneObject& object = Inactive("Core");
    WeakPoint& point = Glowing(object, material);
    point._useTransfusionColor = false;
    object.SetActive(true);

    tw.Frames(10);
    point.GetHit(1);
    tw.Seconds(2);
    // The colour is exactly kStart, without the doubling that the intensity would bring, so
    // neither the pulse nor the hit has written to the material.
    EXPECT_EQ(Emission(point), kStart);
}

}  // namespace
}  // namespace sniper::testing
