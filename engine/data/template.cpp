/*
 * Takes ownership of a detached object tree and measures it once, in the constructor; changes made
 * later through Root() update neither the count nor the depth.
 */
#include "engine/data/template.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/log/check.h"

namespace engine {

Template::Template(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {
    ENGINE_CHECK(root_ && !root_->GetScene() && !root_->Parent(), "a template holds a detached tree");
    // Walked without recursion, however deep the tree.
    std::vector<std::pair<const SceneObject*, int>> open{{root_.get(), 1}};
    while (!open.empty()) {
        // Copied, not referenced, because the pop below destroys the stack entry.
        auto [object, depth] = open.back();
        open.pop_back();
        ++objectCount_;
        depth_ = std::max(depth_, depth);
        for (const auto& child : object->Children())
            open.emplace_back(child.get(), depth + 1);
    }
}

Template::~Template() = default;

}  // namespace engine
