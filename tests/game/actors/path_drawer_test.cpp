/*
 * Runs a PathDrawer over three child points and captures the segments it sends to DebugDraw,
 * checking their order, colour and lifetime.
 */
#include "game/actors/path_drawer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene.h"
#include "game/foundation/debug_draw.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(PathDrawerTest, DrawsBlueLinesThroughItsChildrenEveryFrameOfPlay) {
    TestWorld tw;
    engine::SceneObject& path = tw.Scene().CreateObject("Path");
    path.Add<Actor::PathDrawer>();
    // Three points make two segments, so two frames give four lines, and index modulo 2 tells
    // which piece of the path a line is.
    const std::vector<engine::Vec3> points{{6, 7, 86}, {3, 7, 66}, {0, 7, 50}};
    for (const engine::Vec3& point : points)
        tw.Scene().CreateObject("WayPoint", &path).GetTransform().SetPosition(point);
    std::vector<DebugDraw::Segment> lines;
    DebugDraw::SetSink([&](const DebugDraw::Segment& s) { lines.push_back(s); });

    tw.Frames(2);
    ASSERT_EQ(lines.size(), 2 * (points.size() - 1));
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t piece = i % (points.size() - 1);
        EXPECT_EQ(lines[i].from, points[piece]);
        EXPECT_EQ(lines[i].to, points[piece + 1]);
        EXPECT_EQ(lines[i].color, engine::Color::Blue);
        // A lifetime of zero fits lines that are drawn anew each frame.
        EXPECT_EQ(lines[i].seconds, 0.0f);
    }
    // The sink is shared by the whole program and refers to the local list, so it must be removed
    // before that list goes away.
    DebugDraw::SetSink({});
}

}  // namespace
}  // namespace sniper::testing
