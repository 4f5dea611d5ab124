/*
 * Checks that DebugLinesView turns line requests into visible line renderers. Requests arrive
 * through DebugDraw::Line and through the path line sink; the view gathers them and, in its own
 * step of the frame, shows each as a two-point renderer on a pooled child object. A request made
 * before that step appears in the same frame, a later one in the next, which explains the frame
 * counts and scene order used here. The tests read the render lists, so hidden pool members do not
 * count as shown.
 */
#include "game/foundation/debug_lines_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/paths/path_debug_lines.h"
#include "engine/paths/spline_path.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_lists.h"
#include "game/foundation/debug_draw.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::Color;
using engine::Vec3;

// One segment with its colour. Equality is exact, which works because the view is expected to pass
// the values through unchanged.
struct Drawn {
    Vec3 from;
    Vec3 to;
    Color color;
    bool operator==(const Drawn&) const = default;
};

/// Draws the same line from game code every frame.
class EveryFrameLine : public engine::Behaviour {
public:
    Drawn line;
    // With a duration of 0 a line lasts a single picture, so it has to be requested again each
    // frame to stay visible.
    void OnFrame() override { DebugDraw::Line(line.from, line.to, line.color, 0); }
};

class DebugLinesViewTest : public ::testing::Test {
protected:
    /// The line renderers the cameras would draw now, as segments.
    std::vector<Drawn> Shown() {
        std::vector<Drawn> shown;
        for (engine::Renderer* renderer : engine::RenderLists::Of(&tw.World())->renderers.Items()) {
            auto* line = dynamic_cast<engine::LineRenderer*>(renderer);
            if (!line) continue;
            EXPECT_EQ(line->PositionCount(), 2);
            EXPECT_EQ(line->startColor, line->endColor);
            // EXPECT does not end the function, so this guard keeps a malformed renderer from
            // being read past its positions.
            if (line->PositionCount() == 2)
                shown.push_back({line->positions[0], line->positions[1], line->startColor});
        }
        return shown;
    }
    bool Shows(const Drawn& wanted) {
        const std::vector<Drawn> shown = Shown();
        return std::find(shown.begin(), shown.end(), wanted) != shown.end();
    }
    engine::SplinePath& StraightPath(Vec3 from, Vec3 to) {
        auto& path = tw.Scene().CreateObject("Path").Add<engine::SplinePath>();
        path.points = {from, to};
        return path;
    }

    // Declaration order matters: the world must exist before the object, and the object before the
    // view. Adding the view also installs the sinks, so tests can draw from their first line.
    TestWorld tw;
    engine::SceneObject& viewObject = tw.Scene().CreateObject("DebugLines");
    DebugLinesView& view = viewObject.Add<DebugLinesView>();
};

TEST_F(DebugLinesViewTest, LinesOfBothSinksAreDrawnThinAndUnlitWhereAndAsTheyWereDrawn) {
    const Drawn debug{{1, 2, 3}, {4, 5, 6}, Color::Red};
    const Drawn piece{{-1, 0, 0}, {0, 0, -7}, Color{0, 1, 1, 1}};
    DebugDraw::Line(debug.from, debug.to, debug.color, 1);
    // The path sink takes no duration, unlike DebugDraw::Line.
    engine::CurrentPathLineSink()(piece.from, piece.to, piece.color);
    tw.Frames(1);
    const std::vector<Drawn> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Shows(debug));
    EXPECT_TRUE(Shows(piece));
    for (engine::LineRenderer* line : viewObject.GetAllInChildren<engine::LineRenderer>()) {
        EXPECT_FLOAT_EQ(line->width, 0.15f);
        ASSERT_TRUE(line->SharedMaterial());
        EXPECT_FALSE(line->SharedMaterial()->IsLit());
    }
}

TEST_F(DebugLinesViewTest, ASplinePathShowsItsOutlineFromEndToEnd) {
    // Created after the view, the path draws after the view has built its picture: its outline
    // shows from the second frame on.
    StraightPath({0, 0, 0}, {8, 0, 0});
    tw.Frames(2);
    std::vector<Drawn> shown = Shown();
    ASSERT_FALSE(shown.empty());
    // The order of the render list is not relied on. The path runs along +x, so sorting by the
    // start point puts the pieces in path order.
    std::sort(shown.begin(), shown.end(), [](const Drawn& a, const Drawn& b) { return a.from.x < b.from.x; });
    EXPECT_NEAR(shown.front().from.x, 0, 1e-4);
    EXPECT_NEAR(shown.back().to.x, 8, 1e-4);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].from.x, shown[i - 1].to.x, 1e-4) << "the pieces join up";
    }
    for (const Drawn& piece : shown)
        EXPECT_EQ(piece.color, (Color{0, 1, 1, 1}));
}

