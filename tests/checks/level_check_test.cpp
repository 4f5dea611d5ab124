// The level checker on small levels that cannot be played as meant: each level in fixtures/ is
// fixtures/levels/playable.json (a robot) or aircraft.json (a helicopter, a plane and a rocket)
// with one fault, and each fault must be reported alone, at its object. The shipped levels must
// report nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/checks/level_database_check.h"
#include "game/setup/game_world.h"
#include "tests/support/run_sniper.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using checks::LevelFinding;
using checks::LevelFindings;

// One faulty level: its path relative to the content folder, spelled as findings spell it, the
// object the finding must name, and a part of the message that is enough to recognise the fault.
struct BrokenLevel {
    const char* file;
    const char* objectPath;
    const char* says;
};

// The number of rows is used below as the number of faulty fixtures and of expected problems, so a
// new broken level needs both its file and a row here. The file's stem also becomes the test's
// name, so it must be unique and consist of letters, digits and underscores.
const BrokenLevel kBrokenLevels[] = {
    {"levels/hidden_behind_wall.json", "Robot/Head",
     "the weak point is never visible from the scope (behind \"Wall\" for the whole path)"},
    {"levels/outside_scope_limits.json", "Robot/Head",
     "the weak point is never within the scope's turn limits (pitch -20° to 30°, yaw 30° to 45°)"},
    {"levels/only_unbreakable.json", "Robot", "the enemy has only unbreakable weak points"},
    {"levels/action_without_target.json", "Path/WP1", "the Look action (action 1) has no target"},
    {"levels/weak_point_without_solid_collider.json", "Robot/Head",
     "the weak point has no solid collider that the aim can meet"},
    {"levels/no_enemies.json", "Enemies", "the enemy list is empty, so the level can never be won"},
    {"levels/death_volume_without_trigger.json", "Pit", "the death volume has no trigger collider"},
    {"levels/no_goal.json", "Level", "the goal text is empty"},
    {"levels/attack_on_aim_point.json", "Path/WP1",
     "aims at \"Tower/AimPoint\", a part of the building \"Tower\" and not the building itself"},
    {"levels/robot_without_speed.json", "Robot",
     "the enemy never ends the level: its movement speed is 0, so it never walks to \"Path/WP1\""},
    {"levels/missing_way_point.json", "Robot",
     "the enemy never ends the level: waypoint 1 of its path is missing, so it stops where it stands"},
    {"levels/health_beyond_weak_points.json", "Robot",
     "the enemy's breakable weak points hold 1 hit point in all, fewer than its health of 3"},
    // An actor that is no robot or aircraft stays at its first waypoint, and a death volume
    // crashes only planes and rockets.
    {"levels/walker_stays.json", "Walker",
     "the enemy never ends the level: it walks to \"Path/WP1\" and stays there, and an actor that is no "
     "robot, helicopter, plane or rocket neither attacks the player nor crashes"},
    {"levels/walker_into_pit.json", "Walker", "the enemy never ends the level: it walks to \"Path/WP1\""},
    // The aircraft of fixtures/levels/aircraft.json.
    {"levels/rocket_misses_volumes.json", "Rocket",
     "the enemy never ends the level: it flies to the end of its path \"RocketPath\" and stays there, and it "
     "flies into no death volume on the way"},
    {"levels/plane_short_of_volume.json", "Plane",
     "the enemy never ends the level: it flies to \"PlanePath/WP1\" and stays there, and it flies into no "
     "death volume on the way"},
    {"levels/helicopter_shoots_aim_point.json", "HeliPath/WP1",
     "the Shoot action (action 2) aims at \"Tower/AimPoint\", a part of the building \"Tower\" and not the "
     "building itself"},
    {"levels/death_volume_ignored.json", "Pit",
     "the death volume lies on the path of \"Plane\", but its layer \"Default\" ignores the layer \"Enemy\" "
     "of that actor in the physics settings: the actor flies through it"},
    {"levels/rocket_without_rigid_body.json", "PostZone",
     "the death volume lies on the path of \"BareRocket\", but neither it nor that actor moves with a rigid "
     "body"},
    // Its only collider moves with the wing's own body, which the physics tells instead.
    {"levels/plane_hears_no_volume.json", "Glider",
     "a plane crashes only when the physics tells it of a death volume, and none of its colliders is on its "
     "own object or moved by a rigid body there"},
    // The head has a rigid body but no collider of its own.
    {"levels/ragdoll_short_of_colliders.json", "Bystander",
     "the ragdoll has 2 body parts with a rigid body but only 1 collider besides its own: expected at least "
     "one collider per body part"},
};

