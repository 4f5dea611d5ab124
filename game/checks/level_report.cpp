/*
 * Turns an object and a message into a finding for the level's file, and drops it when the shared
 * list already holds an equal one.
 */
#include "game/checks/level_report.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace sniper::checks {

void LevelReport::Add(const engine::SceneObject& at, std::string message) {
    LevelFinding finding{file_, PathOf(at), std::move(message)};
    const bool known = std::any_of(findings_.begin(), findings_.end(), [&](const LevelFinding& f) {
        return f.file == finding.file && f.objectPath == finding.objectPath && f.message == finding.message;
    });
    if (!known) findings_.push_back(std::move(finding));
}

std::string LevelReport::PathOf(const engine::SceneObject& object) const {
    if (&object == &root_) return root_.Name();
    std::string path = object.Name();
    // The climb stops below the root, so Head under Torso under the root gives "Torso/Head".
    for (const engine::SceneObject* up = object.Parent(); up && up != &root_; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

}  // namespace sniper::checks
