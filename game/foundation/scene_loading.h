#pragma once
// SceneLoading: how game code asks for another scene. The app installs the loader (it knows the
// scene files and their build order); without one a request does nothing. Objects marked to
// survive scene loads are listed here for the loader to carry over.

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace sniper {

class SceneLoading {
public:
    /// Replaces the current scene with the scene of this build index.
    using Loader = std::function<void(int buildIndex)>;

    /// Installs (or, with an empty function, removes) the running world's loader.
    static void SetLoader(Loader loader);
    /// Loads the scene of `buildIndex` through the installed loader; nothing without one.
    static void LoadScene(int buildIndex);

    /// Marks a root object to be kept when the scene is replaced.
    static void KeepAcrossLoads(engine::SceneObject& root);
    static bool IsKept(const engine::SceneObject& object);
    /// The live objects marked to be kept, in the order they were marked.
    static std::vector<engine::SceneObject*> KeptObjects();

private:
    struct State {
        Loader loader;
        std::vector<engine::Ref<engine::SceneObject>> kept;
    };
    static State& Get();
};

}  // namespace sniper
