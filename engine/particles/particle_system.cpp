/*
 * Runs a particle system: it starts and stops emission, creates particles from the shape and main
 * settings, moves and ages them, and signals when the last one is gone. Simulate drives a step:
 * StepParticles advances the existing particles, EmitOver adds the newly due ones through EmitOne,
 * and Finish ends the run. Three flags carry the state: playing_ lasts until Finish or
 * deactivation, emissionStopped_ marks a system that is only letting its particles die out, and
 * paused_ freezes both. Positions and velocities are held in the simulation space chosen in main,
 * so forces and emission are converted to it.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_module.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would make a looping system spin through cycles within one step.
constexpr float kMinDuration = 0.05f;

}  // namespace

void ParticleSystem::Reflect(Fields& f) {
    f("main", main);
    f("emission", emission);
    f("shape", shape);
    f("colorOverLifetime", colorOverLifetime);
    f("sizeOverLifetime", sizeOverLifetime);
    f("velocityOverLifetime", velocityOverLifetime);
    f("useAutoRandomSeed", useAutoRandomSeed);
    f("randomSeed", randomSeed);
}

void ParticleSystem::OnActivate() {
    ParticleModule::Track(*this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDeactivate() {
    // State is reset here directly and not through Finish, so deactivation by itself raises no
    // OnStopped and runs no stop action.
    ParticleModule::Untrack(*this);
    particles_.clear();
    playing_ = false;
    paused_ = false;
    emissionStopped_ = true;
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    for (ParticleSystem* child : Owner().GetAllInChildren<ParticleSystem>()) {
        // This system was already handled above; the test keeps it from being handled twice if the
        // search returns it as well.
        if (child != this) f(*child);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        // An idle, empty system is not marked as paused; particles made by Emit alone can be
        // paused even though playing_ is false.
        if (s.playing_ || !s.particles_.empty()) s.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Reseed() {
    seeded_ = true;
    uint64_t seed = static_cast<uint32_t>(randomSeed);
    if (useAutoRandomSeed) {
        World* world = GetWorld() ? GetWorld() : World::TryCurrent();
        if (world) {
            Random& r = world->GetRandom();
            // Range excludes INT_MAX, so each draw fills at most 31 bits; shifting one by 31 joins
            // them into a 62-bit seed without overlap.
            seed = (static_cast<uint64_t>(r.Range(0, INT_MAX)) << 31) ^
                   static_cast<uint64_t>(r.Range(0, INT_MAX));
        } else {
            // With no world to draw from, the automatic seed is a fixed one, so such runs repeat.
            seed = Random::kDefaultSeed;
        }
    }
    random_.Seed(seed);
}

// A paused run simply resumes, and one that is still emitting is left alone. A run whose emission
// has stopped starts over from time 0 while its living particles stay. Reseeding at each start
// makes a fixed seed replay the same random sequence.
void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        if (playing_) return;
    }
    if (playing_ && !emissionStopped_) return;
    Reseed();
    playing_ = true;
    emissionStopped_ = false;
    time_ = 0;
    delayLeft_ = std::max(0.0f, main.startDelay);
    rateCarry_ = 0;
    burstDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    // Pause must end here, or Simulate would return early and the remaining particles would never
    // die out.
    paused_ = false;
    emissionStopped_ = true;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles left, Simulate calls Finish once the last has died. Testing playing_ keeps a
    // repeated Stop from raising the event again.
    if (playing_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the event and the stop action, so a Stop made from a handler finds playing_
    // false and does not enter Finish again.
    playing_ = false;
    emissionStopped_ = true;
    OnStopped.Raise();
    switch (main.stopAction) {
        case ParticleStopAction::Disable:
            Owner().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            Destroy(Owner());
            break;
        case ParticleStopAction::None:
            break;
    }
}

Mat4 ParticleSystem::SimulationToWorld() const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return Mat4(1.0f);
    return ShapeToWorld();
}

Mat4 ParticleSystem::ShapeToWorld() const {
    const Transform& t = GetTransform();
    switch (main.scalingMode) {
        case ParticleScalingMode::Hierarchy:
            return t.LocalToWorld();
        case ParticleScalingMode::Local:
            // Scale is applied first, then rotation, then translation; the parents' scale adds no
            // factor of its own here.
            return glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) *
                   glm::scale(Mat4(1.0f), t.LocalScale());
        case ParticleScalingMode::Shape:
            break;
    }
    // Reached by Shape and also by an enum value outside the listed ones.
    return glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return particle.position;
    return Vec3(SimulationToWorld() * Vec4(particle.position, 1.0f));
}

void ParticleSystem::StepParticle(Particle& p, float seconds, const Vec3& gravity,
                                  const Vec3& extraVelocity) const {
    // Velocity is updated before position, so the new speed moves the particle: from rest under
    // -9.81 for 0.1 s it becomes -0.981 and the move is -0.0981. extraVelocity is not stored in
    // the particle, so it does not build up.
    p.velocity += gravity * seconds;
    p.position += (p.velocity + extraVelocity) * seconds;
    p.remainingLifetime -= seconds;
    // The last step can take remainingLifetime below 0 and the age past 1, hence the clamp.
    float age = Clamp01(p.NormalizedAge());
    // Size and colour are worked out from the start values each time; using the current ones would
    // compound the factors step after step.
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(age) : p.startSize;
    p.color = colorOverLifetime.enabled
                  ? p.startColor * Color::Lerp(colorOverLifetime.startColor, colorOverLifetime.endColor, age)
                  : p.startColor;
}

void ParticleSystem::Forces(Vec3& gravity, Vec3& extra) const {
    const bool world = main.simulationSpace == ParticleSimulationSpace::World;
    const Transform& t = GetTransform();
    gravity = Vec3(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Local particles live in the object's frame, so the world's down must be turned into it, or
    // gravity would tilt with the object.
    if (!world) gravity = t.InverseTransformDirection(gravity);
    extra = Vec3(0.0f);
    if (velocityOverLifetime.enabled) {
        extra = velocityOverLifetime.velocity;
        // A conversion is needed only when the velocity's space differs from the simulation space;
        // when they match, the value is used as it is.
        bool extraWorld = velocityOverLifetime.space == ParticleSimulationSpace::World;
        if (extraWorld && !world) extra = t.InverseTransformDirection(extra);
        if (!extraWorld && world) extra = t.TransformDirection(extra);
    }
}

void ParticleSystem::StepParticles(float seconds) {
    if (particles_.empty()) return;
    Vec3 gravity;
    Vec3 extra;
    Forces(gravity, extra);
    for (Particle& p : particles_)
        StepParticle(p, seconds, gravity, extra);
    // Removal waits until the loop is over, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params, float age) {
    // A negative maximum counts as 0. A particle refused here is dropped, as the callers count it
    // as emitted either way.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    Vec3 position(0.0f);
    // The +Z default stands for Box, Point and a disabled shape.
    Vec3 direction(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        const float r = shape.radius;
        switch (shape.shapeType) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                Vec3 u = shape.emitFromShell ? random_.OnUnitSphere() : random_.InsideUnitSphere();
                // Mirroring the lower half upwards keeps the spread even without redrawing.
                if (shape.shapeType == ParticleShapeType::Hemisphere) u.z = std::fabs(u.z);
                position = u * r;
                float length = Magnitude(u);
                // Taken from u and not from position, so a radius of 0 still sends particles
                // outwards; the exact centre falls back to +Z.
                direction = length > 1e-6f ? u / length : Vec3(0.0f, 0.0f, 1.0f);
                break;
            }
            case ParticleShapeType::Cone: {
                Vec2 u;
                if (shape.emitFromShell) {
                    float a = random_.Range(0.0f, 2.0f * kPi);
                    u = Vec2(std::cos(a), std::sin(a));
                } else {
                    u = random_.InsideUnitCircle();
                }
                position = Vec3(u.x * r, u.y * r, 0.0f);
                // The farther out on the base, the more the direction leans out, up to `angle`.
                float tilt = Clamp(shape.angle, 0.0f, 90.0f) * kDeg2Rad * std::min(1.0f, Magnitude(u));
                float length = Magnitude(u);
                Vec2 out = length > 1e-6f ? u / length : Vec2(0.0f);
                // Unit length because out is: with angle 25, a point halfway out leans 12.5°. At
                // the centre out and tilt are both 0, which leaves +Z.
                direction = Vec3(out.x * std::sin(tilt), out.y * std::sin(tilt), std::cos(tilt));
                break;
            }
            case ParticleShapeType::Box: {
                Vec3 half = shape.boxSize * 0.5f;
                position = Vec3(random_.Range(-half.x, half.x), random_.Range(-half.y, half.y),
                                random_.Range(-half.z, half.z));
                if (shape.emitFromShell) {
                    // Axis and side are picked evenly, so each face gets about one particle in six
                    // whatever its area.
                    int axis = random_.Range(0, 3);
                    position[axis] = random_.Value() < 0.5f ? -half[axis] : half[axis];
                }
                break;
            }
            case ParticleShapeType::Circle: {
                float a = random_.Range(0.0f, 2.0f * kPi);
                // The root spreads points evenly over the area: a draw of 0.25 gives distance 0.5,
                // and that inner disc holds a quarter of the area.
                float distance = shape.emitFromShell ? 1.0f : std::sqrt(random_.Value());
                direction = Vec3(std::cos(a), 0.0f, std::sin(a));
                position = direction * (distance * r);
                break;
            }
            case ParticleShapeType::Point:
                break;
        }
        Quat turn = Euler(shape.rotation);
        position = shape.position + Rotate(turn, position);
        direction = Rotate(turn, direction);
    }
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        // World particles are placed once, at birth, and no longer follow the object. The
        // direction is only rotated, so the object's scale does not change the speed.
        position = Vec3(ShapeToWorld() * Vec4(position, 1.0f));
        direction = Rotate(GetTransform().Rotation(), direction);
    }

    Particle p;
    // Overrides replace the computed values after the conversion above, so a given position or
    // velocity must already be in simulation space.
    p.position = params && params->position ? *params->position : position;
    p.velocity = params && params->velocity ? *params->velocity : direction * main.startSpeed;
    p.startLifetime = params && params->startLifetime ? *params->startLifetime : main.startLifetime;
    p.remainingLifetime = p.startLifetime;
    p.startSize = params && params->startSize ? *params->startSize : main.startSize;
    p.size = p.startSize;
    p.startColor = params && params->startColor ? *params->startColor : main.startColor;
    p.color = p.startColor;
    p.rotation = params && params->rotation ? *params->rotation : main.startRotation;
    p.randomSeed = static_cast<uint32_t>(random_.Range(0, INT_MAX));
    if (age > 0) {
        // Born during the step that is ending: it has already lived part of it.
        Vec3 gravity;
        Vec3 extra;
        Forces(gravity, extra);
        StepParticle(p, age, gravity, extra);
    }
    // Skips particles with no lifetime, or one shorter than their age: 0.1 s of life at age 0.15
    // is over before the step ends.
    if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    Emit(ParticleEmitParams{}, count);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    // Emit works without Play, so the generator may not be seeded yet. It leaves playing_ as it
    // is; if no run is in progress, these particles die out without a Finish.
    if (!seeded_) Reseed();
    for (int i = 0; i < count; ++i)
        EmitOne(&params, 0.0f);
}

// Splits the step at cycle ends and emits for each piece. With duration 1, time_ 0.8 and a step of
// 0.5, the first piece spans 0.2 with after = 0.3; a looping system then covers 0 to 0.3 of the
// next cycle.
void ParticleSystem::EmitOver(float seconds) {
    float remaining = seconds;
    if (delayLeft_ > 0) {
        // The part of the step left after the delay still emits: delay 0.3 in a step of 0.5 leaves
        // 0.2.
        float used = std::min(delayLeft_, remaining);
        delayLeft_ -= used;
        remaining -= used;
        if (delayLeft_ > 0) return;
    }
    const float duration = std::max(main.duration, kMinDuration);
    // The burst list may have changed size since Play; added entries start as not yet fired.
    if (burstDone_.size() != emission.bursts.size()) burstDone_.resize(emission.bursts.size(), 0);
    // The guard bounds the work of a huge step; at the shortest cycle of 0.05 s it covers about
    // 500 s.
    for (int guard = 0; remaining > 0 && !emissionStopped_ && guard < 10000; ++guard) {
        const float start = time_;
        // When the rest of the step fits before the end of the cycle it is used up here: the
        // float difference end - start may leave a residue too small to ever advance time_.
        const bool restFits = start + remaining <= duration;
        const float end = restFits ? start + remaining : duration;
        const float span = end - start;
        // Particles born in this piece have lived until the end of the step.
        const float after = restFits ? 0.0f : remaining - span;
        // While emission is disabled the cycle time still advances, but bursts stay unmarked, so
        // enabling it mid-cycle fires those already due.
        if (emission.enabled) {
            for (size_t i = 0; i < emission.bursts.size(); ++i) {
                const ParticleBurst& burst = emission.bursts[i];
                if (burstDone_[i] || burst.time > end) continue;
                burstDone_[i] = 1;
                // In the example above, a burst at 0.9 gets age 0.1 + 0.3 = 0.4. A burst time
                // before this piece counts from the piece's start.
                float age = end - std::max(burst.time, start) + after;
                for (int k = 0; k < burst.count; ++k)
                    EmitOne(nullptr, age);
            }
            rateCarry_ += std::max(0.0f, emission.rateOverTime) * span;
            // Fractions carry over between steps: 10 per second at 0.016 s adds 0.16, so the
            // seventh step reaches 1.12, emits one and keeps 0.12. The small offset lets a sum
            // just under a whole number count, and the clamp below then stops the carry going
            // negative.
            int count = static_cast<int>(std::floor(rateCarry_ + 1e-4f));
            rateCarry_ = std::max(0.0f, rateCarry_ - static_cast<float>(count));
            // Births are spread evenly over the piece instead of clumping: two in 0.2 s get ages
            // 0.05 and 0.15, plus after.
            for (int k = 0; k < count; ++k)
                EmitOne(nullptr, span * (static_cast<float>(k) + 0.5f) / count + after);
        }
        time_ = end;
        remaining = restFits ? 0.0f : remaining - span;
        if (time_ >= duration - 1e-6f) {
            if (main.looping) {
                time_ = 0;
                std::fill(burstDone_.begin(), burstDone_.end(), 0);
            } else {
                time_ = duration;
                emissionStopped_ = true;
            }
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (paused_ || seconds <= 0) return;
    // Existing particles move before new ones are emitted; EmitOne has already aged the newborns,
    // so the other order would step them twice.
    StepParticles(seconds);
    if (playing_ && !emissionStopped_) EmitOver(seconds);
    // Kept last because the stop action may disable or destroy the owner. During the start delay
    // emissionStopped_ is still false, so an empty system does not finish early.
    if (playing_ && emissionStopped_ && particles_.empty()) Finish();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
    // A negative count takes the whole list, and a larger one is cut to its size. maxParticles is
    // not applied here; EmitOne refuses new particles until the number falls below it.
    size_t n = count < 0 ? particles.size() : std::min(particles.size(), static_cast<size_t>(count));
    particles_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (particles[i].remainingLifetime > 0) particles_.push_back(particles[i]);
    }
}

}  // namespace engine
