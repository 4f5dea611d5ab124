/*
 * Checks the bounds a 3D text reports without its glyphs being baked: they widen with longer text,
 * grow taller with a second line, and are worked out afresh after a field changes.
 */
#include "engine/render/text_renderer_3d.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::TextAnchor;
using engine::TextRenderer3D;

TEST(TextRenderer3DTest, EstimatedBoundsGrowWithTheTextAndSitOnTheAlignmentPoint) {
    TestWorld tw;
    auto& text = tw.Scene().CreateObject("Score").Add<TextRenderer3D>();
    text.GetTransform().SetPosition({4, 2, 0});
    text.text = "+50";
    text.fontSize = 1.0f;
    const engine::Bounds centred = text.GetBounds();
    EXPECT_NEAR(centred.center.x, 4.0f, 1e-5f);
    EXPECT_NEAR(centred.center.y, 2.0f, 1e-5f);

    text.text = "+5000";
    EXPECT_GT(text.GetBounds().Size().x, centred.Size().x);
    text.text = "+50\n+50";
    EXPECT_GT(text.GetBounds().Size().y, centred.Size().y);

    text.text = "+50";
    // The alignment names the part of the text that sits on the position, so LowerLeft puts the
    // minimum there and UpperRight the maximum.
    text.alignment = TextAnchor::LowerLeft;
    EXPECT_NEAR(text.GetBounds().Min().x, 4.0f, 1e-5f);
    EXPECT_NEAR(text.GetBounds().Min().y, 2.0f, 1e-5f);
    text.alignment = TextAnchor::UpperRight;
    EXPECT_NEAR(text.GetBounds().Max().x, 4.0f, 1e-5f);
    EXPECT_NEAR(text.GetBounds().Max().y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace sniper::testing
