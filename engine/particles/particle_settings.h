#pragma once
// The designer settings of a ParticleSystem, one plain record per part ("main", "emission",
// "shape", ...). Enums are stored as integers in content files; their values are listed here.

#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"

namespace engine {

enum class ParticleSimulationSpace : int32_t {
    Local = 0,  // particles move with the system's object
    World = 1,  // particles stay where they were emitted
};

/// Which scale of the object applies to the emission shape and to local particles.
enum class ParticleScalingMode : int32_t {
    Hierarchy = 0,  // the whole parent chain's scale
    Local = 1,      // the object's own local scale only
    Shape = 2,      // no scale
};

/// What happens to the object when the system stops playing.
enum class ParticleStopAction : int32_t { None = 0, Disable = 1, Destroy = 2 };

struct ParticleMain {
    /// Seconds of one emission cycle.
    float duration = 5;
    bool looping = true;
    /// Seconds between Play and the first emission.
    float startDelay = 0;
    /// Seconds a particle lives.
    float startLifetime = 5;
    /// Units per second along the shape's direction.
    float startSpeed = 5;
    float startSize = 1;
    /// Degrees.
    float startRotation = 0;
    Color startColor = Color::White;
    /// Times the world's gravity (0, -9.81, 0).
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleScalingMode scalingMode = ParticleScalingMode::Local;
    /// Play when the object becomes active.
    bool playOnAwake = true;
    /// Live particles at most; emission waits while the system is full.
    int32_t maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    /// Simulate with real time (keeps going in slow motion and pause).
    bool useUnscaledTime = false;

    void Reflect(Fields& f) {
        f("duration", duration);
        f("looping", looping);
        f("startDelay", startDelay);
        f("startLifetime", startLifetime);
        f("startSpeed", startSpeed);
        f("startSize", startSize);
        f("startRotation", startRotation);
        f("startColor", startColor);
        f("gravityModifier", gravityModifier);
        f("simulationSpace", simulationSpace);
        f("scalingMode", scalingMode);
        f("playOnAwake", playOnAwake);
        f("maxParticles", maxParticles);
        f("stopAction", stopAction);
        f("useUnscaledTime", useUnscaledTime);
    }
};

struct ParticleBurst {
    /// Seconds into the cycle.
    float time = 0;
    int32_t count = 30;

    void Reflect(Fields& f) {
        f("time", time);
        f("count", count);
    }
};

struct ParticleEmission {
    bool enabled = true;
    /// Particles per second while emitting.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    void Reflect(Fields& f) {
        f("enabled", enabled);
        f("rateOverTime", rateOverTime);
        f("bursts", bursts);
    }
};

enum class ParticleShapeType : int32_t {
    Sphere = 0,      // outwards from the centre
    Hemisphere = 1,  // the +Z half of the sphere
    Cone = 2,        // along +Z, spreading by `angle` from a disc of `radius`
    Box = 3,         // along +Z from inside the box
    Circle = 4,      // outwards in the XZ plane
    Point = 5,       // along +Z from the centre
};

struct ParticleShape {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    /// Cone: degrees between the axis and the outermost direction.
    float angle = 25;
    /// Box: full size on each axis.
    Vec3 boxSize{1.0f, 1.0f, 1.0f};
    /// Emit from the surface (sphere, hemisphere, cone base rim, circle rim, box faces).
    bool emitFromShell = false;
    /// Placement of the shape in the object's space; rotation in Euler degrees.
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};

    void Reflect(Fields& f) {
        f("enabled", enabled);
        f("shapeType", shapeType);
        f("radius", radius);
        f("angle", angle);
        f("boxSize", boxSize);
        f("emitFromShell", emitFromShell);
        f("position", position);
        f("rotation", rotation);
    }
};

/// Tint from startColor at birth to endColor at death (multiplied with the particle's colour).
struct ParticleColorOverLifetime {
    bool enabled = false;
    Color startColor = Color::White;
    Color endColor = Color::White;

    void Reflect(Fields& f) {
        f("enabled", enabled);
        f("startColor", startColor);
        f("endColor", endColor);
    }
};

/// Size factor over the normalised age (0 at birth, 1 at death).
struct ParticleSizeOverLifetime {
    bool enabled = false;
    Curve size = Curve::Linear(0, 1, 1, 1);

    void Reflect(Fields& f) {
        f("enabled", enabled);
        f("size", size);
    }
};

/// A constant velocity added to each particle's own, in local or world space.
struct ParticleVelocityOverLifetime {
    bool enabled = false;
    Vec3 velocity{0.0f};
    ParticleSimulationSpace space = ParticleSimulationSpace::Local;

    void Reflect(Fields& f) {
        f("enabled", enabled);
        f("velocity", velocity);
        f("space", space);
    }
};

}  // namespace engine
