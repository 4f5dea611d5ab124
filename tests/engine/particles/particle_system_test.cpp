/*
 * Runs particle systems in a small test world and checks emission, lifetimes, pausing, shapes,
 * simulation space, particle access, the baked mesh and determinism. A system is configured on a
 * detached object and then attached to the scene, which starts it unless playOnAwake is off, so
 * settings must be in place first. Tests then step time through the world, or call Simulate or
 * Emit directly and read the particles back. References to a system hold only while its object
 * exists, which a Destroy stop action ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_module.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/geometry/mesh.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

using engine::ParticleSystem;
using engine::Vec3;

// GoogleTest builds a new fixture for each test, so no particles, objects or time carry over from
// one test to the next.
class ParticleTest : public ::testing::Test {
protected:
    // Done in the constructor, so the module is in place before a test attaches its first system.
    ParticleTest() { tw.World().AddModule<engine::ParticleModule>(); }

    /// A system on a new object, set up by `configure` before it becomes active (and plays).
    template <class F>
    ParticleSystem& System(F&& configure, const char* name = "Effect") {
        // The scene takes over ownership below. The returned reference stays good because the
        // owning pointer is moved, not the object it points to.
        auto object = engine::SceneObject::Create(name);
        auto& system = object->Add<ParticleSystem>();
        configure(system);
        tw.Scene().Attach(std::move(object));
        return system;
    }

    /// Non-looping, a single burst of `count` at the start, no continuous emission.
    static void Burst(ParticleSystem& s, int count, float lifetime) {
        // The cycle lasts 1 s, so a longer lifetime leaves particles alive after emission has
        // ended. With the rate at 0 the count is exact, and a count of 0 gives a system that emits
        // nothing by itself.
        s.main.looping = false;
        s.main.duration = 1;
        s.main.startLifetime = lifetime;
        s.emission.rateOverTime = 0;
        s.emission.bursts = {{0, count}};
    }

    TestWorld tw;
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenANonLoopingSystemStops) {
    int stopped = 0;
    ParticleSystem& system = System([](ParticleSystem& s) {
        Burst(s, 25, 1.5f);
        s.main.stopAction = engine::ParticleStopAction::Destroy;
    });
    system.OnStopped.Add(&stopped, [&stopped] { ++stopped; });
    // Taken while the object is alive, because the system reference must not be used once the stop
    // action has run. The Ref can still be tested afterwards.
    engine::Ref<engine::SceneObject> object = &system.Owner();
    EXPECT_TRUE(system.IsPlaying());

    tw.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 25);
    // Just past 1 s the cycle has ended, but the particles last 1.5 s. The 0.6 s further down
    // brings the total past 1.6 s, so they die and the system stops.
    tw.Seconds(1.0);
    EXPECT_EQ(system.ParticleCount(), 25);
    EXPECT_FALSE(system.IsEmitting());  // the 1 s cycle is over
    EXPECT_TRUE(system.IsPlaying());    // but its particles still live

    tw.Seconds(0.6);
    EXPECT_FALSE(object);  // stopped, and its stop action destroyed the object
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, RateOverTimeEmitsRateTimesTime) {
    struct Case {
        float rate;
        double seconds;
    };
    // The lifetime of 100 s lets nothing die, so the count equals the number emitted: 60, 7.5 and
    // 50. The tolerance of 1 takes in the fraction.
    for (const Case& test : {Case{30, 2.0}, Case{7.5f, 1.0}, Case{100, 0.5}}) {
        ParticleSystem& system = System([&](ParticleSystem& s) {
            s.main.startLifetime = 100;
            s.emission.rateOverTime = test.rate;
        });
        tw.Seconds(test.seconds);
        EXPECT_NEAR(system.ParticleCount(), test.rate * test.seconds, 1.0) << "rate " << test.rate;
    }
}

TEST_F(ParticleTest, LongStepEmitsAndAgesParticlesAlongTheStep) {
    // One step of 2 s at 10 per second with 1 s lifetime: only those born in the last second live.
    ParticleSystem& system = System([](ParticleSystem& s) {
        s.main.startLifetime = 1;
        s.main.playOnAwake = false;
        s.emission.rateOverTime = 10;
    });
    // Started by hand and advanced only by Simulate, so the 2 s pass in a single step.
    system.Play();
    // 20 births fall due. One at 0.5 s is 1.5 s old by the end and must be gone, while one at 1.5
    // s has 0.5 s left. Births all placed at the end of the step would leave 20, and all at the
    // start none.
    system.Simulate(2.0f);
    EXPECT_NEAR(system.ParticleCount(), 10, 1);
    for (const engine::Particle& p : system.Particles())
        EXPECT_GT(p.remainingLifetime, 0.0f);
}

TEST_F(ParticleTest, StopEmittingLetsLiveParticlesDieOut) {
    ParticleSystem& system = System([](ParticleSystem& s) {
        s.main.startLifetime = 1;
        s.emission.rateOverTime = 50;
    });
    tw.Seconds(0.5);
    int before = system.ParticleCount();
    ASSERT_GT(before, 0);

    // A plain Stop ends emission only. IsPlaying stays true while particles remain and turns false
    // when the last one dies, at most 1 s later.
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    tw.Seconds(0.3);
    EXPECT_GT(system.ParticleCount(), 0);
    EXPECT_LE(system.ParticleCount(), before);
    EXPECT_TRUE(system.IsPlaying());
    tw.Seconds(1.0);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());

    system.Play();
    tw.Seconds(0.2);
    EXPECT_TRUE(system.IsEmitting());
    // The clearing variant empties the system at once, so no time is stepped before the checks.
    system.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem& system = System([](ParticleSystem& s) { Burst(s, 5, 10); });
    tw.Frames(1);
    system.Pause();
    // A copy, as the live particles are compared with it after time has passed.
    std::vector<engine::Particle> before;
    system.GetParticles(before);
    tw.Seconds(1);
    EXPECT_TRUE(system.IsPaused());
    EXPECT_EQ(system.Particles()[0].position, before[0].position);
    system.Play();
    tw.Frames(1);
    EXPECT_FALSE(system.IsPaused());
    // Needs particles that move, and Burst leaves startSpeed at its default; a default of 0 would
    // break this check.
    EXPECT_NE(system.Particles()[0].position, before[0].position);
}

TEST_F(ParticleTest, ShapesEmitWhereAndWhereToTheySay) {
    struct Case {
        engine::ParticleShapeType type;
        bool shell;
        // A plain function pointer, so the lambdas below cannot capture anything. The radius of 2,
        // the angle of 30 and the box size are repeated in them as literals and must be changed
        // together with the settings.
        bool (*fits)(const Vec3& position, const Vec3& direction);
    };
    const float radius = 2;
    const Case cases[] = {
        {engine::ParticleShapeType::Sphere, false,
         [](const Vec3& p, const Vec3& d) {
             // A dot product of zero or more means that the particle heads outwards from the
             // centre.
             return engine::Magnitude(p) <= 2.0001f && engine::Dot(p, d) >= -1e-4f;
         }},
        {engine::ParticleShapeType::Sphere, true,
         [](const Vec3& p, const Vec3&) { return std::fabs(engine::Magnitude(p) - 2) < 1e-3f; }},
        {engine::ParticleShapeType::Hemisphere, false,
         [](const Vec3& p, const Vec3& d) {
             return p.z >= 0 && d.z >= 0 && engine::Magnitude(p) <= 2.0001f;
         }},
        {engine::ParticleShapeType::Cone, false,
         [](const Vec3& p, const Vec3& d) {
             // Cone particles start on a flat disc at z = 0 and spread by up to the shape angle
             // around Forward.
             return std::fabs(p.z) < 1e-5f && engine::Magnitude(p) <= 2.0001f &&
                    engine::Angle(d, engine::axis::Forward) <= 30.01f;
         }},
        {engine::ParticleShapeType::Box, false,
         [](const Vec3& p, const Vec3& d) {
             // Half of the box size {1, 2, 3} on each axis, with all particles heading along
             // Forward.
             return std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 1.0f && std::fabs(p.z) <= 1.5f &&
                    engine::Angle(d, engine::axis::Forward) < 0.01f;
         }},
        {engine::ParticleShapeType::Circle, true,
         [](const Vec3& p, const Vec3& d) {
             // The circle lies flat in the plane y = 0, and its particles stay in that plane.
             return std::fabs(p.y) < 1e-5f && std::fabs(engine::Magnitude(p) - 2) < 1e-3f &&
                    std::fabs(d.y) < 1e-5f;
         }},
    };
    for (const Case& test : cases) {
        ParticleSystem& system = System([&](ParticleSystem& s) {
            Burst(s, 200, 10);
            s.main.startSpeed = 1;
            s.shape.shapeType = test.type;
            s.shape.emitFromShell = test.shell;
            s.shape.radius = radius;
            s.shape.angle = 30;
            s.shape.boxSize = {1, 2, 3};
        });
        // No time is stepped before the checks, so positions are still the spawn points. The speed
        // of 1 keeps the velocity from being zero, which would have no direction to test.
        system.Emit(200);
        int misfits = 0;
        for (const engine::Particle& p : system.Particles()) {
            if (!test.fits(p.position, engine::Normalized(p.velocity))) ++misfits;
        }
        EXPECT_EQ(misfits, 0) << "shape " << static_cast<int>(test.type) << (test.shell ? " shell" : "");
    }
}

TEST_F(ParticleTest, ParticlesCanBeReadChangedAndWrittenBack) {
    ParticleSystem& system = System([](ParticleSystem& s) {
        s.main.playOnAwake = false;
        s.emission.rateOverTime = 0;
    });
    engine::ParticleEmitParams params;
    params.position = Vec3(1, 2, 3);
    params.velocity = Vec3(0);
    params.startLifetime = 1000;
    params.startSize = 25;
    params.startColor = engine::Color::White;
    system.Play();
    system.Emit(params, 5);
    ASSERT_EQ(system.ParticleCount(), 5);

    std::vector<engine::Particle> particles;
    ASSERT_EQ(system.GetParticles(particles), 5);
    EXPECT_EQ(particles[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(particles[0].startSize, 25.0f);
    for (engine::Particle& p : particles) {
        p.velocity = Vec3(0, 6, 0);
        p.remainingLifetime = 12;
    }
    // Copied after the edits, so the sixth particle shares the new velocity and lifetime and
    // differs only in position.
    particles.push_back(particles.back());
    particles.back().position = Vec3(-1, 0, 0);
    // Writes back more particles than the system held, so its count must grow from 5 to 6.
    system.SetParticles(particles, 6);
    system.Simulate(0.5f);
    ASSERT_EQ(system.ParticleCount(), 6);
    // After 0.5 s the height is 2 + 6 * 0.5 = 5, and 12 s of lifetime have become 11.5.
    EXPECT_NEAR(system.Particles()[0].position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(system.Particles()[0].remainingLifetime, 11.5f, 1e-4f);
    EXPECT_NEAR(system.Particles()[5].position.x, -1.0f, 1e-4f);
}

TEST_F(ParticleTest, LocalParticlesFollowTheirObjectWorldParticlesStay) {
    for (auto space : {engine::ParticleSimulationSpace::Local, engine::ParticleSimulationSpace::World}) {
        ParticleSystem& system = System([&](ParticleSystem& s) {
            // No speed and no shape, so the particle sits at the object's origin and any change in
            // x comes from moving the object.
            Burst(s, 1, 10);
            s.main.startSpeed = 0;
            s.main.simulationSpace = space;
            s.shape.enabled = false;
        });
        // The particle must be born before the move; otherwise the world-space one would start at
        // 10 as well.
        tw.Frames(1);
        system.GetTransform().SetPosition({10, 0, 0});
        tw.Frames(1);
        float x = system.WorldPosition(system.Particles()[0]).x;
        EXPECT_FLOAT_EQ(x, space == engine::ParticleSimulationSpace::Local ? 10.0f : 0.0f);
    }
}

TEST_F(ParticleTest, DeactivationClearsAndActivationPlaysAgain) {
    ParticleSystem& system = System([](ParticleSystem& s) { Burst(s, 10, 5); });
    tw.Frames(1);
    system.Owner().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    // Playback starts over, so the burst fires again. The count is 10 and not 20 because the first
    // burst was cleared.
    system.Owner().SetActive(true);
    tw.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 10);
}

// The same seed (the world's, or the system's own) gives the same particles.
std::vector<engine::Particle> ParticlesAfterOneSecond(uint64_t worldSeed, bool ownSeed) {
    // Builds a world of its own so that the seed can vary between calls; the setup must stay
    // identical apart from the two arguments.
    TestWorldOptions options;
    options.seed = worldSeed;
    TestWorld tw(options);
    tw.World().AddModule<engine::ParticleModule>();
    auto object = engine::SceneObject::Create("Effect");
    auto& system = object->Add<ParticleSystem>();
    // Outlives the one second that is run, so the burst and the steady emission are both still
    // there to compare.
    system.main.startLifetime = 10;
    system.shape.shapeType = engine::ParticleShapeType::Sphere;
    system.emission.rateOverTime = 20;
    system.emission.bursts = {{0, 10}};
    // With the automatic seed off, the system uses its own 77 and the world's seed no longer
    // matters.
    system.useAutoRandomSeed = !ownSeed;
    system.randomSeed = 77;
    tw.Scene().Attach(std::move(object));
    tw.Seconds(1);
    // Copied out, because the system goes away with the local world on return.
    std::vector<engine::Particle> particles;
    system.GetParticles(particles);
    return particles;
}

bool Same(const std::vector<engine::Particle>& a, const std::vector<engine::Particle>& b) {
    // Sizes come first, which also keeps the index within b. The values are compared without
    // tolerance, as equal seeds and steps must repeat exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity) return false;
    }
    return true;
}

TEST_F(ParticleTest, RendererBakesQuadsFacingTheViewerInItsSortOrder) {
    ParticleSystem& system = System([](ParticleSystem& s) { Burst(s, 0, 1); });
    auto& renderer = system.Owner().Add<engine::ParticleSystemRenderer>();
    renderer.sortMode = engine::ParticleSortMode::Distance;
    // Stopped and cleared, so the mesh holds only the two particles emitted by hand.
    system.Stop();
    system.Clear();
    auto emit = [&](Vec3 position, engine::Color color) {
        engine::ParticleEmitParams params;
        params.position = position;
        params.velocity = Vec3(0);
        params.startSize = 1.0f;
        params.startLifetime = 10.0f;
        params.startColor = color;
        system.Emit(params, 1);
    };
    emit({0, 0, 2}, engine::Color::Red);
    emit({1, 0, 6}, engine::Color::Green);

    engine::Mesh mesh;
    // The viewer stands at the origin with the identity rotation (w comes first), so its right is
    // +X and its up is +Y.
    renderer.BakeMesh(mesh, Vec3(0), engine::Quat(1, 0, 0, 0));
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    // Farthest first: the green one, a unit square across the viewer's right and up.
    EXPECT_EQ(mesh.colors[0], engine::Color::Green);
    EXPECT_EQ(mesh.colors[4], engine::Color::Red);
    // The green centre (1, 0, 6) with size 1 reaches 0.5 to each side, so these are two opposite
    // corners of its quad.
    EXPECT_EQ(mesh.vertices[0], Vec3(0.5f, -0.5f, 6));
    EXPECT_EQ(mesh.vertices[2], Vec3(1.5f, 0.5f, 6));
    // A quad takes 4 vertices and 6 indices, so the second one starts at index 6 and refers to
    // vertex 4.
    EXPECT_EQ(mesh.indices[6], 4u);

    renderer.renderMode = engine::ParticleRenderMode::HorizontalBillboard;
    // The same mesh is baked into again, so each bake has to replace the old contents, down to an
    // empty mesh when no particles are left.
    renderer.BakeMesh(mesh, Vec3(0), engine::Quat(1, 0, 0, 0));
    for (const Vec3& v : mesh.vertices)
        EXPECT_EQ(v.y, 0.0f);  // lying flat

    system.Clear();
    renderer.BakeMesh(mesh, Vec3(0), engine::Quat(1, 0, 0, 0));
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
}

TEST(ParticleDeterminismTest, SameSeedSameParticles) {
    EXPECT_TRUE(Same(ParticlesAfterOneSecond(5, false), ParticlesAfterOneSecond(5, false)));
    EXPECT_FALSE(Same(ParticlesAfterOneSecond(5, false), ParticlesAfterOneSecond(6, false)));
    // Different world seeds, yet the same particles, because both systems use their own seed.
    EXPECT_TRUE(Same(ParticlesAfterOneSecond(5, true), ParticlesAfterOneSecond(6, true)));
}

}  // namespace
}  // namespace sniper::testing
