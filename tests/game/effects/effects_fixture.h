#pragma once
// Shared set-up of the effects tests: a headless game world with physics and the timed-action
// host, and builders for particle systems and templates made in code.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/data/template.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics_world.h"
#include "game/foundation/coroutine_actions.h"
#include "tests/support/game_test_world.h"

namespace sniper::testing {

class EffectsFixture : public ::testing::Test {
protected:
    EffectsFixture() {
        if (!tw.World().FindModule<engine::PhysicsWorld>()) tw.World().AddModule<engine::PhysicsWorld>();
        tw.Scene().CreateObject("CoroutineActions").Add<CoroutineActions>();
        // Frame time is 0 before the first frame; let game code see a normal frame.
        tw.Frames(1);
    }

    engine::SceneObject& Object(const std::string& name, engine::Vec3 position = {},
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = tw.Scene().CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }

    /// A looping system that waits to be played (added while its object is inactive, so that it
    /// does not play on activation).
    static engine::ParticleSystem& System(engine::SceneObject& object) {
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        auto& ps = object.Add<engine::ParticleSystem>();
        ps.main.playOnAwake = false;
        object.SetActive(active);
        return ps;
    }

    static engine::AssetRef<engine::Template> MakeTemplate(std::unique_ptr<engine::SceneObject> root) {
        return engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(std::move(root)));
    }

    /// Live root objects named `name`.
    int CountRoots(std::string_view name) {
        int count = 0;
        for (const auto& root : tw.Scene().Roots()) {
            if (root->IsAlive() && root->Name() == name) ++count;
        }
        return count;
    }

    double Now() { return tw.Clock().gameTime; }

    GameTestWorld tw;
};

}  // namespace sniper::testing
