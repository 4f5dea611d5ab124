#include "engine/data/template.h"

#include <cassert>

namespace engine {

Template::Template(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {
    assert(root_ && !root_->GetScene() && !root_->Parent() && "a template holds a detached tree");
}

Template::~Template() = default;

}  // namespace engine