TEST_F(DebugLinesViewTest, LinesStayForTheirRealSecondsAndAtLeastOnePicture) {
    const Drawn once{{0, 0, 0}, {1, 0, 0}, Color::Red};
    const Drawn halfSecond{{0, 0, 0}, {0, 1, 0}, Color::Green};
    DebugDraw::Line(once.from, once.to, once.color, 0);
    DebugDraw::Line(halfSecond.from, halfSecond.to, halfSecond.color, 0.5f);
    tw.Frames(1);
    EXPECT_TRUE(Shows(once));
    EXPECT_TRUE(Shows(halfSecond));
    tw.Frames(1);
    EXPECT_FALSE(Shows(once));
    EXPECT_TRUE(Shows(halfSecond));

    // Real time, not game time: slow motion does not keep a line longer.
    tw.Clock().timeScale = 0.1f;
    // Two frames and 0.3 s make about 0.33 real seconds, still below 0.5; the next 0.2 s bring it
    // to about 0.53. Measured in game time at a tenth of the speed, the line would have aged far
    // less and would still show at the end.
    tw.Seconds(0.3);
    EXPECT_TRUE(Shows(halfSecond));
    tw.Seconds(0.2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(view.SegmentCount(), 0u);
}

TEST_F(DebugLinesViewTest, TheSamePictureEveryFrameReusesThePool) {
    // One line drawn before the view in scene order, one path drawn after it.
    auto& early = tw.Scene().CreateObject("Early").Add<EveryFrameLine>();
    early.line = {{0, 0, 0}, {0, 0, 5}, Color::Blue};
    // Moves the object ahead of the view, so its line is requested before the view's step and
    // shows in the same frame.
    early.Owner().SetSiblingIndex(0);
    StraightPath({0, 0, 0}, {4, 0, 0});
    // The path's pieces first show in the second frame; by the third the picture has settled and
    // can serve as the reference.
    tw.Frames(3);
    const size_t steady = Shown().size();
    const int pooled = viewObject.ChildCount();
    EXPECT_GT(steady, 1u);
    // One pooled child per visible segment, with no spares yet.
    EXPECT_EQ(static_cast<size_t>(pooled), steady);
    for (int frame = 0; frame < 60; ++frame) {
        tw.Frames(1);
        ASSERT_EQ(Shown().size(), steady) << "frame " << frame;
        ASSERT_TRUE(Shows(early.line)) << "frame " << frame;
    }
    // A view that created new renderers for each picture would have added children over these 60
    // frames.
    EXPECT_EQ(viewObject.ChildCount(), pooled);

    // Fewer lines hide the rest of the pool and keep it for later.
    early.SetEnabled(false);
    tw.Frames(2);
    EXPECT_EQ(Shown().size(), steady - 1);
    EXPECT_FALSE(Shows(early.line));
    EXPECT_EQ(viewObject.ChildCount(), pooled);
}

// A world of its own per case, so not the fixture.
TEST(DebugLinesViewRemovalTest, RemovingTheViewUninstallsTheSinksAndHidesTheLines) {
    // Each case pairs a way of taking the view out of service with the way back, if there is one.
    struct Case {
        const char* name;
        std::function<void(DebugLinesView&)> remove;
        std::function<void(DebugLinesView&)> restore;  // empty: the view is gone for good
    };
    const Case cases[] = {
        {"disabled", [](DebugLinesView& v) { v.SetEnabled(false); },
         [](DebugLinesView& v) { v.SetEnabled(true); }},
        {"object deactivated", [](DebugLinesView& v) { v.Owner().SetActive(false); },
         [](DebugLinesView& v) { v.Owner().SetActive(true); }},
        {"destroyed", [](DebugLinesView& v) { engine::DestroyNow(v.Owner()); }, nullptr},
    };
    const Drawn line{{0, 0, 0}, {1, 1, 1}, Color::Yellow};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        auto& removed = world.Scene().CreateObject("DebugLines").Add<DebugLinesView>();
        // Needed for the destroyed case, where the plain reference no longer refers to a live
        // object.
        const engine::Ref<DebugLinesView> ref(removed);
        ASSERT_TRUE(engine::CurrentPathLineSink());
        // Ten seconds outlast the whole case, so when the line vanishes it is due to the removal
        // and not to its age.
        DebugDraw::Line(line.from, line.to, line.color, 10);
        world.Frames(1);
        ASSERT_EQ(engine::RenderLists::Of(&world.World())->renderers.Count(), 1u);

        c.remove(removed);
        // Checked before another frame runs: the sink and the renderers must go at the moment of
        // removal, not at the view's next step.
        EXPECT_FALSE(engine::CurrentPathLineSink());
        EXPECT_EQ(engine::RenderLists::Of(&world.World())->renderers.Count(), 0u);
        // Drawing without a view in service must be harmless and must leave nothing behind for a
        // later return.
        DebugDraw::Line(line.from, line.to, line.color, 10);
        world.Frames(1);
        EXPECT_EQ(engine::RenderLists::Of(&world.World())->renderers.Count(), 0u);
        if (!c.restore) {
            EXPECT_FALSE(ref);
            continue;
        }
        EXPECT_EQ(ref->SegmentCount(), 0u) << "nothing reaches a switched-off view";

        c.restore(*ref);
        EXPECT_TRUE(engine::CurrentPathLineSink());
        world.Frames(1);
        // Both ten-second lines would still be due by their age, so an empty list shows that
        // neither the one from before the removal nor the one drawn meanwhile comes back.
        EXPECT_EQ(engine::RenderLists::Of(&world.World())->renderers.Count(), 0u)
            << "the old lines were dropped";
        // A new request after the return proves that the view is working again and not merely
        // empty.
        DebugDraw::Line(line.from, line.to, line.color, 10);
        world.Frames(1);
        EXPECT_EQ(engine::RenderLists::Of(&world.World())->renderers.Count(), 1u);
    }
}

}  // namespace
}  // namespace sniper::testing
