/*
 * Collects the level's death volumes once, then tests an actor against them at each stop of its
 * walk by comparing collider bounds. A Walk holds one actor's colliders and, for each volume,
 * notes on what kept the actor from entering. Sample fills these notes until a volume is entered,
 * and ReportPassed turns them into findings, so it belongs after the last Sample. A Walk refers to
 * its DeathVolumes, which must outlive it.
 */
#include "game/checks/death_volumes.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigid_body.h"
#include "game/actors/death_trigger.h"
#include "game/checks/actor_kind.h"
#include "game/checks/level_colliders.h"
#include "game/checks/level_report.h"

namespace sniper::checks {

namespace {

void AddOnce(std::vector<int>& layers, int layer) {
    if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
}

// A layer without a name is shown by its number: layer 8 named Enemy and a nameless layer 12 give
// "Enemy", 12.
std::string Named(const engine::PhysicsLayers& table, const std::vector<int>& layers) {
    std::string text;
    for (int layer : layers) {
        if (!text.empty()) text += ", ";
        const std::string& name = table.Name(layer);
        text += name.empty() ? fmt::format("{}", layer) : "\"" + name + "\"";
    }
    return text;
}

}  // namespace

DeathVolumes::DeathVolumes(const engine::SceneObject& levelRoot, const engine::PhysicsLayers& layers,
                           LevelReport& report)
    : layers_(layers) {
    for (const Actor::DeathTrigger* marker : levelRoot.GetAllInChildren<Actor::DeathTrigger>()) {
        const engine::SceneObject& object = marker->Owner();
        // A marker that is switched off is passed over without a finding, even if it has no
        // trigger.
        if (!marker->Enabled() || !ActiveInLevel(object)) continue;
        // Actors look for the marker on the trigger collider's own object.
        Volume volume{&object, {}};
        for (const engine::Collider* collider : CollidersBelow(object)) {
            if (&collider->Owner() == &object && collider->IsTrigger())
                volume.triggers.push_back({collider, BodyOf(*collider) != nullptr});
        }
        if (volume.triggers.empty()) {
            report.Add(object, "the death volume has no trigger collider: nothing ever enters it");
            continue;
        }
        // Walk matches its notes to the volumes by index, so this list must not change once a Walk
        // exists.
        volumes_.push_back(std::move(volume));
    }
}

DeathVolumes::Walk::Walk(const DeathVolumes& volumes, const engine::SceneObject& actor, const ActorKind& kind)
    : volumes_(volumes), actor_(actor), moves_(kind.moves), passed_(volumes.volumes_.size()) {
    for (const engine::Collider* collider : CollidersBelow(actor)) {
        // Trigger messages go to the collider's own object and to its body's.
        const engine::RigidBody* body = BodyOf(*collider);
        // A child's collider counts only if its nearest enabled body sits on the actor's object; a
        // child with a body of its own is left out.
        if (&collider->Owner() == &actor || (body && &body->Owner() == &actor))
            colliders_.push_back({collider, body != nullptr});
    }
}

// Notes add up over the calls. Once a volume is entered, the loop condition skips the volumes
// after it, and further calls return true without testing anything.
bool DeathVolumes::Walk::Sample() {
    for (size_t i = 0; i < volumes_.volumes_.size() && !entered_; ++i) {
        Passed& passed = passed_[i];
        for (const Trigger& trigger : volumes_.volumes_[i].triggers) {
            // The bounds are read afresh on each call, because the walk moves the actor in
            // between.
            const engine::Bounds zone = trigger.collider->GetBounds();
            for (const Own& own : colliders_) {
                if (!own.collider->GetBounds().Intersects(zone)) continue;
                const int layer = own.collider->Layer();
                const int zoneLayer = trigger.collider->Layer();
                // The layers are tested first, so a pair that is both ignored and standing still
                // is put down to its layers.
                if (volumes_.layers_.IsCollisionIgnored(zoneLayer, layer)) {
                    AddOnce(passed.actorLayers, layer);
                    AddOnce(passed.volumeLayers, zoneLayer);
                } else if (!own.moves && !trigger.moves) {
                    passed.bothStill = true;
                } else {
                    // This marks both the volume and the whole walk. Passed::Any then hides what
                    // earlier stops noted about this volume.
                    passed.entered = entered_ = true;
                }
            }
        }
    }
    return entered_;
}

bool DeathVolumes::Walk::ReportPassed(LevelReport& report) const {
    bool any = false;
    for (size_t i = 0; i < passed_.size(); ++i) {
        const Passed& passed = passed_[i];
        if (!passed.Any()) continue;
        any = true;
        // When both reasons were noted for a volume, only the layers are named.
        const std::string why =
            !passed.actorLayers.empty()
                ? fmt::format("its layer {} ignores the layer {} of that actor in the physics settings",
                              Named(volumes_.layers_, passed.volumeLayers),
                              Named(volumes_.layers_, passed.actorLayers))
                : std::string(
                      "neither it nor that actor moves with a rigid body, and the physics never "
                      "tells of two colliders that both stand still");
        report.Add(*volumes_.volumes_[i].object,
                   fmt::format("the death volume lies on the path of {}, but {}: the actor {} through it",
                               report.Quoted(actor_), why, moves_));
    }
    return any;
}

}  // namespace sniper::checks
