#pragma once
// Template: a scene-object tree held as data, loaded from a content file. Its objects are never
// in a scene and never receive lifecycle messages; copies of it are (see copy.h).

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/scene_object.h"

namespace engine {

class Template : public Asset {
public:
    explicit Template(std::unique_ptr<SceneObject> root);
    ~Template() override;

    /// The root of the tree; owned by the template.
    const SceneObject& Root() const { return *root_; }
    SceneObject& Root() { return *root_; }
    const std::string& Name() const { return root_->Name(); }
    /// Objects in the tree, the root included, and the tree's depth (1 for a lone root), as
    /// built; the loader bounds what a file may include with them.
    size_t ObjectCount() const { return objectCount_; }
    int Depth() const { return depth_; }

private:
    std::unique_ptr<SceneObject> root_;
    size_t objectCount_ = 0;
    int depth_ = 0;
};

}  // namespace engine
