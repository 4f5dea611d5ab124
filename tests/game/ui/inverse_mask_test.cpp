/*
 * Checks the mask shape that InverseMask makes from another image's sprite when its object joins
 * the scene. A texture of twice the width and height holds the source in its middle, clear where
 * the source has a visible pixel and white elsewhere. The object also ends up with an Image
 * showing that texture and a Mask that hides its own graphic.
 */
#include "game/ui/inverse_mask.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(InverseMaskTest, BuildsADoubledInverseOfTheSpriteAsAHiddenMaskShape) {
    TestWorld tw;
    auto shape = engine::Texture2D::Create(4, 2);  // transparent but for two pixels
    shape->SetPixel(0, 0, engine::Color::Red);
    // An alpha of 0.1 must still cut a hole, so a pixel need not be fully opaque to count.
    shape->SetPixel(3, 1, engine::Color{1, 1, 1, 0.1f});
    auto& target = tw.Scene().CreateObject("Shape").Add<engine::Image>();
    target.sprite = engine::AssetRef<engine::Sprite>(
        engine::Sprite::Create(engine::AssetRef<engine::Texture2D>(shape), engine::Rect{0, 0, 4, 2}));

    // Attached only after targetImage is set, because the texture is built at creation.
    auto object = engine::SceneObject::Create("Hole");
    object->Add<engine::UiRect>();
    object->Add<InverseMask>().targetImage = &target;
    engine::SceneObject& hole = tw.Scene().Attach(std::move(object));

    const InverseMask& mask = *hole.Get<InverseMask>();
    ASSERT_TRUE(mask.NewTexture());
    const engine::Texture2D& inverse = *mask.NewTexture();
    ASSERT_EQ(inverse.Width(), 8);
    ASSERT_EQ(inverse.Height(), 4);
    // A 4 by 2 source centred in 8 by 4 leaves margins of 2 and 1, so (0, 0) lands on (2, 1) and
    // (3, 1) on (5, 2).
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The source sits at (+2, +1); its opaque pixels become holes.
            const bool isHole = (x == 2 && y == 1) || (x == 5 && y == 2);
            EXPECT_EQ(inverse.GetPixel(x, y), isHole ? engine::Color::Clear : engine::Color::White)
                << x << "," << y;
        }
    }
    const engine::Image* self = hole.Get<engine::Image>();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->sprite->GetTexture().Get(), mask.NewTexture().get());
    EXPECT_EQ(self->sprite->Pivot(), (engine::Vec2{0.5f, 0.5f}));
    ASSERT_NE(hole.Get<engine::Mask>(), nullptr);
    EXPECT_FALSE(hole.Get<engine::Mask>()->showMaskGraphic);
}

}  // namespace
}  // namespace sniper::testing
