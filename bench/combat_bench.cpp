// Combat-side costs: ray casts, the peer "robots" scene, and whole level frames.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "bench/peer_robots.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/data/copy.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/preferences.h"
#include "game/actors/actor_manager.h"
#include "game/actors/actor_movement.h"
#include "game/actors/laser.h"
#include "game/actors/laser_robot_enemy.h"
#include "game/actors/ragdoll_controller.h"
#include "game/actors/way_point.h"
#include "game/actors/weak_point.h"
#include "game/combat/building.h"
#include "game/combat/building_manager.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle_level.h"
#include "game/flow/level.h"
#include "game/foundation/coroutine_actions.h"
#include "game/setup/game_world.h"

namespace {

// One ray cast into a world of 1,000 colliders (boxes and spheres on a grid).
void BM_CastRay_1kColliders(benchmark::State& state) {
    engine::World world;
    world.AddModule<engine::PhysicsWorld>();
    engine::Scene& scene = world.GetScene();
    for (int i = 0; i < 1000; ++i) {
        auto& object = scene.CreateObject("Collider");
        // The grid is 32 wide, 4 high and up to 8 deep, with 6 between neighbours. Collider 200
        // lands at x = 8 * 6 - 96 = -48, y = (6 % 4) * 6 = 12, z = 1 * 6 + 10 = 16.
        object.GetTransform().SetPosition({(i % 32) * 6.0f - 96, (i / 32 % 4) * 6.0f, (i / 128) * 6.0f + 10});
        if (i % 2) {
            object.Add<engine::BoxCollider>().SetSize({2, 2, 2});
        } else {
            object.Add<engine::SphereCollider>();
        }
    }
    // The first frames over the new colliders run here, so that their set-up cost stays out of the
    // timed casts.
    world.RunFrames(2);
    engine::Random& random = world.GetRandom();
    int hits = 0;
    for (auto _ : state) {
        // Targets are drawn from the box that the grid fills (its last layer is at z = 52), seen
        // from an origin in front of it, so a ray may hit or slip between colliders. Drawing the
        // target is part of the timed work.
        engine::Vec3 target(random.Range(-96.0f, 96.0f), random.Range(0.0f, 18.0f),
                            random.Range(10.0f, 60.0f));
        engine::Vec3 origin(0, 10, -50);
        auto hit = engine::Physics::CastRay(engine::Ray::Make(origin, target - origin));
        hits += hit ? 1 : 0;
    }
    // Using the hit count after the loop keeps the compiler from dropping the casts as dead code.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_CastRay_1kColliders)->Unit(benchmark::kMicrosecond);

// The peer scene: 60 warm-up frames, then one iteration per frame over 600 frames.
void BM_PeerRobots(benchmark::State& state) {
    const int robots = static_cast<int>(state.range(0));
    sniper::bench::PeerRobotsScene scene(robots);
    for (int i = 0; i < 60; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
    // The checks are read once, after timing. They show that robots moved and rays hit, so a fast
    // result from a scene that did nothing can be told apart.
    auto checks = scene.Checks();
    state.counters["moved"] = checks.robotsMoved;
    state.counters["flips"] = static_cast<double>(checks.colourFlips);
    state.counters["rays"] = static_cast<double>(checks.raysCast);
    state.counters["rayHits"] = static_cast<double>(checks.raysHitRobot);
    // This goes to stderr so that it does not mix with the benchmark's report on stdout.
    std::fprintf(stderr, "robots=%d moved=%d checksum=%.3f flips=%lld rays=%lld rayHitsRobot=%lld\n", robots,
                 checks.robotsMoved, checks.positionChecksum, static_cast<long long>(checks.colourFlips),
                 static_cast<long long>(checks.raysCast), static_cast<long long>(checks.raysHitRobot));
}
// The iteration count is fixed, so each size simulates the same 660 frames and its checksum can be
// compared between runs.
BENCHMARK(BM_PeerRobots)->Arg(50)->Arg(500)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// ---- whole level frames ----

/// A data folder of its own for one benchmark world, removed afterwards.
class BenchDataDir {
public:
    // The object's own address makes the name, so two folders alive in one process differ. An
    // address can come round again in a later run, so anything left under that name is removed
    // first.
    BenchDataDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("sniper-bench-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // The error_code overload is used because a destructor must not throw; a folder that cannot be
    // removed is left behind.
    ~BenchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The world gets its data folder by path and does not own it. Callers declare the BenchDataDir
// before the world, so that the world is destroyed first and the folder is removed after it.
std::unique_ptr<engine::World> LevelWorld(const std::filesystem::path& dataDir) {
    engine::WorldOptions options;
    options.dataDir = dataDir;
    options.contentDir = SNIPER_SOURCE_DIR "/content";
    return sniper::CreateGameWorld(options);
}

// One frame of the first level in play: the start scene, the bot taps to start and opens the
// scope; a few seconds in (enemies walking, the scope up) frames are timed without the bot.
void LevelFrame(benchmark::State& state, int levelNumber) {
    BenchDataDir data;
    auto world = LevelWorld(data.Path());
    auto& input = engine::Input::Get().AddSource<engine::ScriptedInput>();
    // The stored number is one less than the level's, so level 3 stores 2. It has to be written
    // before the start scene loads; level 1 stores nothing and relies on the new, empty data
    // folder.
    if (levelNumber > 1) engine::Preferences().SetInt("currentLevel", levelNumber - 1);
    engine::ContentErrors errors;
    if (!engine::LoadSceneFile("scenes/start.json", world->GetScene(), errors)) {
        state.SkipWithError("the start scene does not load");
        return;
    }
    sniper::autoplay::AutoplayBot bot(input);
    const double frame = world->Options().fixedFrameSeconds;
    // The level is looked up again on each call, since it does not exist at first and may be
    // replaced. A dynamic_cast of null gives null, so "no level yet" simply counts as "scope not
    // up".
    auto scopeUp = [] {
        auto* level = dynamic_cast<sniper::RifleLevel*>(sniper::Level::Instance());
        return level && level->_playerInput && level->_playerInput->IsEnabled();
    };
    // At least 180 frames run, then more until the scope is up, with 600 as the limit. A scope up
    // at frame 90 still waits for frame 180; one up at frame 250 ends the loop there. If it does
    // not come up, timing starts anyway and the "scope" counter tells.
    for (int i = 0; i < 180 || (i < 600 && !scopeUp()); ++i) {
        bot.Update();
        world->RunFrame(frame);
    }
    for (auto _ : state)
        world->RunFrame(frame);
    state.counters["objects"] = world->GetScene().ObjectCount();
    // Both this and "playing" are read after the timed frames, so a 0 warns that the run ended in
    // another state than the one meant to be measured.
    state.counters["scope"] = scopeUp() ? 1 : 0;
    auto* level = dynamic_cast<sniper::RifleLevel*>(sniper::Level::Instance());
    state.counters["playing"] = level && !level->IsLevelEnded() ? 1 : 0;
}
void BM_LevelFrame_Typical(benchmark::State& state) {
    LevelFrame(state, 1);
}
BENCHMARK(BM_LevelFrame_Typical)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same for each shipped level (robots, helicopters, planes and a rocket, a mix).
void BM_LevelFrame_Level(benchmark::State& state) {
    LevelFrame(state, static_cast<int>(state.range(0)));
}
// The range is written out here, so a change in the number of shipped levels has to be made here
// too. Level 1 repeats the typical case.
BENCHMARK(BM_LevelFrame_Level)
    ->ArgName("level")
    ->DenseRange(1, 9)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

/// Idle, and Walk while the "Walk" bool is on; the robots' triggers exist but lead nowhere.
std::shared_ptr<engine::AnimationController> RobotController() {
    auto controller = std::make_shared<engine::AnimationController>();
    controller->AddParameter({.name = "Walk"});
    for (const char* trigger : {"TakeDamage", "Die", "Shoot", "Blink"}) {
        controller->AddParameter({.name = trigger, .type = engine::AnimatorParameterType::Trigger});
    }
    controller->AddState({.name = "Idle"});
    controller->AddState({.name = "Walk"});
    // This condition leaves its mode at the default, the opposite of the IfNot on the way back, so
    // the one bool drives both directions.
    controller->AddTransition({.from = "Idle", .to = "Walk", .conditions = {{.parameter = "Walk"}}});
    controller->AddTransition({.from = "Walk",
                               .to = "Idle",
                               .conditions = {{.parameter = "Walk", .mode = engine::ConditionMode::IfNot}}});
    return controller;
}

// The child is adopted before it is placed, and the position is local to the parent. The parent
// takes over ownership; the reference returned is for adding components.
engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, engine::Vec3 position) {
    engine::SceneObject& child = parent.AdoptChild(engine::SceneObject::Create(name));
    child.GetTransform().SetLocalPosition(position);
    return child;
}

/// A level of the game's own components: `robots` laser robots walking square loops of
/// waypoints, each with two pulsing weak points and a beam, 100 buildings under a building
/// manager, and the actor manager that follows every robot. The robots and buildings are built
/// in code (a capsule body, two sphere weak points: the peer scene's robot) or copied from the
/// game's prefabs (the real robot, with its jointed body of many colliders).
class RobotLevel {
public:
    enum class Source { Code, Prefabs };
    static constexpr int kBuildings = 100;

    // Builds the level in dependency order: ground, physics settings, buildings, robots with their
    // paths, then the manager. If a prefab or a robot's movement is missing it sets problem_ and
    // returns early with actors_ still null, so check Problem() before calling Frame, Walking or
    // Glowing.
    RobotLevel(int robots, Source source) : world_(LevelWorld(data_.Path())) {
        engine::Scene& scene = world_->GetScene();
        scene.CreateObject("CoroutineActions").Add<sniper::CoroutineActions>();
        engine::SceneObject& ground = scene.CreateObject("Ground");
        // The box is 2 high and centred at y = -1, which puts its top at y = 0, where buildings
        // and robots stand.
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.Add<engine::BoxCollider>().SetSize({2000, 2, 2000});

        engine::ContentErrors errors;
        std::shared_ptr<engine::Template> robotPrefab;
        std::shared_ptr<engine::Template> buildingPrefab;
        if (source == Source::Prefabs) {
            // The game's own physics set-up (robot bodies do not touch the ground), as the start
            // scene has it.
            if (auto settings = engine::LoadTemplateFile("prefabs/physics_settings.json", errors)) {
                engine::CreateCopy(*settings);
            }
            robotPrefab = engine::LoadTemplateFile("prefabs/laser_robot.json", errors);
            buildingPrefab = engine::LoadTemplateFile("prefabs/building.json", errors);
            if (!robotPrefab || !buildingPrefab) {
                problem_ = "the robot or building prefab does not load";
                return;
            }
        }

        // The manager object stays out of the scene until its list is full, so its component does
        // not enter play with a partly filled one.
        auto buildingManager = engine::SceneObject::Create("Buildings");
        auto& buildings = buildingManager->Add<sniper::BuildingManager>();
        for (int i = 0; i < kBuildings; ++i) {
            // Ten by ten places, 56 apart and centred on the origin; i / 10 is an integer
            // division. Building 23 stands at x = (3 - 4.5) * 56 = -84, z = (2 - 4.5) * 56 = -140.
            const engine::Vec3 position((i % 10 - 4.5f) * 56, 0, (i / 10 - 4.5f) * 56);
            // A null prefab means Source::Code here, because a failed load has already returned
            // above.
            buildings._buildings.push_back(
                buildingPrefab ? engine::CreateCopy(*buildingPrefab, nullptr, position, engine::kIdentity)
                                     .Get<sniper::Building>()
                               : BuildBuilding(scene, position));
        }
        scene.Attach(std::move(buildingManager));

        // The controller and the glow material are shared by the robots built in code; prefab
        // copies bring their own.
        auto controller = RobotController();
        auto glow = std::make_shared<engine::Material>();
        glow->SetColor(sniper::Actor::WeakPoint::kEmissionColor, {1, 0.15f, 0.05f, 1});
        // The smallest square grid that holds the robots: for 500 the root is 22.4, so 23 columns.
        const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(robots))));
        std::vector<engine::Ref<sniper::Actor::Actor>> enemies;
        for (int k = 0; k < robots; ++k) {
            // Starts lie at 14 plus multiples of 28. With paths reaching 10 to either side, the
            // lanes between them are 8 wide, and the building centres, at 28 plus multiples of 56,
            // fall in the middle of lanes: 24 to 32 holds 28. Change these spacings together, or
            // robots walk through buildings.
            const engine::Vec3 start(((k % cols) - cols / 2) * 28.0f + 14, 0,
                                     ((k / cols) - cols / 2) * 28.0f + 14);
            sniper::Actor::Actor* robot = nullptr;
            if (robotPrefab) {
                robot = engine::CreateCopy(*robotPrefab, nullptr, start, engine::kIdentity)
                            .Get<sniper::Actor::Actor>();
            } else {
                // The start is raised by 3, half the capsule's height of 6, because a robot built
                // in code has its origin at its centre.
                robot = BuildRobot(scene, start + engine::Vec3(0, 3, 0), controller, glow);
            }
            // The robot is null when the copied object carries no Actor. Without a movement there
            // is no waypoint list to fill, and the level would be timed with robots standing
            // still.
            if (!robot || !robot->_movement) {
                problem_ = "the robot has no movement";
                return;
            }
            // A 20 m square walked kLoops times: far longer than a benchmark runs.
            const std::vector<engine::Ref<sniper::Actor::WayPoint>> corners =
                Path(scene, robot->GetTransform().Position());
            // The same four waypoints are listed again for each lap instead of being created anew.
            // That makes 80 entries and about 1,600 m of path, against some 11 seconds of
            // simulated time (60 + 600 frames of 1/60 s).
            for (int loop = 0; loop < kLoops; ++loop) {
                robot->_movement->_wayPoints.insert(robot->_movement->_wayPoints.end(), corners.begin(),
                                                    corners.end());
            }
            enemies.push_back(robot);
            // Kept in step with enemies: entry i of both belongs to the same robot, and Walking()
            // compares them by index.
            starts_.push_back(robot->GetTransform().Position());
        }
        auto manager = engine::SceneObject::Create("Actors");
        actors_ = &manager->Add<sniper::Actor::ActorManager>();
        actors_->_enemies = enemies;
        scene.Attach(std::move(manager));
        // One frame passes with the whole level attached before the robots are told to move, so
        // StartMoving meets components that have already been through a frame.
        world_->RunFrame(kFrame);
        actors_->StartMoving();
    }

    /// Why the level could not be built; empty when it was.
    const std::string& Problem() const { return problem_; }
    engine::World& World() { return *world_; }
    // The step is fixed and does not follow the clock, so a slow machine simulates the same walk
    // as a fast one.
    void Frame() { world_->RunFrame(kFrame); }
    /// Robots more than a metre away from where they started (the walk is real, not just started).
    int Walking() const {
        int walking = 0;
        for (size_t i = 0; i < actors_->Enemies().size(); ++i) {
            const sniper::Actor::Actor* enemy = actors_->Enemies()[i].Get();
            // A robot starts in the centre of its square, 10 m from the nearest side, so once it
            // is on its way round the path does not bring it back within the metre. Robots that no
            // longer exist are skipped.
            if (enemy && engine::Distance(enemy->GetTransform().Position(), starts_[i]) > 1.0f) ++walking;
        }
        return walking;
    }
    /// Weak points whose glow is away from its starting colour.
    int Glowing() const {
        int glowing = 0;
        for (const auto& enemy : actors_->Enemies()) {
            for (const auto& point : enemy->_weakPoints) {
                if (!point || !point->_model) continue;
                const auto& materials = point->_model->GetMaterials();
                // The glow built in code starts with blue at 0.05 and the transfusion colour has
                // blue at 1, so a threshold of 0.1 is passed soon after a pulse begins. Change it
                // along with those colours.
                if (!materials.empty() &&
                    materials[0]->GetColor(sniper::Actor::WeakPoint::kEmissionColor).b > 0.1f) {
                    ++glowing;
                }
            }
        }
        return glowing;
    }

private:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kLoops = 20;

    // The parent object stays at the origin, so the corners' local positions are also their world
    // positions.
    static std::vector<engine::Ref<sniper::Actor::WayPoint>> Path(engine::Scene& scene, engine::Vec3 centre) {
        auto path = engine::SceneObject::Create("Path");
        std::vector<engine::Ref<sniper::Actor::WayPoint>> corners;
        // The corners are in walking order: neighbours differ in one coordinate, and the last
        // leads back to the first, so repeated laps follow the sides and do not cut across.
        const float square[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
        for (const auto& corner : square) {
            engine::SceneObject& point =
                Child(*path, "WayPoint", centre + engine::Vec3(corner[0], 0, corner[1]));
            corners.push_back(&point.Add<sniper::Actor::WayPoint>());
        }
        scene.Attach(std::move(path));
        return corners;
    }

    static sniper::Building* BuildBuilding(engine::Scene& scene, engine::Vec3 position) {
        auto object = engine::SceneObject::Create("Building");
        // Raised by 4, half the height of 8 set below, so that the base rests on the ground.
        object->GetTransform().SetPosition(position + engine::Vec3(0, 4, 0));
        object->GetTransform().SetLocalScale({4, 8, 4});
        object->Add<engine::BoxCollider>();
        object->Add<engine::MeshRenderer>().primitive = "cube";
        auto& building = object->Add<sniper::Building>();
        building._useRigidbodyOption = false;
        scene.Attach(std::move(object));
        return &building;
    }

    // Wires up by hand the links between components that a prefab would carry, and attaches the
    // robot last, so that its components enter the scene with their fields already set.
    static sniper::Actor::Actor* BuildRobot(engine::Scene& scene, engine::Vec3 start,
                                            const std::shared_ptr<engine::AnimationController>& controller,
                                            const std::shared_ptr<engine::Material>& glow) {
        auto root = engine::SceneObject::Create("LaserRobot");
        root->GetTransform().SetPosition(start);
        auto& body = root->Add<engine::RigidBody>();
        // A kinematic body is moved by code and not by forces, so the walk comes from
        // ActorMovement alone and the robot does not fall or get pushed.
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& capsule = root->Add<engine::CapsuleCollider>();
        capsule.SetRadius(1);
        capsule.SetHeight(6);
        capsule.SetDirection(1);
        auto& animator = root->Add<engine::Animator>();
        animator.controller = engine::AssetRef<engine::AnimationController>(controller);
        auto& movement = root->Add<sniper::Actor::ActorMovement>();
        movement._movementSpeed = 3;
        movement._rotationSpeed = 90;
        Child(*root, "Model", {0, 0, 0}).Add<engine::MeshRenderer>().primitive = "capsule";

        auto& robot = root->Add<sniper::Actor::LaserRobotEnemy>();
        robot._movement = &movement;
        robot._rigidbody = &body;
        robot._animator = &animator;
        robot._centrePivot = &root->GetTransform();
        // Equal to the two weak points together, at 3 each.
        robot._maxHealth = 6;
        // At z = 0.9 the centres lie just inside the capsule's radius of 1, on the same side as
        // the laser.
        const engine::Vec3 spots[2] = {{0, 1.5f, 0.9f}, {0, -0.5f, 0.9f}};
        for (const engine::Vec3& spot : spots) {
            engine::SceneObject& point = Child(*root, "WeakPoint", spot);
            point.GetTransform().SetLocalScale(engine::Vec3(0.6f));
            point.Add<engine::SphereCollider>();
            auto& renderer = point.Add<engine::MeshRenderer>();
            renderer.primitive = "sphere";
            // The weak points start from one shared material, so they begin with the same emission
            // colour, the one Glowing() measures against.
            renderer.SetSharedMaterial(engine::AssetRef<engine::Material>(glow));
            auto& weakPoint = point.Add<sniper::Actor::WeakPoint>();
            weakPoint._maxHP = 3;
            weakPoint._model = &renderer;
            weakPoint._transfusionColor = {0.1f, 0.4f, 1, 1};
            robot._weakPoints.push_back(&weakPoint);
        }
        engine::SceneObject& emitter = Child(*root, "Laser", {0, 2.5f, 1});
        // The beam is 20 long and centred 10 ahead, so it starts at the emitter and reaches 20
        // forward. Length and offset have to change together.
        auto& beam = Child(emitter, "Beam", {0, 0, 10});
        beam.GetTransform().SetLocalScale({0.2f, 0.2f, 20});
        auto& beamRenderer = beam.Add<engine::MeshRenderer>();
        beamRenderer.primitive = "cube";
        auto& laser = emitter.Add<sniper::Laser>();
        laser.ControlledRenderer = &beamRenderer;
        robot._laser = &laser;
        robot._laserDuration = 2;
        robot._laserOffsetY = 20;

        // The pointer is taken before root is moved from. Attaching hands over ownership but
        // leaves the object where it is, so the pointer can still be returned.
        sniper::Actor::Actor* actor = &robot;
        scene.Attach(std::move(root));
        return actor;
    }

    // Declared before world_ on purpose: members are built in this order and destroyed in reverse,
    // so the folder exists when the constructor creates the world and is removed after the world
    // has gone.
    BenchDataDir data_;
    std::unique_ptr<engine::World> world_;
    sniper::Actor::ActorManager* actors_ = nullptr;
    std::vector<engine::Vec3> starts_;
    std::string problem_;
};

// One frame of a large generated level: 500 walking laser robots with two pulsing weak points
// each, and 100 buildings; built in code (/0) or copied from the game's prefabs (/1).
void BM_LevelFrame_500Robots(benchmark::State& state) {
    RobotLevel level(500, state.range(0) == 0 ? RobotLevel::Source::Code : RobotLevel::Source::Prefabs);
    if (!level.Problem().empty()) {
        state.SkipWithError(level.Problem().c_str());
        return;
    }
    // One simulated second passes untimed, so that the robots are already walking when timing
    // starts.
    for (int i = 0; i < 60; ++i)
        level.Frame();
    for (auto _ : state)
        level.Frame();
    // Expect values near 500 here; a low count means the timed frames held fewer moving robots
    // than the name promises.
    state.counters["walking"] = level.Walking();
    state.counters["glowing"] = level.Glowing();
    state.counters["objects"] = level.World().GetScene().ObjectCount();
}
BENCHMARK(BM_LevelFrame_500Robots)
    ->ArgName("prefabs")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// ---- ragdolls ----

// One frame while 20 people fall as ragdolls onto the ground: copies of the game's terrorist,
// all activated in the same frame, timed over the first 2.5 s of the fall (contacts and joints at
// their busiest) and, in /1, once they lie still.
void BM_Ragdolls_20(benchmark::State& state) {
    constexpr int kPeople = 20;
    BenchDataDir data;
    auto world = LevelWorld(data.Path());
    engine::Scene& scene = world->GetScene();
    scene.CreateObject("CoroutineActions").Add<sniper::CoroutineActions>();
    engine::ContentErrors errors;
    // The settings are copied in before any person exists, so that the ragdolls' colliders are
    // created under them.
    if (auto settings = engine::LoadTemplateFile("prefabs/physics_settings.json", errors))
        engine::CreateCopy(*settings);
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.Add<engine::BoxCollider>().SetSize({400, 2, 400});
    auto person = engine::LoadTemplateFile("prefabs/people/terrorist.json", errors);
    if (!person) {
        state.SkipWithError("the terrorist prefab does not load");
        return;
    }
    std::vector<engine::Ref<sniper::Actor::RagdollController>> ragdolls;
    for (int i = 0; i < kPeople; ++i) {
        // Five in a row, 4 apart, in four rows, a little above the ground: person 13 stands at x =
        // 3 * 4 = 12, z = 2 * 4 = 8.
        const engine::Vec3 at((i % 5) * 4.0f, 0.2f, (i / 5) * 4.0f);
        engine::SceneObject& copy = engine::CreateCopy(*person, nullptr, at, engine::kIdentity);
        // The search covers children too, as the controller need not sit on the prefab's root. A
        // missing one is stored as an empty reference and caught before activation.
        ragdolls.emplace_back(copy.GetInChildren<sniper::Actor::RagdollController>());
    }
    // The people get two ordinary frames first, so their start-up work is neither timed nor mixed
    // with the activation below.
    world->RunFrames(2);
    for (auto& ragdoll : ragdolls) {
        if (!ragdoll) {
            state.SkipWithError("the terrorist has no ragdoll");
            return;
        }
        ragdoll->ActivateRagdoll();
    }
    // The resting case lets 600 more frames go by untimed; otherwise timing starts with the fall
    // itself, and 150 iterations of 1/60 s make the 2.5 s.
    if (state.range(0) == 1) world->RunFrames(600);
    for (auto _ : state)
        world->RunFrame(1.0 / 60.0);
    // The total over the 20 people shows how many bodies the result stands for, so that a change
    // in the prefab is not mistaken for a change in speed.
    int bodies = 0;
    for (auto& ragdoll : ragdolls)
        bodies += static_cast<int>(ragdoll->GetAllRb().size());
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_Ragdolls_20)->ArgName("resting")->Arg(0)->Arg(1)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
