/*
 * Checks one level on a cloned tree: the goal text, enemy list, scope and death volumes first,
 * then the walk of each enemy, then the bystanders and ragdolls. CheckActor does the main work:
 * WalkPath moves the actor and calls back at each stop, where the callback tests the death volumes
 * and then looks through the scope at the weak points not seen so far. Weak points still unseen
 * after the walk, and a walk that does not end the level as it should, become findings. A missing
 * scope only drops the weak point checks; the rest still runs.
 */
#include "game/checks/level_check.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/data/copy.h"
#include "engine/data/template.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/weak_point.h"
#include "game/checks/actor_kind.h"
#include "game/checks/death_volumes.h"
#include "game/checks/level_colliders.h"
#include "game/checks/path_walk.h"
#include "game/checks/ragdoll_check.h"
#include "game/checks/scope_view.h"
#include "game/checks/sight_record.h"
#include "game/checks/way_point_actions_check.h"
#include "game/checks/win_check.h"
#include "game/combat/camera_controller.h"
#include "game/combat/rifle_level.h"

namespace sniper::checks {

namespace {

// Empty text counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which a plain char can give for
// non-ASCII text.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// A missing scope gives one finding for the level. The empty result then makes CheckActor skip the
// weak points instead of reporting each as unseen.
std::optional<ScopeView> FindScope(const RifleLevel& level, const engine::SceneObject& root,
                                   LevelReport& report) {
    const CameraController* controller = level._cameraController.Get();
    const engine::Camera* camera = controller ? controller->ScopeCamera() : nullptr;
    if (!camera) {
        report.Add(root,
                   "the level has no scope camera (the camera controller or its scope camera is missing): "
                   "nothing can be aimed at");
        return std::nullopt;
    }
    return ScopeView(*controller, camera->Owner(), root, report);
}

// A weak point with the colliders through which it can be hit, and what the looks at it along the
// walk have shown so far.
struct WeakPointSight {
    const Actor::WeakPoint* point;
    std::vector<const engine::Collider*> targets;
    SightRecord record;
};

// Null references and repeats in the enemy's list are skipped silently. A point with nothing to
// hit is reported here and left out of the result, so it is not reported again as never seen.
std::vector<WeakPointSight> ShootableParts(const Actor::Actor& enemy, LevelReport& report) {
    std::vector<WeakPointSight> parts;
    for (const engine::Ref<Actor::WeakPoint>& ref : enemy._weakPoints) {
        const Actor::WeakPoint* point = ref.Get();
        if (!point ||
            std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.point == point; }))
            continue;
        // A bullet looks for the weak point on the object of the collider it hits.
        std::vector<const engine::Collider*> targets;
        for (const engine::Collider* collider : CollidersBelow(point->Owner())) {
            if (&collider->Owner() == &point->Owner() && AimMeets(*collider)) targets.push_back(collider);
        }
        // A weak point on a switched-off object ends up here as well, because CollidersBelow
        // returns nothing for it.
        if (targets.empty()) {
            report.Add(point->Owner(),
                       "the weak point has no solid collider that the aim can meet: it can never be shot");
            continue;
        }
        parts.push_back({point, std::move(targets), {}});
    }
    return parts;
}

/// The actors listed as not killable (they only walk), each once and none that is also an enemy.
std::vector<Actor::Actor*> Bystanders(const RifleLevel& level, const std::vector<Actor::Actor*>& enemies) {
    std::vector<Actor::Actor*> walkers;
    const Actor::ActorManager* manager = level._enemyManager.Get();
    if (!manager) return walkers;
    for (const engine::Ref<Actor::Actor>& ref : manager->_nonKillableActors) {
        Actor::Actor* actor = ref.Get();
        // An actor on both lists is walked as an enemy only. A second walk would set out from
        // where the first one left it.
        if (actor && std::find(enemies.begin(), enemies.end(), actor) == enemies.end() &&
            std::find(walkers.begin(), walkers.end(), actor) == walkers.end()) {
            walkers.push_back(actor);
        }
    }
    return walkers;
}

// Joins the walk's own reason with what the kind lacks. A plane that reaches its waypoint gives:
// the enemy never ends the level: it flies to "Path/A" and stays there, and it flies into no death
// volume on the way.
std::string NeverEnds(const ActorKind& kind, const WalkEnd& end) {
    std::string text = "the enemy never ends the level: " + end.why;
    switch (kind.end) {
        case ActorKind::End::AtPathEnd:
            break;
        case ActorKind::End::InDeathVolume:
            // For a plane or rocket that got stuck, the walk's reason already says what is wrong,
            // so nothing is added.
            if (end.kind == WalkEnd::Kind::Stays)
                text += fmt::format(", and it {} into no death volume on the way", kind.moves);
            break;
        case ActorKind::End::Never:
        case ActorKind::End::Roams:
            text += fmt::format(", and {} neither attacks the player nor crashes", kind.name);
            break;
    }
    return text;
}