std::filesystem::path FixtureDir() {
    return std::filesystem::path(SNIPER_SOURCE_DIR) / "tests/checks/fixtures";
}

// Each finding starts with a line break, so the result can be appended directly to a failure
// message, and no findings give an empty text.
std::string Listed(const LevelFindings& findings) {
    std::string text;
    for (const LevelFinding& f : findings)
        text += fmt::format("\n  {}: {}: {}", f.file, f.objectPath, f.message);
    return text;
}

class FixtureLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEverything();
        checked_ = checks::CheckLevelDatabase(FixtureDir(), "scenes/start.json", findings_);
    }

    // Picks the findings of one level in the order they were reported. A file that was never
    // checked gives the same empty result as one without faults, which is why the number of
    // checked levels is tested as well.
    static LevelFindings Of(const std::string& file) {
        LevelFindings found;
        for (const LevelFinding& f : findings_) {
            if (f.file == file) found.push_back(f);
        }
        return found;
    }

    static inline LevelFindings findings_;
    // The value CheckLevelDatabase returned: how many levels it looked at, faulty or not.
    static inline int checked_ = 0;
};

// WithParamInterface adds only the parameter, because FixtureLevels already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class BrokenLevelTest : public FixtureLevels, public ::testing::WithParamInterface<BrokenLevel> {};

TEST_P(BrokenLevelTest, ReportsTheFaultAloneAtItsObject) {
    const BrokenLevel& level = GetParam();
    LevelFindings found = Of(level.file);
    // Exactly one finding is required: none means the fault was missed, two mean that it set off
    // another check or that the fixture has a second fault. It has to be an ASSERT, because the
    // next lines read found[0].
    ASSERT_EQ(found.size(), 1u) << level.file << Listed(found);
    EXPECT_EQ(found[0].objectPath, level.objectPath) << Listed(found);
    EXPECT_NE(found[0].message.find(level.says), std::string::npos) << level.says << Listed(found);
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenLevelTest, ::testing::ValuesIn(kBrokenLevels),
                         [](const ::testing::TestParamInfo<BrokenLevel>& info) {
                             // Turns "levels/no_goal.json" into "no_goal", so a failing case shows
                             // up by its level instead of by an index.
                             return std::filesystem::path(info.param.file).stem().string();
                         });

TEST_F(FixtureLevels, LevelsThatCanBePlayedReportNothing) {
    // The 2 are playable.json and aircraft.json. With 21 rows the checker must have seen 23
    // levels, so a fixture without a row, or a level that was skipped, is noticed here.
    EXPECT_EQ(checked_, static_cast<int>(std::size(kBrokenLevels)) + 2);
    // A robot and a helicopter through every waypoint, a plane and a rocket into a death volume.
    for (const char* file : {"levels/playable.json", "levels/aircraft.json"})
        EXPECT_TRUE(Of(file).empty()) << file << Listed(Of(file));
}

TEST(ShippedLevelsTest, ReportNothing) {
    RegisterEverything();
    LevelFindings findings;
    // A folder in which no level was found would report nothing either, so at least one level must
    // have been checked for the empty list to mean anything.
    EXPECT_GT(checks::CheckLevelDatabase(ContentDir(), "scenes/start.json", findings), 0);
    EXPECT_TRUE(findings.empty()) << Listed(findings);
}

// Runs the same fixtures through the program itself. As each broken level gives exactly one
// finding, the problems and the errors must both equal the number of rows: 21 rows give "checked
// 23 levels: 21 problems" and ": 21 errors", and the exit code is 1.
TEST(ContentCheckCommandTest, CountsEveryFindingAsAnError) {
    SniperRun run = RunSniper(SNIPER_BINARY, "--check-content --content-dir " + FixtureDir().string(), true);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const size_t problems = std::size(kBrokenLevels);
    for (const std::string& expected : {
             // The explicit std::string gives all elements of the braced list one type, which the
             // loop needs to deduce it; fmt::format already returns std::string.
             std::string("levels/hidden_behind_wall.json: Robot/Head: the weak point is never visible"),
             fmt::format("checked {} levels: {} problems", problems + 2, problems),
             fmt::format(": {} errors", problems),
         }) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    }
}

}  // namespace
}  // namespace sniper::testing
