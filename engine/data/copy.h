#pragma once
// Copies of templates and of live objects. A copy is deep: every object, component and reflected
// field; references that point inside the copied tree are remapped to the copies, references
// outside stay as they are. CreateCopy names the copy's root name + "(Clone)" and puts it into
// the scene, so OnCreate/OnActivate run during the call for its active objects.

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/data/template.h"
#include "engine/math/types.h"

namespace engine {

/// A detached deep copy of `source` (same names; never attached, no lifecycle messages).
/// Components of unregistered classes are logged as errors and left out.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& source);

/// A copy under `parent` (null: a root of the current world's scene) that keeps the template
/// root's local pose relative to the parent.
SceneObject& CreateCopy(const Template& source, SceneObject* parent = nullptr);
/// A copy under `parent` (null: a root) placed at a world position and rotation.
SceneObject& CreateCopy(const Template& source, SceneObject* parent, Vec3 position, Quat rotation);
/// A copy of a live object. Under a parent it keeps the source's local pose; without one it
/// starts at the source's world pose. It joins the source's scene (or the current world's).
SceneObject& CreateCopy(const SceneObject& source, SceneObject* parent = nullptr);
SceneObject& CreateCopy(const SceneObject& source, SceneObject* parent, Vec3 position, Quat rotation);

}  // namespace engine