// `scope` is null for a bystander and for a level without a scope camera. `parts` then stays
// empty, and the walk's callback never uses the pointer.
void CheckActor(Actor::Actor& actor, bool isEnemy, const ScopeView* scope, const DeathVolumes& volumes,
                LevelReport& report) {
    const ActorKind kind = KindOf(actor);
    CheckWayPointActions(actor, kind, report);
    const engine::SceneObject& object = actor.Owner();
    const std::vector<const engine::Collider*> colliders = CollidersBelow(object);
    std::vector<WeakPointSight> parts;
    if (isEnemy && scope) parts = ShootableParts(actor, report);
    std::optional<DeathVolumes::Walk> crash;
    if (kind.end == ActorKind::End::InDeathVolume) {
        crash.emplace(volumes, object, kind);
        // The walk goes on after this finding, so the weak points are still checked along the
        // path.
        if (!crash->Hears()) {
            report.Add(object,
                       fmt::format("{} crashes only when the physics tells it of a death volume, and none of "
                                   "its colliders is on its own object or moved by a rigid body there: it "
                                   "never crashes",
                                   kind.name));
        }
    }

    // Returning false stops the walk at this point. `fallen` holds the buildings that Shoot
    // actions have brought down so far, so that a look can take them into account.
    const WalkEnd end = WalkPath(actor, kind, report, [&](const std::set<const Building*>& fallen) {
        // It crashes before it can be shot where it stands.
        if (crash && crash->Sample()) return false;
        for (WeakPointSight& part : parts) {
            // One sight is enough, so a part that has been seen is not looked at again.
            if (!part.record.Seen()) part.record.Note(scope->Look(part.targets, colliders, fallen));
        }
        return true;
    });
    // This comes before the test for ending the level, so that a volume the actor passed through
    // is reported even when it crashes into a later one.
    const bool passedVolume = crash && crash->ReportPassed(report);

    for (const WeakPointSight& part : parts) {
        if (!part.record.Seen()) report.Add(part.point->Owner(), part.record.WhyNeverSeen(*scope));
    }
    // A kind that attacks at the end of its path has to finish its walk. For the other kinds only
    // an entered death volume counts, so Never and Roams always give false here.
    const bool endsLevel = kind.end == ActorKind::End::AtPathEnd ? end.kind == WalkEnd::Kind::KillsPlayer
                                                                 : crash && crash->Entered();
    if (endsLevel) return;
    // Bystanders and roaming enemies are not expected to end the level, so only a walk that got
    // stuck is worth a finding; staying at a waypoint or looping is fine.
    if (!isEnemy || kind.end == ActorKind::End::Roams) {
        if (end.kind == WalkEnd::Kind::Stuck)
            report.Add(object, fmt::format("the actor cannot {} its path: {}", kind.move, end.why));
        return;
    }
    // What kept it out of a volume has been reported where it lies.
    if (passedVolume || (crash && !crash->Hears())) return;
    report.Add(object, NeverEnds(kind, end));
}

}  // namespace

void CheckLevel(const engine::Template& level, const engine::PhysicsLayers& layers, LevelFindings& findings) {
    // A copy, since the walks move the actors.
    std::unique_ptr<engine::SceneObject> root = engine::CloneTree(level.Root());
    LevelReport report(level.AssetPath(), *root, findings);
    RifleLevel* rifleLevel = root->Get<RifleLevel>();
    // The goal, the enemy list and the scope are all reached through this component, so without it
    // one finding is all there is to say.
    if (!rifleLevel) {
        report.Add(*root, "the level's root has no RifleLevel: it cannot be played as a sniper level");
        return;
    }
    if (Blank(rifleLevel->_levelGoal))
        report.Add(*root, "the goal text is empty: the player is not told what to do");

    const std::vector<Actor::Actor*> enemies = CheckEnemyList(*rifleLevel, report);
    const std::optional<ScopeView> scope = FindScope(*rifleLevel, *root, report);
    // Built once for all actors, so a volume without a trigger is reported once and not again for
    // each plane or rocket.
    const DeathVolumes volumes(*root, layers, report);
    for (Actor::Actor* enemy : enemies)
        CheckActor(*enemy, true, scope ? &*scope : nullptr, volumes, report);
    // The test for an empty list is needed because all_of holds for no enemies at all, and the
    // message would then speak of enemies that do not exist.
    if (!enemies.empty() && std::all_of(enemies.begin(), enemies.end(), [](const Actor::Actor* enemy) {
            return KindOf(*enemy).end == ActorKind::End::Roams;
        })) {
        report.Add(*root,
                   "every enemy only roams until it is killed: nothing ends the level for a player who does "
                   "nothing, so it cannot be lost");
    }
    for (Actor::Actor* walker : Bystanders(*rifleLevel, enemies))
        CheckActor(*walker, false, nullptr, volumes, report);
    CheckRagdolls(*root, report);
}

}  // namespace sniper::checks
