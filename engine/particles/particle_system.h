#pragma once
// ParticleSystem: emits and simulates particles on the CPU. The ParticleModule advances every
// active system once per frame in phase 6 (game time, or real time with useUnscaledTime).
//
// Playing: Play starts an emission cycle (after startDelay) that repeats while `looping`; a
// non-looping system stops emitting at the end of its duration. The system keeps playing until
// it has stopped emitting and its last particle has died; then IsPlaying turns false, OnStopped
// is raised and the stop action runs. Deactivating the object clears the system without a stop
// action; activating it plays again when playOnAwake is set.

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/math/random.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_settings.h"

namespace engine {

enum class ParticleStopBehavior {
    StopEmitting,          // live particles play out
    StopEmittingAndClear,  // everything goes at once
};

/// Overrides for Emit(params, count); unset values come from the system's settings.
struct ParticleEmitParams {
    /// In the simulation space; replaces the shape's position.
    std::optional<Vec3> position;
    /// In the simulation space; replaces shape direction × start speed.
    std::optional<Vec3> velocity;
    std::optional<float> startLifetime;
    std::optional<float> startSize;
    std::optional<Color> startColor;
    std::optional<float> rotation;
};

class ParticleSystem : public Behaviour {
public:
    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleVelocityOverLifetime velocityOverLifetime;
    /// Seed each Play from the world's random numbers (otherwise from randomSeed, so every play
    /// of the system looks the same).
    bool useAutoRandomSeed = true;
    int32_t randomSeed = 0;

    /// Raised when the system stops playing (before the stop action).
    Event<> OnStopped;

    void Reflect(Fields& f) override;
    void OnActivate() override;
    void OnDeactivate() override;

    /// Starts (or resumes from a pause) this system and, with children, those below it.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Freezes simulation and emission until Play.
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits particles now, playing or not (they are simulated like any other).
    void Emit(int count);
    void Emit(const ParticleEmitParams& params, int count);

    /// Advances by `seconds`: ages and moves the particles, then emits.
    void Simulate(float seconds);

    bool IsPlaying() const { return playing_; }
    /// Playing and still emitting (also during the start delay).
    bool IsEmitting() const { return playing_ && !paused_ && !emissionStopped_; }
    bool IsPaused() const { return paused_; }
    /// Not playing and without live particles.
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current emission cycle.
    float Time() const { return time_; }

    /// Copies the live particles into `out` (resized to fit); returns their number.
    int GetParticles(std::vector<Particle>& out) const;
    /// Replaces the live particles with the first `count` of `particles` (all when negative);
    /// particles without lifetime left are dropped.
    void SetParticles(const std::vector<Particle>& particles, int count = -1);
    const std::vector<Particle>& Particles() const { return particles_; }

    /// From the simulation space to world space (identity for world simulation).
    Mat4 SimulationToWorld() const;
    Vec3 WorldPosition(const Particle& particle) const;

private:
    friend class ParticleModule;
    int activeSlot_ = -1;  // place in the world's list of active particle systems
    template <class F>
    void ForSystems(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void Reseed();
    /// The matrix that places the emission shape (and local particles) in world space.
    Mat4 ShapeToWorld() const;
    void EmitOne(const ParticleEmitParams* params, float age);
    /// Gravity and the extra velocity over lifetime, in the simulation space.
    void Forces(Vec3& gravity, Vec3& extra) const;
    void StepParticles(float seconds);
    void StepParticle(Particle& particle, float seconds, const Vec3& gravity,
                      const Vec3& extraVelocity) const;
    void EmitOver(float seconds);
    void Finish();

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emissionStopped_ = true;
    float time_ = 0;
    float delayLeft_ = 0;
    float rateCarry_ = 0;
    std::vector<char> burstDone_;
};

}  // namespace engine
