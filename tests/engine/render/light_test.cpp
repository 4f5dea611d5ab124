/*
 * Checks which lights are picked for drawing: one directional light as the sun, and the point
 * lights that matter to a given box. Lights are created in a test world, and the world's own list
 * is handed to the two selection functions. The results are compared by address, so both the
 * choice and its order count. Within a test, later checks build on the lights made before them.
 */
#include "engine/render/light.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "tests/engine/math/math_expect.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Color;
using engine::Light;
using engine::LightType;
using engine::Vec3;

class LightTest : public ::testing::Test {
protected:
    Light& Make(const char* name, LightType type, Color color, float intensity, Vec3 position = Vec3(0),
                float range = 10.0f) {
        auto& light = tw.Scene().CreateObject(name).Add<Light>();
        light.type = type;
        light.color = color;
        light.intensity = intensity;
        light.range = range;
        light.GetTransform().SetPosition(position);
        return light;
    }
    const std::vector<Light*>& All() { return Light::All(tw.World()); }

    TestWorld tw;
};

TEST_F(LightTest, TheBrightestDirectionalLightIsTheSun) {
    EXPECT_EQ(engine::BrightestDirectional(All()), nullptr);
    Make("Lamp", LightType::Point, Color::White, 50.0f);
    EXPECT_EQ(engine::BrightestDirectional(All()), nullptr);

    Light& dim = Make("Dim", LightType::Directional, Color::White, 0.5f);
    Light& red = Make("Red", LightType::Directional, Color::Red, 3.0f);  // brighter by luminance
    // With the usual luminance weights, about 0.21 for red and 0.07 for blue, Red counts 0.64 and
    // Blue 0.22. Blue thus ranks below the white 0.5 of Dim, which is why Dim wins once Red is
    // off.
    Make("Blue", LightType::Directional, Color::Blue, 3.0f);
    EXPECT_EQ(engine::BrightestDirectional(All()), &red);

    // A disabled light leaves the list.
    red.SetEnabled(false);
    EXPECT_EQ(engine::BrightestDirectional(All()), &dim);

    // It shines along its forward axis.
    dim.GetTransform().SetRotation(engine::Euler(90, 0, 0));
    EXPECT_TRUE(engine::test::VecNear(dim.ToLight(), -dim.GetTransform().Forward()));
    // Turning 90 degrees about x points forward straight down, so the way to the light is straight
    // up.
    EXPECT_TRUE(engine::test::VecNear(dim.ToLight(), {0, 1, 0}, 1e-5f));
}

TEST_F(LightTest, PointLightsThatReachAThingComeStrongestFirst) {
    const engine::Bounds box{Vec3(0), Vec3(1)};
    Make("Sun", LightType::Directional, Color::White, 9.0f);
    Light& near = Make("Near", LightType::Point, Color::White, 1.0f, {2, 0, 0}, 5.0f);
    Light& farButStrong = Make("Strong", LightType::Point, Color::White, 8.0f, {0, 6, 0}, 10.0f);
    Make("Short", LightType::Point, Color::White, 9.0f, {0, 0, 4}, 2.5f);  // ends before the box
    // Reach is measured to the box, not its centre: this light is 5 from the centre with a range
    // of 4.5, and still counts.
    Light& edge = Make("Edge", LightType::Point, Color::White, 1.0f, {0, 0, -5}, 4.5f);
    Light& inside = Make("Inside", LightType::Point, Color::Red, 1.0f, {0.5f, 0, 0}, 1.0f);
    Light& weak = Make("Weak", LightType::Point, Color::White, 0.2f, {-3, 0, 0}, 5.0f);

    std::array<const Light*, Light::kMaxPointLights> out{};
    // Five lights reach the box but there is room for four, so the weakest, Edge, is dropped. The
    // sun is passed over despite its intensity of 9.
    ASSERT_EQ(engine::PointLightsReaching(All(), box, out), 4u);
    EXPECT_EQ(out[0], &farButStrong);
    EXPECT_EQ(out[1], &near);
    EXPECT_EQ(out[2], &inside);  // at full strength, but red counts for its luminance only
    EXPECT_EQ(out[3], &weak);

    std::array<const Light*, 8> all{};
    EXPECT_EQ(engine::PointLightsReaching(All(), box, all), 5u);
    EXPECT_EQ(all[4], &edge);
    // Slots past the returned count keep the null they started with.
    EXPECT_EQ(all[5], nullptr);
}

}  // namespace
}  // namespace sniper::testing
