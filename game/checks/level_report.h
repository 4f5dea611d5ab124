#pragma once
// What the level checker tells a designer: one line per problem that keeps a level from being
// played as meant, naming the level file, the object (its path from the level's root, the way
// references in level files name objects) and what is wrong, in the level's own terms.

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace sniper::checks {

struct LevelFinding {
    /// Content path of the level ("levels/level_02.json").
    std::string file;
    /// "PunchRobot/Model/Torso/Head"; the root's own name for the level as a whole.
    std::string objectPath;
    std::string message;
};

using LevelFindings = std::vector<LevelFinding>;

/// The findings of one level. The same finding is kept once: a waypoint that two enemies share
/// is reported once.
class LevelReport {
public:
    LevelReport(std::string file, const engine::SceneObject& root, LevelFindings& findings)
        : file_(std::move(file)), root_(root), findings_(findings) {}

    void Add(const engine::SceneObject& at, std::string message);

    /// The object's path from the level's root, or the root's name for the root itself.
    std::string PathOf(const engine::SceneObject& object) const;
    /// The path in quotes, for messages.
    std::string Quoted(const engine::SceneObject& object) const { return "\"" + PathOf(object) + "\""; }

private:
    std::string file_;
    const engine::SceneObject& root_;
    LevelFindings& findings_;
};

}  // namespace sniper::checks
