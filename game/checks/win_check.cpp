/*
 * Looks for faults that keep the enemy list from ever emptying. CheckEnemyList first makes sure
 * there is a list with entries, then takes each distinct enemy through CheckKillable, which
 * compares its health with the damage its weak points can pass on. A fault in one entry does not
 * end the check, so one run reports them all. Enemies found unkillable are still returned, and the
 * pointers refer to actors the level owns.
 */
#include "game/checks/win_check.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/weak_point.h"
#include "game/checks/level_report.h"
#include "game/combat/rifle_level.h"

namespace sniper::checks {

namespace {

constexpr const char* kNeverWon = "the level can never be won";

void CheckKillable(const Actor::Actor& enemy, LevelReport& report) {
    int breakable = 0;
    int breakablePoints = 0;
    int listed = 0;
    for (const engine::Ref<Actor::WeakPoint>& ref : enemy._weakPoints) {
        const Actor::WeakPoint* point = ref.Get();
        // Empty references do not count as listed, so an enemy whose entries are all empty is
        // reported as having no weak points.
        if (!point) continue;
        ++listed;
        if (point->IsUnbreakable()) continue;
        ++breakable;
        // A negative value counts as 0, or it would eat into the others: 50 and -20 give 50, not
        // 30.
        breakablePoints += std::max(0, point->_maxHP);
    }
    const engine::SceneObject& at = enemy.Owner();
    if (listed == 0) {
        report.Add(at, fmt::format("the enemy has no weak points: it cannot be killed, so {}", kNeverWon));
    } else if (breakable == 0) {
        report.Add(at, fmt::format("the enemy has only unbreakable weak points: it cannot be killed, so {}",
                                   kNeverWon));
    } else if (breakablePoints < enemy._maxHealth) {
        // Breaking every point must at least use up the health: points of 60 and 30 against a
        // health of 100 are reported, 60 and 40 pass. The two cases above come first because they
        // name a more exact cause for a total of 0.
        report.Add(
            at, fmt::format("the enemy's breakable weak points hold {} hit point{} in all, fewer than its "
                            "health of {}: it cannot be killed, so {}",
                            breakablePoints, breakablePoints == 1 ? "" : "s", enemy._maxHealth, kNeverWon));
    }
}

}  // namespace

std::vector<Actor::Actor*> CheckEnemyList(const RifleLevel& level, LevelReport& report) {
    std::vector<Actor::Actor*> enemies;
    const Actor::ActorManager* manager = level._enemyManager.Get();
    if (!manager) {
        report.Add(level.Owner(), fmt::format("the level has no enemy list, so {}", kNeverWon));
        // Callers get an empty vector here, so they can loop over the result without a test of
        // their own.
        return enemies;
    }
    const auto& listed = manager->_enemies;
    if (listed.empty()) {
        report.Add(manager->Owner(), fmt::format("the enemy list is empty, so {}", kNeverWon));
        return enemies;
    }
    for (size_t i = 0; i < listed.size(); ++i) {
        Actor::Actor* enemy = listed[i].Get();
        if (!enemy) {
            // The level is won when the list has emptied, and a missing entry never leaves it.
            report.Add(manager->Owner(),
                       fmt::format("enemy {} of the enemy list is missing, so {}", i + 1, kNeverWon));
            continue;
        }
        // An enemy listed twice is checked and returned once, which avoids reporting the same
        // fault twice.
        if (std::find(enemies.begin(), enemies.end(), enemy) != enemies.end()) continue;
        enemies.push_back(enemy);
        CheckKillable(*enemy, report);
    }
    return enemies;
}

}  // namespace sniper::checks
