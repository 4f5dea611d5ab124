// Asset fields loaded at their first use: reading the file that names the asset reads nothing
// more, copies share one load, and a file that cannot be loaded is reported when it is first
// wanted, naming the file and the place that asked for it.

#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/data/asset_store.h"
#include "engine/data/component_registry.h"
#include "engine/data/copy.h"
#include "engine/data/scene_file.h"
#include "tests/engine/data/test_components.h"

namespace sniper::testing {
namespace {

class Later : public engine::Component {
public:
    std::vector<engine::LazyAssetRef<engine::Template>> _levels;
    void Reflect(engine::Fields& f) override { f("_levels", _levels); }
};

class LazyAssetTest : public TemplateFileTest {
protected:
    LazyAssetTest() {
        static const bool registered = (engine::ComponentRegistry::Global().Add<Later>("Test.Later"), true);
        (void)registered;
        Write("prefabs/robot.json", R"({"name": "Robot"})");
        Write("prefabs/list.json",
              R"({"name": "List", "components": [{"type": "Test.Later",
                  "_levels": ["prefabs/robot.json", "prefabs/missing.json"]}]})");
    }
};

TEST_F(LazyAssetTest, LoadedAtTheFirstUseSharedByCopiesAndReportedWhereItWasNamed) {
    std::shared_ptr<engine::Template> list = Load("prefabs/list.json");
    ASSERT_NE(list, nullptr) << Describe();
    EXPECT_TRUE(errors.empty()) << "a missing file named by a lazy field is not an error before it is wanted";
    const size_t read = engine::Assets().FilesRead();
    const Later& original = *list->Root().Get<Later>();
    ASSERT_EQ(original._levels.size(), 2u);
    EXPECT_FALSE(original._levels[0].IsLoaded());
    EXPECT_EQ(original._levels[0].Path(), "prefabs/robot.json");

    engine::SceneObject& first = engine::CreateCopy(*list);
    engine::SceneObject& second = engine::CreateCopy(*list);
    EXPECT_FALSE(first.Get<Later>()->_levels[0].IsLoaded()) << "copying loaded the asset";
    EXPECT_EQ(engine::Assets().FilesRead(), read);

    ASSERT_NE(first.Get<Later>()->_levels[0].Get(), nullptr);
    EXPECT_EQ(first.Get<Later>()->_levels[0]->Name(), "Robot");
    EXPECT_TRUE(second.Get<Later>()->_levels[0].IsLoaded()) << "the copies do not share the load";
    EXPECT_TRUE(original._levels[0].IsLoaded());
    EXPECT_EQ(engine::Assets().FilesRead(), read + 1);

    EXPECT_EQ(second.Get<Later>()->_levels[1].Get(), nullptr);
    EXPECT_TRUE(Log().Contains("prefabs/list.json")) << "the failure does not name the file that asked";
    EXPECT_TRUE(Log().Contains("prefabs/missing.json"));
}

}  // namespace
}  // namespace sniper::testing
