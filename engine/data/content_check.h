#pragma once
// The content checker: loads every .json file under a content folder the way the game would
// and lists every problem. Files load through the asset kind of their top folder (see
// AssetStore::RegisterContentFolder); files under scenes/ are built as scene files, with their
// references resolved but without attaching them to a scene, so no game code runs.

#include <filesystem>

#include "engine/data/content_error.h"

namespace engine {

/// Checks every .json file under `contentDir` (in path order), appending each problem to
/// `errors` and going on after it. Returns the number of files checked.
int CheckContent(const std::filesystem::path& contentDir, ContentErrors& errors);

}  // namespace engine
