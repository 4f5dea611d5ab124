#pragma once
// World: one running game — its scene, clock, routines, random numbers, platform modules and
// the class-wide state of the game's code (Statics). Game code reaches it through
// World::Current(); a test builds a fresh one and nothing leaks into the next.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/check.h"
#include "engine/loop/clock.h"
#include "engine/loop/routine_scheduler.h"
#include "engine/loop/screen.h"
#include "engine/loop/world_module.h"
#include "engine/math/random.h"

namespace engine {

struct WorldOptions {
    uint64_t seed = 1;
    /// Headless worlds have no window; their frames have a fixed real length.
    bool headless = true;
    /// Real seconds per frame in headless runs.
    double fixedFrameSeconds = 1.0 / 60.0;
    /// Where the player's data lives (preferences, analytics).
    std::filesystem::path dataDir;
    /// Root of the content files.
    std::filesystem::path contentDir;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The running world; there is exactly one while game code runs.
    static World& Current() {
        ENGINE_CHECK(current_, "no world is running");
        return *current_;
    }
    static World* TryCurrent() { return current_; }

    const WorldOptions& Options() const { return options_; }
    Scene& GetScene() { return *scene_; }
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    RoutineScheduler& Routines() { return *routines_; }
    Random& GetRandom() { return random_; }
    Screen& GetScreen() { return screen_; }

    /// Class-wide state of a game type, created on first use and owned by this world.
    template <class T>
    T& Statics() {
        static const size_t id = NextStaticsId();
        if (id >= statics_.size()) statics_.resize(id + 1);
        auto& slot = statics_[id];
        if (!slot) slot = std::make_unique<StaticsHolder<T>>();
        return static_cast<StaticsHolder<T>&>(*slot).value;
    }

    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto module = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class M>
    M* FindModule() const {
        for (const auto& module : modules_) {
            if (auto* typed = dynamic_cast<M*>(module.get())) return typed;
        }
        return nullptr;
    }

    /// Runs one frame of `realSeconds` (capped at the clock's maxFrameTime).
    void RunFrame(double realSeconds);
    /// Runs `count` frames of the fixed headless length.
    void RunFrames(int count);
    /// Runs fixed frames until `seconds` of real time have passed.
    void RunSeconds(double seconds);

    /// Asks the app's main loop to stop after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    struct StaticsBase {
        virtual ~StaticsBase() = default;
    };
    template <class T>
    struct StaticsHolder : StaticsBase {
        T value{};
    };
    static size_t NextStaticsId();
    void RunPhysicsStep(float step);

    static inline World* current_ = nullptr;

    WorldOptions options_;
    Clock clock_;
    Random random_;
    Screen screen_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<WorldModule>> modules_;
    std::vector<std::unique_ptr<StaticsBase>> statics_;
    std::unique_ptr<Scene> scene_;
    double physicsSteps_ = 0;  // accumulated steps, in units of the current step length
    bool quitRequested_ = false;
};

}  // namespace engine
