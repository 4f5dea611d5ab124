#pragma once
// AutoplayBot: plays the game the way a player does. It reads the scene to decide (which panel
// is open, which buttons can be tapped, where the living weak points are, where the scope
// camera looks) and acts only through the scripted input: taps at the centres of buttons and
// drags of the primary pointer that the game's own aiming input turns into scope rotation.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/bot_hand.h"
#include "engine/core/ref.h"
#include "engine/input/scripted_input.h"
#include "engine/math/types.h"

namespace engine {
class Camera;
class SceneObject;
class World;
}  // namespace engine

namespace sniper {
class RifleLevel;
class UIManager;
namespace Actor {
class WeakPoint;
}
}  // namespace sniper

namespace sniper::autoplay {

enum class Outcome { Won, Lost, Timeout };

/// "won", "lost" or "timeout".
const char* OutcomeName(Outcome outcome);

/// What happened in one played level.
struct LevelStats {
    /// 1-based level number (the stored counter + 1 when the level was started).
    int level = 0;
    Outcome outcome = Outcome::Timeout;
    /// Shots fired (shoot-button taps the HUD took).
    int shots = 0;
    /// Game seconds from the tap on the tap-to-start screen to the outcome.
    double seconds = 0;
    /// World frame number at which the bot saw the outcome.
    int64_t endFrame = 0;
};

/// "level=3 outcome=won shots=4 seconds=41.2"
std::string FormatLevelLine(const LevelStats& stats);

/// How the bot's hand moves.
struct BotSettings {
    /// Longest pointer move of one frame, pixels (about what a quick thumb does at 60 fps).
    float maxPixelsPerFrame = 24;
    /// The pointer is lifted once the aim is within this share of the weak point's angular
    /// radius.
    float releaseShare = 0.35f;
    /// A held aim (see holdFrames) lasts while the aim stays within this share of the weak
    /// point's angular radius: a walking robot drifts out of the release share within a few
    /// frames, and the corrections that bring the aim back do not start the hold again.
    float holdShare = 1.0f;
    /// Frames ahead at which a moving weak point is aimed (the shot is taken a few frames after
    /// the pointer is lifted).
    float leadFrames = 3;
    /// Frames before a tap that changed nothing is tried again.
    int retapFrames = 20;
    /// Frames of aiming at one weak point before the bot turns to another one.
    int aimTimeoutFrames = 300;
    /// Use a finger instead of the mouse (only when the level sets touch sensitivities).
    bool preferTouch = false;
    /// Frames the aim stays on the target before the shoot button is tapped (0: at once), so
    /// that a person watching sees the scope settle.
    int holdFrames = 0;
};

/// The hold of a bot that someone watches in a window: 0.4 s at 60 frames per second.
inline constexpr int kWatchedHoldFrames = 24;

class AutoplayBot {
public:
    /// Without a hand the bot plays perfectly; with one it plays as that hand lets it.
    explicit AutoplayBot(engine::ScriptedInput& input, BotSettings settings = {},
                         std::unique_ptr<BotHand> hand = nullptr);

    /// Looks at the current state and queues this frame's input. Call once per frame, before
    /// the world runs it.
    void Update();

    /// Levels finished so far, oldest first.
    const std::vector<LevelStats>& Finished() const { return finished_; }
    /// The level being played (from the tap on the tap-to-start screen, or from the first scope
    /// tap in a level started some other way) and not finished yet, if any.
    const std::optional<LevelStats>& Current() const { return current_; }
    /// Ends the level being played as a timeout (the runner's safety cap) and returns it; a bot
    /// that has not started one reports the level the counter names.
    LevelStats Abandon();

private:
    enum class Phase {
        Idle,
        /// The shoot button was tapped; waiting for the HUD to take it.
        Firing,
        /// The bullet is out; waiting for a new shot to be offered or the level to end.
        WaitingForShot,
    };

    struct Target {
        engine::Ref<Actor::WeakPoint> point;
        engine::Vec3 lastPosition{0.0f};
        bool hasLast = false;
        int frames = 0;
    };

    void TrackOutcome(UIManager* ui);
    /// Taps the open panel's button; true while a panel is open (nothing else is done then).
    bool HandlePanels(UIManager* ui);
    void PlayLevel(RifleLevel& level);
    /// One frame of steering the scope onto the target (no steering once the aim is within the
    /// release share). Returns the aim error as a share of the target's angular radius: 0 when
    /// the scope cannot be turned, infinity when there is nothing to aim at.
    float Aim(RifleLevel& level, engine::Camera& scope);
    /// With a hand and nothing in view: turns the scope towards the arrow the hand follows.
    float Search(RifleLevel& level, engine::Camera& scope);
    /// How the target moved across the view in the last frame, for a hand: degrees.
    struct HandMotion {
        float yaw = 0;
        float pitch = 0;
        float degreesPerSecond = 0;
    };
    /// Moves the aiming pointer to turn the scope by the errors (degrees); false when the scope
    /// cannot be turned.
    bool Drive(RifleLevel& level, float yawError, float pitchError, const HandMotion& motion);
    /// A hand that has not reacted yet to the scope button holds the tap back.
    bool HandReadyToTap();
    Actor::WeakPoint* ChooseTarget(RifleLevel& level, engine::Camera& scope);

    /// Queues a tap on the object if it can be tapped now and was not tapped just before.
    bool TapIfReady(engine::SceneObject* object);
    bool CanTap(const engine::SceneObject& object) const;
    void PressAt(engine::Vec2 pixel);
    void MoveTo(engine::Vec2 pixel);
    void Release();
    /// A place to put the aiming finger down that no button or other receiver takes.
    engine::Vec2 FreePoint() const;

    double GameTime() const;
    int64_t FrameNumber() const;

    engine::ScriptedInput& input_;
    BotSettings settings_;
    std::unique_ptr<BotHand> hand_;
    /// Frames the aim is held before the next shot.
    int holdFrames_ = 0;
    /// Frame from which the hand may tap the scope button (-1: it has not come up yet).
    int64_t tapAllowedFrame_ = -1;

    Phase phase_ = Phase::Idle;
    Target target_;
    /// Weak points given up on (aim timeout) until the next shot.
    std::vector<engine::Ref<Actor::WeakPoint>> skipped_;
    bool pointerHeld_ = false;
    bool pointerTouch_ = false;
    engine::Vec2 pointer_{0.0f};
    engine::Ref<engine::SceneObject> lastTapped_;
    int64_t lastTapFrame_ = -1000000;
    int64_t firedFrame_ = 0;
    /// Frames in a row the aim has been good enough to shoot.
    int onTargetFrames_ = 0;

    std::optional<LevelStats> current_;
    /// Game time of the tap that started the current level.
    double startTime_ = 0;
    std::vector<LevelStats> finished_;
};

/// Runs the world frame by frame with the bot until it has finished `levels` more levels, or
/// until one level has taken longer than `capGameSeconds` of game time (reported as a timeout,
/// and the run stops there). Returns the levels of this run.
std::vector<LevelStats> PlayLevels(engine::World& world, AutoplayBot& bot, int levels, double capGameSeconds);

/// The same with the frames run by `runFrame` (a window's step with the real time that passed);
/// it returns false when the run has to stop (the window was closed, the frame budget is
/// spent), and the levels finished until then are returned.
std::vector<LevelStats> PlayLevels(engine::World& world, AutoplayBot& bot, int levels, double capGameSeconds,
                                   const std::function<bool()>& runFrame);

}  // namespace sniper::autoplay
