#include "game/checks/death_volumes.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/math/bounds.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "game/actors/death_trigger.h"
#include "game/checks/level_colliders.h"
#include "game/checks/level_report.h"

namespace sniper::checks {

namespace {

std::vector<int> LayersOf(const std::vector<const engine::Collider*>& colliders) {
    std::vector<int> layers;
    for (const engine::Collider* collider : colliders) {
        if (std::find(layers.begin(), layers.end(), collider->Layer()) == layers.end())
            layers.push_back(collider->Layer());
    }
    return layers;
}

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
        if (!marker->Enabled() || !ActiveInLevel(object)) continue;
        // Actors look for the marker on the trigger collider's own object.
        Volume volume{&object, {}};
        for (const engine::Collider* collider : CollidersBelow(object)) {
            if (&collider->Owner() == &object && collider->IsTrigger()) volume.triggers.push_back(collider);
        }
        if (volume.triggers.empty()) {
            report.Add(object, "the death volume has no trigger collider: nothing ever enters it");
            continue;
        }
        volumes_.push_back(std::move(volume));
    }
}

DeathVolumes::Walk::Walk(const DeathVolumes& volumes, const engine::SceneObject& actor,
                         std::vector<const engine::Collider*> colliders)
    : volumes_(volumes), actor_(actor), colliders_(std::move(colliders)), crossed_(volumes.volumes_.size()) {}

void DeathVolumes::Walk::Sample() {
    for (size_t i = 0; i < crossed_.size(); ++i) {
        if (crossed_[i]) continue;
        for (const engine::Collider* trigger : volumes_.volumes_[i].triggers) {
            const engine::Bounds zone = trigger->GetBounds();
            crossed_[i] = std::any_of(colliders_.begin(), colliders_.end(), [&](const engine::Collider* c) {
                return c->GetBounds().Intersects(zone);
            });
            if (crossed_[i]) break;
        }
    }
}

bool DeathVolumes::Walk::Entered(LevelReport& report) const {
    const std::vector<int> actorLayers = LayersOf(colliders_);
    bool entered = false;
    for (size_t i = 0; i < crossed_.size(); ++i) {
        if (!crossed_[i]) continue;
        const Volume& volume = volumes_.volumes_[i];
        const std::vector<int> volumeLayers = LayersOf(volume.triggers);
        const bool touches = std::any_of(volumeLayers.begin(), volumeLayers.end(), [&](int zone) {
            return std::any_of(actorLayers.begin(), actorLayers.end(),
                               [&](int layer) { return !volumes_.layers_.IsCollisionIgnored(zone, layer); });
        });
        if (touches) {
            entered = true;
            continue;
        }
        report.Add(
            *volume.object,
            fmt::format("the death volume lies on the path of {}, but its layer {} ignores the layer {} "
                        "of that actor in the physics settings: the actor walks through it",
                        report.Quoted(actor_), Named(volumes_.layers_, volumeLayers),
                        Named(volumes_.layers_, actorLayers)));
    }
    return entered;
}

}  // namespace sniper::checks
