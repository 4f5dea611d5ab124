/*
 * Covers the debug components that live in a scene: the single tool that outlasts scene loads, the
 * buttons that request a load, the list switcher and the log holder. Each test builds its own
 * TestWorld and adds the component to a named object, since some of the behaviour happens at that
 * moment. Scene loads go to a callback, so no real scene is needed.
 */
#include "game/foundation/debug_tool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/foundation/debug_disabler.h"
#include "game/foundation/debug_tool_adapter.h"
#include "game/foundation/q_log.h"
#include "game/foundation/scene_loading.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

TEST(DebugToolTest, ToolOnPermanentObjectBecomesAKeptRootAndALaterOneRemovesItself) {
    TestWorld tw;
    auto& holder = tw.Scene().CreateObject("Holder");
    auto& permanent = tw.Scene().CreateObject("PermanentGO", &holder);
    auto& first = permanent.Add<DebugTool>();
    EXPECT_EQ(DebugTool::Instance(), &first);
    EXPECT_EQ(permanent.Parent(), nullptr) << "detached to a root";
    EXPECT_TRUE(SceneLoading::IsKept(permanent));

    // A Ref turns false once its object is destroyed, which a plain pointer could not show. The
    // frame stepped below lets the removal take effect.
    engine::Ref<engine::SceneObject> later = &tw.Scene().CreateObject("Later scene tool");
    later->Add<DebugTool>();
    tw.Frames(1);
    EXPECT_FALSE(later);
    EXPECT_TRUE(permanent.IsAlive());
    EXPECT_EQ(DebugTool::Instance(), &first);
}

TEST(DebugToolTest, SceneLoadsGoThroughTheInstalledLoaderAndDoNothingWithoutOne) {
    TestWorld tw;
    tw.Scene().CreateObject("PermanentGO").Add<DebugTool>();
    auto& adapter = tw.Scene().CreateObject("Buttons").Add<DebugToolAdapter>();
    adapter.LoadScene1();  // no loader yet
    std::vector<int> loaded;
    // The callback only records the index, so the test sees which loads were requested and in what
    // order.
    SceneLoading::SetLoader([&](int index) { loaded.push_back(index); });
    adapter.LoadScene1();
    adapter.LoadScene0();
    EXPECT_EQ(loaded, (std::vector<int>{1, 0}));
}

TEST(DebugToolTest, DisablerSwitchesItsListOffAndOnInOrderSkippingGoneEntries) {
    TestWorld tw;
    auto& a = tw.Scene().CreateObject("A");
    auto& gone = tw.Scene().CreateObject("Gone");
    auto& b = tw.Scene().CreateObject("B");
    auto& disabler = tw.Scene().CreateObject("Disabler").Add<DebugDisabler>();
    disabler.m_activePlayModeGOList = {&a, &gone, &b, nullptr};
    // Destroys the object at once, without a step, so the list holds a dead entry as well as a
    // null one when both passes run.
    engine::DestroyNow(gone);
    disabler.DisableAllObjects();
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    disabler.EnableAllObjects();
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());
}

TEST(DebugToolTest, QLogRecordsItselfAtCreation) {
    TestWorld tw;
    // Null first, then set as soon as Add returns: no frame is needed for the component to
    // register.
    EXPECT_EQ(QLog::Instance(), nullptr);
    auto& qlog = tw.Scene().CreateObject("QLog").Add<QLog>();
    EXPECT_EQ(QLog::Instance(), &qlog);
}

}  // namespace
}  // namespace sniper::testing
