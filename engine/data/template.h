#pragma once
// Template: a scene-object tree held as data, loaded from a content file. Its objects are never
// in a scene and never receive lifecycle messages; copies of it are (see copy.h).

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

private:
    std::unique_ptr<SceneObject> root_;
};

}  // namespace engine
