/*
 * Gathers the .json files below a folder, sorts their paths and loads each one, choosing the way
 * by its top folder: scenes are built into a temporary list of roots, other files go through an
 * asset store. Problems collect in the caller's list, and a file of unknown kind is reported and
 * skipped.
 */
#include "engine/data/content_check.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/data/asset_store.h"
#include "engine/data/scene_file.h"
#include "engine/loop/world.h"

namespace engine {

int CheckContent(const std::filesystem::path& contentDir, ContentErrors& errors) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        ReportContentError(errors, contentDir.string(), "", "content folder not found");
        return 0;
    }
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            // The generic form has forward slashes on every platform, which the search for '/'
            // below relies on.
            files.push_back(it->path().lexically_relative(contentDir).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting gives repeated runs the same error
    // order.
    std::sort(files.begin(), files.end());

    // Component constructors may look for the running world; give them a scratch one when the
    // checker runs on its own. A fresh store keeps the check independent of what was cached.
    std::unique_ptr<World> scratch;
    if (!World::TryCurrent()) {
        WorldOptions options;
        options.contentDir = contentDir;
        scratch = std::make_unique<World>(options);
    }
    AssetStore store(contentDir);
    for (const std::string& file : files) {
        size_t slash = file.find('/');
        // "prefabs/laser_robot.json" gives "prefabs"; a file directly in the content folder gives
        // an empty name.
        std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
        if (folder == "scenes") {
            std::vector<std::unique_ptr<SceneObject>> roots;
            BuildSceneFile(file, store, roots, errors);
            continue;
        }
        auto type = AssetStore::ContentFolderType(folder);
        if (!type) {
            ReportContentError(errors, file, "", fmt::format("no content kind for folder \"{}\"", folder));
            continue;
        }
        store.LoadAny(file, *type, errors);
    }
    // Files skipped for an unknown folder count too.
    return static_cast<int>(files.size());
}

}  // namespace engine
