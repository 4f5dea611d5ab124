/*
 * Checks how a picture is fitted into its parent's rect at the aspect of its texture, first
 * through the static CanvasExtension calls and then through the two components that do the same
 * when their object enters the scene. The fixture builds a parent of a given size and a child with
 * a rect and a raw image, and SizeOf reads the result back from the child's UiRect. Sizes change
 * at once, so no test here runs a frame.
 */
#include "game/ui/canvas_extension.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/image_to_parent_size.h"
#include "game/ui/raw_image_to_parent_size.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Vec2;

class CanvasExtensionTest : public ::testing::Test {
protected:
    engine::SceneObject& Parent(Vec2 size) {
        engine::SceneObject& parent = tw.Scene().CreateObject("Parent");
        parent.Add<engine::UiRect>().SetSizeDelta(size);
        return parent;
    }
    // The child's own size is left at its default, so a test that expects no change has to set a
    // known size first.
    engine::RawImage& RawChild(engine::SceneObject& parent, float zTurn = 0) {
        engine::SceneObject& child = tw.Scene().CreateObject("Picture", &parent);
        child.Add<engine::UiRect>();
        child.GetTransform().SetLocalRotation(engine::Euler(0, 0, zTurn));
        auto& image = child.Add<engine::RawImage>();
        image.texture = engine::AssetRef<engine::Texture2D>(texture);
        return image;
    }
    static Vec2 SizeOf(const engine::Component& c) { return c.Owner().Get<engine::UiRect>()->Size(); }

    TestWorld tw;
    // Two to one, so each fitted size below is twice as wide as it is high.
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(200, 100);
};

TEST_F(CanvasExtensionTest, FitsAtTheTextureAspectWithPaddingAndTurnedSidesSwapped) {
    struct Case {
        const char* name;
        Vec2 parent;
        float padding;
        float zTurn;
        Vec2 size;
    };
    // The whole picture has to stay inside the parent. A 300 by 600 parent gives 300 by 150
    // upright; at 90 or 270 degrees the sides swap, and 600 by 300 then fills it exactly. Padding
    // of 0.1 takes a tenth off: 300 * 0.9 = 270, with 135 following from the aspect.
    const Case cases[] = {
        {"square parent", {300, 300}, 0, 0, {300, 150}},
        {"padding", {300, 300}, 0.1f, 0, {270, 135}},
        {"wide parent", {900, 300}, 0, 0, {600, 300}},
        {"tall parent", {300, 600}, 0, 0, {300, 150}},
        {"tall parent, turned", {300, 600}, 0, 90, {600, 300}},
        {"tall parent, turned the other way", {300, 600}, 0, 270, {600, 300}},
        {"half turn", {300, 600}, 0, 180, {300, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& parent = Parent(c.parent);
        engine::RawImage& image = RawChild(parent, c.zTurn);
        CanvasExtension::SizeToParent(&image, c.padding);
        // A tolerance is needed because neither 0.1f nor the quarter turns are exact in float.
        EXPECT_NEAR(SizeOf(image).x, c.size.x, 1e-3f);
        EXPECT_NEAR(SizeOf(image).y, c.size.y, 1e-3f);
        engine::DestroyNow(parent);
    }
}

TEST_F(CanvasExtensionTest, SingleSideFits) {
    engine::RawImage& image = RawChild(Parent({300, 600}));
    // Only the height counts here: 600 high needs 1200 wide, although the parent is just 300 wide.
    CanvasExtension::SizeToParentHeight(&image, 0);
    EXPECT_EQ(SizeOf(image), (Vec2{1200, 600}));
    // Half of the parent's 300 is 150, and 75 follows. The 1200 by 600 left by the call before has
    // no influence.
    CanvasExtension::SizeToParentWidth(&image, 0.5f);
    EXPECT_EQ(SizeOf(image), (Vec2{150, 75}));
}

TEST_F(CanvasExtensionTest, ImagesWithoutParentRectOrTextureStayAsTheyAre) {
    // Created without a parent, so there is no rect to fit into and the size must stay at 10 by
    // 20.
    engine::SceneObject& loose = tw.Scene().CreateObject("Loose");
    loose.Add<engine::UiRect>().SetSizeDelta({10, 20});
    auto& looseImage = loose.Add<engine::RawImage>();
    looseImage.texture = engine::AssetRef<engine::Texture2D>(texture);
    CanvasExtension::SizeToParent(&looseImage, 0);
    EXPECT_EQ(SizeOf(looseImage), (Vec2{10, 20}));

    engine::RawImage& blank = RawChild(Parent({300, 300}));
    blank.texture = nullptr;
    blank.Owner().Get<engine::UiRect>()->SetSizeDelta({10, 20});
    CanvasExtension::SizeToParent(&blank, 0);
    EXPECT_EQ(SizeOf(blank), (Vec2{10, 20}));
    // A bare nullptr would not say which kind of image is meant, hence the cast. The call just has
    // to return.
    CanvasExtension::SizeToParent(static_cast<engine::RawImage*>(nullptr), 0);
}

TEST_F(CanvasExtensionTest, ComponentsFitTheirImageAtCreation) {
    engine::SceneObject& parent = Parent({300, 300});
    auto sprite =
        engine::Sprite::Create(engine::AssetRef<engine::Texture2D>(texture), engine::Rect{0, 0, 200, 100});

    // The object is filled while detached and attached last, because the component fits its image
    // at creation: rect, sprite and padding must already be there.
    auto imageObject = engine::SceneObject::Create("Icon");
    imageObject->Add<engine::UiRect>();
    imageObject->Add<engine::Image>().sprite = engine::AssetRef<engine::Sprite>(sprite);
    imageObject->Add<ImageToParentSize>().padding = 0.1f;
    engine::SceneObject& icon = tw.Scene().Attach(std::move(imageObject), &parent);
    EXPECT_EQ(icon.Get<engine::UiRect>()->Size(), (Vec2{270, 135}));

    auto rawObject = engine::SceneObject::Create("Photo");
    rawObject->Add<engine::UiRect>();
    rawObject->Add<engine::RawImage>().texture = engine::AssetRef<engine::Texture2D>(texture);
    rawObject->Add<RawImageToParentSize>();
    engine::SceneObject& photo = tw.Scene().Attach(std::move(rawObject), &parent);
    EXPECT_EQ(photo.Get<engine::UiRect>()->Size(), (Vec2{300, 150}));
}

}  // namespace
}  // namespace sniper::testing
