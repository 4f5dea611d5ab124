/*
 * Checks that a cutout graphic renders with its own copy of the material, changed to draw outside
 * the mask, and that the material it was given stays as it was.
 */
#include "game/ui/cutout_mask_ui.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "game/ui/invserse_raw_image_mask.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(CutoutMaskUITest, RenderingMaterialIsAFreshCopyThatDrawsOutsideTheMask) {
    TestWorld tw;
    auto shared = std::make_shared<engine::Material>("ui");
    shared->SetColor(engine::Color::Red);
    auto& cutout = tw.Scene().CreateObject("Cutout").Add<CutoutMaskUI>();
    cutout.material = engine::AssetRef<engine::Material>(shared);
    auto& raw = tw.Scene().CreateObject("Raw").Add<InvserseRawImageMask>();

    const auto first = cutout.MaterialForRendering();
    // Asked twice without any change in between, to show that the copy is not cached.
    const auto second = cutout.MaterialForRendering();
    EXPECT_NE(first, second);
    EXPECT_NE(first, shared);
    EXPECT_EQ(first->GetFloat("_StencilComp"), 6.0f);
    EXPECT_EQ(first->color(), engine::Color::Red);
    // If the shared material gained this property, other graphics using it would change too.
    EXPECT_FALSE(shared->HasFloat("_StencilComp"));
    EXPECT_EQ(raw.MaterialForRendering()->GetFloat("_StencilComp"), 6.0f);  // no material of its own
}

}  // namespace
}  // namespace sniper::testing
