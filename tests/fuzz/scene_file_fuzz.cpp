// The scene and template loader on a file whose text is the input. The input is the scene
// fuzz/input.json of a content folder that also holds the shipped content and a few tiny
// templates, so that the input can nest templates (and be nested: fuzz/outer.json copies it).
// Every built tree is also copied, as a template is when it is placed.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset_store.h"
#include "engine/data/copy.h"
#include "engine/data/scene_file.h"
#include "engine/loop/world.h"
#include "game/setup/game_world.h"
#include "tests/fuzz/fuzz_harness.h"
#include "tests/support/test_world.h"

namespace sniper::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kInputPath = "fuzz/input.json";

// Content paths and texts of the templates an input may copy.
const std::pair<const char*, const char*> kTemplates[] = {
    {"fuzz/leaf.json",
     R"({"name": "Leaf", "layer": 3, "tag": "Enemy",
  "transform": {"position": [0, 1, 2], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
  "components": [{"type": "Actor.WeakPoint", "enabled": true},
                 {"type": "MeshRenderer", "primitive": "cube", "materials": ["materials/weak_point.json"]}]})"},
    {"fuzz/pair.json",
     R"({"name": "Pair",
  "components": [{"type": "HealthBlock", "_activateImage": {"ref": "A"}, "_deactivateImage": {"ref": "B/Leaf"}}],
  "children": [{"template": "fuzz/leaf.json", "name": "A", "set": {":Actor.WeakPoint._isUnbreakable": true}},
               {"name": "B", "children": [{"template": "fuzz/leaf.json"}]}]})"},
    {"fuzz/loop.json", R"({"name": "Loop", "children": [{"template": "fuzz/loop.json"}]})"},
    {"fuzz/outer.json",
     R"({"name": "Outer", "children": [{"template": "fuzz/input.json", "name": "Inner"}]})"},
};

constexpr const char* kSceneSeed = R"({"objects": [
  {"template": "fuzz/pair.json", "name": "P", "set": {"A:Actor.WeakPoint._isUnbreakable": false}},
  {"template": "fuzz/outer.json"},
  {"template": "prefabs/health_block.json", "transform": {"position": [1, 2, 3]}},
  {"name": "Holder", "components": [{"type": "HealthBlock", "_activateImage": {"ref": "P/A"}}]}]})";

void WriteFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Fail("cannot write into the temporary content folder");
}

// The shipped content linked in, beside the fuzz/ folder of this harness.
const fs::path& ContentFolder() {
    static const auto* folder = [] {
        static sniper::testing::TempDir temp;
        for (const fs::directory_entry& entry : fs::directory_iterator(ContentDir())) {
            fs::create_directory_symlink(fs::absolute(entry.path()), temp.Path() / entry.path().filename());
        }
        for (const auto& [path, text] : kTemplates)
            WriteFile(temp.Path() / path, text);
        return &temp.Path();
    }();
    return *folder;
}

}  // namespace

std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    for (const char* folder : {"scenes", "levels", "prefabs"}) {
        for (const fs::path& file : FilesUnder(ContentDir() / folder, ".json")) {
            std::string name = fs::relative(file, ContentDir()).string();
            for (char& c : name) {
                if (c == '/') c = '_';
            }
            seeds.push_back({name, ReadFileBytes(file)});
        }
    }
    for (const auto& [path, text] : kTemplates)
        seeds.push_back({fs::path(path).filename().string(), text});
    seeds.push_back({"scene_of_templates.json", kSceneSeed});
    return seeds;
}

}  // namespace sniper::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sniper::fuzz;
    sniper::RegisterEverything();
    const std::filesystem::path& content = ContentFolder();
    WriteFile(content / kInputPath, std::string_view(reinterpret_cast<const char*>(data), size));

    // A world per input: its asset store starts empty, so no input sees another's cached files.
    engine::WorldOptions options;
    options.contentDir = content;
    engine::World world(options);
    engine::ContentErrors errors;
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    engine::BuildSceneFile(kInputPath, engine::Assets(), roots, errors);
    for (const auto& root : roots) {
        std::unique_ptr<engine::SceneObject> copy = engine::CloneTree(*root);
        if (!copy) Fail("a built tree cannot be copied");
    }
    return 0;
}
