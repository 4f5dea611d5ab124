/*
 * Builds a world of walking robots, glowing points and a ray-casting rifle, and gathers figures
 * that tell what happened in it. The PeerRobotsScene constructor adds the modules, then creates
 * the objects, and the behaviours do the rest as the world runs frames. Robot and Rifle work in
 * physics steps, Glow in rendered frames, each by amounts fixed in constants and not read from the
 * clock. Rays and colour flips are counted in one Tally held by the world, which Checks() combines
 * with the state of the robots.
 */
#include "bench/peer_robots.h"

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"

namespace sniper::bench {

namespace {

using engine::Color;
using engine::Vec3;

// Robots turn 90 / 50 = 1.8 degrees or walk 3 / 50 = 0.06 m per step. These match the rates below
// only while physics runs at 50 steps per second.
constexpr float kStep = 1.0f / 50.0f;
constexpr float kTurnRate = 90.0f;  // degrees per second
constexpr float kWalkSpeed = 3.0f;  // metres per second
constexpr float kGlowSpeed = 2.0f;  // colour distance per second
const Color kGlowA{1, 0.15f, 0.05f, 1};
const Color kGlowB{0.1f, 0.4f, 1, 1};

struct Tally {
    int64_t colourFlips = 0;
    int64_t raysCast = 0;
    int64_t raysHitRobot = 0;
};

// Behaviours reach the tally through the current world, Checks() through world_. Both see the same
// counters only while that scene's world is the current one.
Tally& Counts() {
    return engine::World::Current().Statics<Tally>();
}

class Robot : public engine::Behaviour {
public:
    // The loop is a 20 m square centred on the start, so the first leg is a half diagonal of about
    // 14.1 m and each later one a full 20 m side.
    void Start(Vec3 start) {
        start_ = start;
        const float corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
        for (int i = 0; i < 4; ++i)
            waypoints_[i] = start + Vec3(corners[i][0], 0, corners[i][1]);
    }
    // From here on position_ and yaw_ are the truth and the body follows them. Moving the
    // transform from outside would not change the path.
    void OnFirstFrame() override {
        body_ = Get<engine::RigidBody>();
        position_ = GetTransform().Position();
        yaw_ = 0;
    }
    // Turns on the spot until the heading is within 0.1 degrees of the waypoint, then walks. A 90
    // degree corner takes about 50 steps, during which the position stays put.
    void OnPhysicsStep() override {
        Vec3 target = waypoints_[next_];
        Vec3 to = target - position_;
        // With x before z, yaw 0 faces +z and a target straight along +x gives 90 degrees.
        float desired = engine::kRad2Deg * std::atan2(to.x, to.z);
        yaw_ = engine::MoveTowardsAngle(yaw_, desired, kTurnRate * kStep);
        if (std::abs(engine::DeltaAngle(yaw_, desired)) <= 0.1f) {
            float distance = glm::length(to);
            float stride = kWalkSpeed * kStep;
            // The last stride lands exactly on the waypoint, so rounding does not build up from
            // lap to lap. A distance of zero also ends here, which keeps the division below from
            // seeing it.
            if (distance <= stride) {
                position_ = target;
                next_ = (next_ + 1) % 4;
            } else {
                position_ += to / distance * stride;
            }
            moved_ = true;
        }
        body_->MoveTo(position_);
        body_->TurnTo(engine::Euler(0, yaw_, 0));
    }
    bool Moved() const { return moved_; }
    Vec3 CurrentPosition() const { return position_; }

private:
    Vec3 start_{0};
    Vec3 waypoints_[4];
    int next_ = 0;
    Vec3 position_{0};
    float yaw_ = 0;
    bool moved_ = false;
    engine::RigidBody* body_ = nullptr;
};

// Moves the emission colour back and forth between kGlowA and kGlowB in a straight line through
// RGB.
class Glow : public engine::Behaviour {
public:
    void Start(float phase) { phase_ = phase; }
    void OnFirstFrame() override {
        // The pointer is kept for later frames, so giving the renderer another material would
        // leave this behaviour colouring the old one.
        material_ = Get<engine::MeshRenderer>()->GetMaterial();
        colour_ = Color::LerpUnclamped(kGlowA, kGlowB, phase_);
        material_->SetColor("_EmissionColor", colour_);
    }
    void OnFrame() override {
        const Color& goal = towardB_ ? kGlowB : kGlowA;
        Vec3 delta(goal.r - colour_.r, goal.g - colour_.g, goal.b - colour_.b);
        float distance = glm::length(delta);
        // Assumes 60 frames per second, as PeerRobotsScene::Frame() runs them. The two colours are
        // about 1.332 apart and a stride is 0.0333, so a full crossing takes 40 frames.
        float stride = kGlowSpeed / 60.0f;
        if (distance <= stride) {
            colour_ = goal;
            towardB_ = !towardB_;
            ++Counts().colourFlips;
        } else {
            Vec3 next = Vec3(colour_.r, colour_.g, colour_.b) + delta / distance * stride;
            colour_ = Color{next.x, next.y, next.z, 1};
        }
        material_->SetColor("_EmissionColor", colour_);
    }

private:
    float phase_ = 0;
    bool towardB_ = true;
    Color colour_;
    engine::Material* material_ = nullptr;
};

class Rifle : public engine::Behaviour {
public:
    // The list is taken once, after the constructor has attached the robots. It holds plain
    // pointers, so robots must not be destroyed while the rifle runs.
    void OnFirstFrame() override { robots_ = Owner().GetScene()->FindAll<Robot>(); }
    void OnPhysicsStep() override {
        if (robots_.empty()) return;
        auto& random = engine::World::Current().GetRandom();
        // Relies on the integer Range leaving out its upper bound, since the result is used as an
        // index.
        Robot* target = robots_[random.Range(0, static_cast<int>(robots_.size()))];
        Vec3 origin(0, 30, -520);
        Vec3 centre = target->GetTransform().Position();
        auto hit = engine::Physics::CastRay(engine::Ray::Make(origin, centre - origin));
        ++Counts().raysCast;
        // A ray stopped by a building or another collider counts as cast but not as a robot hit. A
        // different robot in the way does count.
        if (hit && hit->collider && hit->collider->Owner().Get<Robot>()) ++Counts().raysHitRobot;
    }

private:
    std::vector<Robot*> robots_;
};

}  // namespace

PeerRobotsScene::PeerRobotsScene(int robots, uint64_t seed) {
    engine::WorldOptions options;
    options.seed = seed;
    world_ = std::make_unique<engine::World>(options);
    world_->AddModule<engine::PhysicsWorld>();
    world_->AddModule<engine::RenderModule>();
    engine::Scene& scene = world_->GetScene();

    // The rifle first, so its ray is cast before the robots move in each step.
    scene.CreateObject("Rifle").Add<Rifle>();

    engine::SceneObject& ground = scene.CreateObject("Ground");
    // The box is 2 m thick and centred at -1, which puts its top at height 0, where buildings and
    // capsules stand.
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.Add<engine::BoxCollider>().SetSize({2000, 2, 2000});

    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            engine::SceneObject& building = scene.CreateObject("Building");
            building.GetTransform().SetPosition({(i - 4.5f) * 56, 4, (j - 4.5f) * 56});
            building.Add<engine::BoxCollider>().SetSize({4, 8, 4});
        }
    }

    auto glowMaterial = std::make_shared<engine::Material>();
    glowMaterial->SetColor("_EmissionColor", kGlowA);
    // The smallest square grid that holds all robots: 10 robots give 4 columns and 3 rows, the
    // last row partly filled.
    int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(robots))));
    int half = cols / 2;
    int weakPoints = 2 * robots;
    for (int k = 0; k < robots; ++k) {
        int c = k % cols;
        int r = k / cols;
        // Starts lie midway between multiples of 28, where the buildings stand. A robot starting
        // at x = 14 walks between 4 and 24 and its capsule reaches 25, while the next building
        // begins at 26, so loops clear the buildings by 1 m.
        Vec3 start((c - half) * 28.0f + 14, 3, (r - half) * 28.0f + 14);
        auto robot = engine::SceneObject::Create("Robot");
        robot->GetTransform().SetPosition(start);
        auto& body = robot->Add<engine::RigidBody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& capsule = robot->Add<engine::CapsuleCollider>();
        capsule.SetRadius(1);
        capsule.SetHeight(6);
        capsule.SetDirection(1);
        robot->Add<Robot>().Start(start);
        const Vec3 spots[2] = {{0, 1.5f, 0.9f}, {0, -0.5f, 0.9f}};
        for (int w = 0; w < 2; ++w) {
            auto point = engine::SceneObject::Create("WeakPoint");
            point->GetTransform().SetLocalPosition(spots[w]);
            point->GetTransform().SetLocalScale(Vec3(0.6f));  // unit sphere has radius 0.5
            auto& renderer = point->Add<engine::MeshRenderer>();
            renderer.primitive = "sphere";
            renderer.SetSharedMaterial(glowMaterial);
            int index = 2 * k + w;
            // Spreads the starting colours evenly over the range: two robots have four points,
            // with phases 0, 1/3, 2/3 and 1.
            point->Add<Glow>().Start(weakPoints > 1 ? static_cast<float>(index) / (weakPoints - 1) : 0.0f);
            robot->AdoptChild(std::move(point));
        }
        // The robot goes into the scene only when its components and both weak points are in
        // place.
        scene.Attach(std::move(robot));
    }
}

PeerRobotsScene::~PeerRobotsScene() = default;

PeerRobotsChecks PeerRobotsScene::Checks() const {
    PeerRobotsChecks checks;
    for (Robot* robot : world_->GetScene().FindAll<Robot>()) {
        if (robot->Moved()) ++checks.robotsMoved;
        Vec3 p = robot->CurrentPosition();
        // Unequal weights make the sum notice swapped axes: (1, 0, 2) gives 15 but (2, 0, 1) gives
        // 9. The double factors keep the sum in double precision.
        checks.positionChecksum += p.x * 1.0 + p.y * 3.0 + p.z * 7.0;
    }
    const Tally& tally = world_->Statics<Tally>();
    checks.colourFlips = tally.colourFlips;
    checks.raysCast = tally.raysCast;
    checks.raysHitRobot = tally.raysHitRobot;
    return checks;
}

}  // namespace sniper::bench
