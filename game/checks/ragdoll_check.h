#pragma once
// The ragdolls of a level: a RagdollController pairs the body parts of its sub-tree with its
// colliders by order, so a person needs at least one collider (besides the root's own) per
// rigid body (besides the root's own); the parts past the last collider would fall through
// everything.

namespace engine {
class SceneObject;
}

namespace sniper::checks {

class LevelReport;

/// Reports each ragdoll under `root` whose body parts outnumber its colliders.
void CheckRagdolls(const engine::SceneObject& root, LevelReport& report);

}  // namespace sniper::checks
