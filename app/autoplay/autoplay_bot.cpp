#include "app/autoplay/autoplay_bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/autoplay/threat_estimate.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/click_receiver.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_down_receiver.h"
#include "engine/ui/ui_rect.h"
#include "game/actors/actor.h"
#include "game/actors/actor_manager.h"
#include "game/actors/weak_point.h"
#include "game/combat/camera_controller.h"
#include "game/combat/gameplay_ui.h"
#include "game/combat/player_input.h"
#include "game/combat/rifle_level.h"
#include "game/flow/level.h"
#include "game/flow/main_data.h"
#include "game/ui/generated_ui.h"
#include "game/ui/ui_manager.h"

namespace sniper::autoplay {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
/// Weak points without a collider are aimed at as balls of this radius, metres.
constexpr float kDefaultWeakPointRadius = 0.25f;
/// Pixels kept between the aiming finger and the screen border; closer, the finger is lifted
/// and put down again.
constexpr float kEdgeMargin = 40;
constexpr int kFingerId = 0;
/// An enemy that would end the level within this many seconds is shot before any other, and
/// so is every enemy within kUrgencySlackSeconds of it.
constexpr float kUrgentSeconds = 8;
constexpr float kUrgencySlackSeconds = 2;

struct Angles {
    float yaw = 0;    // degrees, positive to the right
    float pitch = 0;  // degrees, positive down (the scope camera's Euler x)
};

/// Yaw and pitch of a direction in the convention of the scope camera's Euler angles: forward
/// of Euler(pitch, yaw, 0) is (cos p sin y, -sin p, cos p cos y).
Angles AnglesOf(engine::Vec3 direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    return {std::atan2(direction.x, direction.z) * kRadToDeg, std::atan2(-direction.y, flat) * kRadToDeg};
}

float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

/// Open as the game means it: an animated panel while its "IsShow" switch is on, any other while
/// its content is at unit scale.
bool IsOpen(const GeneratedUI::PanelRecord& panel) {
    engine::SceneObject* root = panel.current.Get();
    if (!root || !root->IsActiveInScene()) return false;
    if (engine::Animator* animator = panel.currentAnimator.Get()) return animator->GetBool("IsShow");
    if (root->ChildCount() == 0) return false;
    return root->Child(0).GetTransform().LocalScale() == engine::Vec3(1, 1, 1);
}

template <class T>
engine::SceneObject* ObjectOf(const engine::Ref<T>& component) {
    return component ? &component->Owner() : nullptr;
}

/// True when the object or one of its ancestors takes presses or clicks.
bool TakesPointer(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        if (o->Get<engine::ClickReceiver>() || o->Get<engine::PointerDownReceiver>()) return true;
    }
    return false;
}

RifleLevel* CurrentRifleLevel() {
    if (auto* level = dynamic_cast<RifleLevel*>(Level::Instance())) return level;
    // Levels built without the level manager (tests) are found in the scene.
    return engine::World::Current().GetScene().FindFirst<RifleLevel>();
}

UIManager* FindUi() {
    return engine::World::Current().GetScene().FindFirst<UIManager>();
}

/// The point to aim at and the radius that counts as on target.
struct AimPoint {
    engine::Vec3 position{0.0f};
    float radius = kDefaultWeakPointRadius;
    const engine::Collider* collider = nullptr;
};

AimPoint AimPointOf(const Actor::WeakPoint& point) {
    AimPoint aim;
    aim.position = point.GetTransform().Position();
    if (const auto* collider = point.Owner().GetInChildren<engine::Collider>()) {
        const engine::Bounds bounds = collider->GetBounds();
        aim.position = bounds.center;
        aim.radius = std::max(0.01f, std::min({bounds.extents.x, bounds.extents.y, bounds.extents.z}));
        aim.collider = collider;
    }
    return aim;
}

bool Shootable(const Actor::WeakPoint& point) {
    return point.Owner().IsActiveInScene() && !point.IsWeakPointDestroyed() && !point.IsUnbreakable();
}

/// The first collider on the line from the eye to the point is the weak point's own.
bool InSight(engine::Vec3 eye, const AimPoint& aim, const Actor::WeakPoint& point) {
    if (!aim.collider) return true;
    const engine::Vec3 along = aim.position - eye;
    auto hit =
        engine::Physics::CastRay(engine::Ray::Make(eye, along), engine::Magnitude(along) + aim.radius * 4);
    if (!hit) return false;
    const engine::SceneObject& owner = hit->collider->Owner();
    return &owner == &point.Owner() || owner.IsDescendantOf(point.Owner());
}

/// The shot would hit a bystander first: the first collider along the scope's centre ray belongs
/// to one of the level's non-killable actors.
bool BystanderInLine(const RifleLevel& level, const engine::Camera& scope) {
    const Actor::ActorManager* actors = level._enemyManager.Get();
    if (!actors || actors->_nonKillableActors.empty()) return false;
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Ray ray = scope.ScreenRay(
        engine::Vec2(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f));
    auto hit = engine::Physics::CastRay(ray, scope.farClip);
    if (!hit) return false;
    const engine::SceneObject& owner = hit->collider->Owner();
    for (const engine::Ref<Actor::Actor>& ref : actors->_nonKillableActors) {
        const Actor::Actor* bystander = ref.Get();
        if (bystander && (&owner == &bystander->Owner() || owner.IsDescendantOf(bystander->Owner())))
            return true;
    }
    return false;
}

}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Timeout:
            return "timeout";
    }
    return "timeout";
}

std::string FormatLevelLine(const LevelStats& stats) {
    return fmt::format("level={} outcome={} shots={} seconds={:.1f}", stats.level, OutcomeName(stats.outcome),
                       stats.shots, stats.seconds);
}

AutoplayBot::AutoplayBot(engine::ScriptedInput& input, BotSettings settings, std::unique_ptr<BotHand> hand)
    : input_(input), settings_(settings), hand_(std::move(hand)), holdFrames_(settings.holdFrames) {
    if (hand_) holdFrames_ = hand_->HoldFrames();
}

double AutoplayBot::GameTime() const {
    return engine::World::Current().GetClock().gameTime;
}

int64_t AutoplayBot::FrameNumber() const {
    return engine::World::Current().GetClock().frameNumber;
}

void AutoplayBot::Update() {
    // A tap takes two frames; nothing new is decided until it has been delivered.
    if (!input_.Idle()) return;
    UIManager* ui = FindUi();
    TrackOutcome(ui);
    if (HandlePanels(ui)) return;
    RifleLevel* level = CurrentRifleLevel();
    if (!level || level->IsLevelEnded()) {
        if (pointerHeld_) Release();
        phase_ = Phase::Idle;
        return;
    }
    PlayLevel(*level);
}

void AutoplayBot::TrackOutcome(UIManager* ui) {
    if (!ui || !current_) return;
    std::optional<Outcome> outcome;
    if (IsOpen(ui->levelRewardPanel)) outcome = Outcome::Won;
    if (IsOpen(ui->levelLosePanel)) outcome = Outcome::Lost;
    if (!outcome) return;
    current_->outcome = *outcome;
    current_->seconds = GameTime() - startTime_;
    current_->endFrame = FrameNumber();
    finished_.push_back(*current_);
    current_.reset();
    phase_ = Phase::Idle;
}

bool AutoplayBot::HandlePanels(UIManager* ui) {
    if (!ui) return false;
    // A tap that the panel did not take (it was still coming in) is tried again after a pause.
    if (IsOpen(ui->tapToStartPanel)) {
        if (TapIfReady(ObjectOf(ui->tapToStartPanel.tapToPlayButton))) {
            const MainData* data = MainData::Instance();
            current_ = LevelStats{.level = (data ? data->currentLevel : 0) + 1};
            startTime_ = GameTime();
            phase_ = Phase::Idle;
            skipped_.clear();
            target_ = {};
        }
        return true;
    }
    // The plain reward: the multiplied one asks for an advertisement that never answers.
    if (IsOpen(ui->levelRewardPanel)) {
        TapIfReady(ObjectOf(ui->levelRewardPanel.levelRewardButton));
        return true;
    }
    if (IsOpen(ui->levelLosePanel)) {
        TapIfReady(ObjectOf(ui->levelLosePanel.levelLoseRestartButton));
        return true;
    }
    return false;
}

void AutoplayBot::PlayLevel(RifleLevel& level) {
    GameplayUI* hud = level._gameplayUI.Get();
    PlayerInput* aimInput = level._playerInput.Get();
    engine::Camera* scope = level._cameraController ? level._cameraController->ScopeCamera() : nullptr;
    if (!hud || !aimInput || !scope) return;
    engine::SceneObject* scopeButton = ObjectOf(hud->_scopeButton);
    engine::SceneObject* shootButton = ObjectOf(hud->_shootButton);

    if (phase_ == Phase::Firing) {
        if (shootButton && shootButton->IsActiveInScene()) {
            // The HUD did not take the tap (the button was still coming in): tap again later.
            if (FrameNumber() - firedFrame_ >= settings_.retapFrames) phase_ = Phase::Idle;
            return;
        }
        if (current_) ++current_->shots;
        if (hand_) holdFrames_ = hand_->HoldFrames();
        phase_ = Phase::WaitingForShot;
        skipped_.clear();
        target_ = {};
        return;
    }
    if (phase_ == Phase::WaitingForShot) {
        if (!scopeButton || !scopeButton->IsActiveInScene()) return;
        phase_ = Phase::Idle;
    }

    if (scopeButton && CanTap(*scopeButton)) {
        if (pointerHeld_) {
            Release();
            return;
        }
        if (!current_) {
            // The level was started by someone else; its time counts from here.
            const MainData* data = MainData::Instance();
            current_ = LevelStats{.level = (data ? data->currentLevel : 0) + 1};
            startTime_ = GameTime();
        }
        if (hand_ && !HandReadyToTap()) return;
        if (TapIfReady(scopeButton)) tapAllowedFrame_ = -1;
        return;
    }
    if (!aimInput->IsEnabled() || !shootButton || !CanTap(*shootButton)) {
        if (pointerHeld_) Release();
        return;
    }
    const float aimError = Aim(level, *scope);
    if (aimError > settings_.releaseShare || (hand_ && hand_->Moving())) {
        // A hand's hold runs from the first time the aim was on target: a player who sees it
        // drift off corrects and fires, without waiting the whole hold again.
        if (aimError > settings_.holdShare && !hand_) {
            onTargetFrames_ = 0;
        } else if (onTargetFrames_ > 0) {
            ++onTargetFrames_;
        }
        return;
    }
    if (pointerHeld_) {
        Release();
        return;
    }
    if (++onTargetFrames_ <= holdFrames_) return;
    if (BystanderInLine(level, *scope)) {
        // Hold fire until the bystander has run out of the line (or the target is given up).
        onTargetFrames_ = 0;
        return;
    }
    if (TapIfReady(shootButton)) {
        phase_ = Phase::Firing;
        firedFrame_ = FrameNumber();
        onTargetFrames_ = 0;
    }
}

Actor::WeakPoint* AutoplayBot::ChooseTarget(RifleLevel& level, engine::Camera& scope) {
    Actor::ActorManager* enemies = level._enemyManager.Get();
    if (!enemies) return nullptr;
    const engine::Vec3 eye = scope.GetTransform().Position();
    const Angles aim = AnglesOf(scope.GetTransform().Forward());
    const CameraController& limits = *level._cameraController;
    // A hand only knows of the weak points on the screen.
    const auto seen = [&](const Actor::WeakPoint& point) {
        return !hand_ || hand_->Sees(AimPointOf(point).position, scope);
    };
    const auto anySeen = [&](const Actor::Actor& enemy) {
        return std::any_of(enemy._weakPoints.begin(), enemy._weakPoints.end(),
                           [&](const engine::Ref<Actor::WeakPoint>& ref) { return ref && seen(*ref); });
    };
    // An enemy about to end the level (a rocket near its target) comes before everything else;
    // among enemies with time to spare, the nearest weak point to the current aim.
    float soonest = kNeverEnds;
    for (const engine::Ref<Actor::Actor>& enemy : enemies->Enemies()) {
        if (enemy && !enemy->IsDead() && enemy->Health() > 0 && (!hand_ || anySeen(*enemy)))
            soonest = std::min(soonest, SecondsUntilItEndsTheLevel(*enemy));
    }
    const bool urgent = soonest < kUrgentSeconds;
    Actor::WeakPoint* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const engine::Ref<Actor::Actor>& enemy : enemies->Enemies()) {
        if (!enemy || enemy->IsDead() || enemy->Health() <= 0) continue;
        if (urgent && SecondsUntilItEndsTheLevel(*enemy) > soonest + kUrgencySlackSeconds) continue;
        for (const engine::Ref<Actor::WeakPoint>& ref : enemy->_weakPoints) {
            Actor::WeakPoint* point = ref.Get();
            if (!point || !Shootable(*point) || !seen(*point)) continue;
            if (std::find(skipped_.begin(), skipped_.end(), ref) != skipped_.end()) continue;
            const AimPoint target = AimPointOf(*point);
            const Angles wanted = AnglesOf(target.position - eye);
            if (limits._limitAngles &&
                (wanted.pitch < limits._xMinAngle || wanted.pitch > limits._xMaxAngle ||
                 wanted.yaw < limits._yMinAngle || wanted.yaw > limits._yMaxAngle)) {
                continue;
            }
            // The nearest weak point to the current aim, those hidden behind something last.
            float score = std::hypot(Wrap180(wanted.yaw - aim.yaw), wanted.pitch - aim.pitch);
            if (!InSight(eye, target, *point)) score += 1000.0f;
            if (score < bestScore) {
                bestScore = score;
                best = point;
            }
        }
    }
    return best;
}

float AutoplayBot::Aim(RifleLevel& level, engine::Camera& scope) {
    constexpr float kNoTarget = std::numeric_limits<float>::infinity();
    Actor::WeakPoint* point = target_.point.Get();
    if (!point || !Shootable(*point) || target_.frames > settings_.aimTimeoutFrames) {
        if (point && target_.frames > settings_.aimTimeoutFrames) skipped_.push_back(target_.point);
        point = ChooseTarget(level, scope);
        if (!point && !skipped_.empty()) {
            skipped_.clear();
            point = ChooseTarget(level, scope);
        }
        target_ = {};
        target_.point = point;
        if (!point) return hand_ ? Search(level, scope) : kNoTarget;
    }
    ++target_.frames;

    const AimPoint aim = AimPointOf(*point);
    const engine::Vec3 moved = target_.hasLast ? aim.position - target_.lastPosition : engine::Vec3(0.0f);
    target_.lastPosition = aim.position;
    target_.hasLast = true;
    const engine::Vec3 predicted = aim.position + moved * settings_.leadFrames;

    // The rifle aims along the scope camera's ray through the screen centre.
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Vec2 centre(static_cast<float>(screen.width) * 0.5f,
                              static_cast<float>(screen.height) * 0.5f);
    const engine::Ray ray = scope.ScreenRay(centre);
    const engine::Vec3 eye = scope.GetTransform().Position();
    const Angles now = AnglesOf(ray.direction);
    Angles wanted = AnglesOf(predicted - eye);
    HandMotion motion;
    if (hand_) {
        const Angles before = AnglesOf(aim.position - moved - eye);
        const Angles after = AnglesOf(aim.position - eye);
        motion.yaw = Wrap180(after.yaw - before.yaw);
        motion.pitch = after.pitch - before.pitch;
        const float frameSeconds = engine::World::Current().GetClock().frameTime;
        if (frameSeconds > 0) motion.degreesPerSecond = std::hypot(motion.yaw, motion.pitch) / frameSeconds;
        const engine::Vec2 offset = hand_->AimOffset();
        wanted.yaw += offset.x;
        wanted.pitch += offset.y;
    }
    const float yawError = Wrap180(wanted.yaw - now.yaw);
    const float pitchError = wanted.pitch - now.pitch;
    const float distance = std::max(engine::Magnitude(predicted - eye), 0.01f);
    const float angularRadius = std::atan(aim.radius / distance) * kRadToDeg;
    const float error = std::hypot(yawError, pitchError) / std::max(angularRadius, 1e-6f);
    if (error <= settings_.releaseShare && !(hand_ && hand_->Moving())) return error;
    if (!Drive(level, yawError, pitchError, motion)) return 0;  // shoot as it is
    return error;
}

float AutoplayBot::Search(RifleLevel& level, engine::Camera& scope) {
    constexpr float kNoTarget = std::numeric_limits<float>::infinity();
    const std::optional<engine::Vec2> arrow = hand_->ArrowToFollow();
    if (!arrow) return kNoTarget;
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Vec2 centre(static_cast<float>(screen.width) * 0.5f,
                              static_cast<float>(screen.height) * 0.5f);
    const Angles now = AnglesOf(scope.ScreenRay(centre).direction);
    const Angles wanted = AnglesOf(scope.ScreenRay(*arrow).direction);
    Drive(level, Wrap180(wanted.yaw - now.yaw), wanted.pitch - now.pitch, {});
    return kNoTarget;
}

bool AutoplayBot::Drive(RifleLevel& level, float yawError, float pitchError, const HandMotion& motion) {
    const engine::Screen& screen = engine::World::Current().GetScreen();
    // Pixels that PlayerInput turns into the remaining error. Mouse: yaw = "Mouse X" x vertical
    // sensitivity, pitch = -"Mouse Y" x horizontal sensitivity, the axes being pixels x
    // kPointerAxisPerPixel. Touch: yaw = touch vertical sensitivity x dx / screen width, pitch =
    // touch horizontal sensitivity x -dy / screen height.
    const PlayerInput& input = *level._playerInput;
    const bool mouseWorks = input._horizontalSensitivity != 0 && input._verticalSensitivity != 0;
    const bool touchWorks = input._touchHorizontalSensitivity != 0 && input._touchVerticalSensitivity != 0;
    const bool useTouch = touchWorks && (settings_.preferTouch || !mouseWorks);
    if (!useTouch && !mouseWorks) return false;
    const auto toPixels = [&](float yaw, float pitch) {
        engine::Vec2 pixels;
        if (useTouch) {
            pixels.x = yaw * static_cast<float>(screen.width) / input._touchVerticalSensitivity;
            pixels.y = -pitch * static_cast<float>(screen.height) / input._touchHorizontalSensitivity;
        } else {
            const float perPixel = engine::Input::kPointerAxisPerPixel;
            pixels.x = yaw / (perPixel * input._verticalSensitivity);
            pixels.y = -pitch / (perPixel * input._horizontalSensitivity);
        }
        return pixels;
    };
    engine::Vec2 pixels = toPixels(yawError, pitchError);
    const float length = std::hypot(pixels.x, pixels.y);
    if (!hand_ && length > settings_.maxPixelsPerFrame) pixels *= settings_.maxPixelsPerFrame / length;

    if (pointerHeld_ && pointerTouch_ != useTouch) {
        Release();
        return true;
    }
    if (!pointerHeld_) {
        pointerTouch_ = useTouch;
        PressAt(FreePoint());
        return true;
    }
    if (hand_) pixels = hand_->Step(pixels, toPixels(motion.yaw, motion.pitch), motion.degreesPerSecond);
    const engine::Vec2 next = pointer_ + pixels;
    if (next.x < kEdgeMargin || next.y < kEdgeMargin ||
        next.x > static_cast<float>(screen.width) - kEdgeMargin ||
        next.y > static_cast<float>(screen.height) - kEdgeMargin) {
        // Out of room: lift the finger and put it down again.
        Release();
        return true;
    }
    MoveTo(next);
    return true;
}

bool AutoplayBot::HandReadyToTap() {
    if (tapAllowedFrame_ < 0) tapAllowedFrame_ = FrameNumber() + hand_->ReactionFrames();
    return FrameNumber() >= tapAllowedFrame_;
}

bool AutoplayBot::CanTap(const engine::SceneObject& object) const {
    if (!object.IsActiveInScene()) return false;
    if (const auto* button = object.Get<engine::Button>(); button && !button->IsInteractable()) return false;
    const std::optional<engine::Vec2> centre = engine::ScreenCenterOf(object);
    if (!centre) return false;
    // Only what the player can hit: the topmost element under the finger must be the object or
    // a part of it (a closed panel has no area; a covered button is not reached).
    const engine::EventSystem* events = engine::EventSystem::Find();
    if (!events) return true;
    const std::vector<engine::Graphic*> hits = events->ElementsUnderPointer(*centre);
    if (hits.empty()) return false;
    const engine::SceneObject& top = hits.front()->Owner();
    return &top == &object || top.IsDescendantOf(object);
}

bool AutoplayBot::TapIfReady(engine::SceneObject* object) {
    if (!object || !CanTap(*object)) return false;
    if (lastTapped_.Get() == object && FrameNumber() - lastTapFrame_ < settings_.retapFrames) return false;
    input_.Tap(*engine::ScreenCenterOf(*object));
    lastTapped_ = object;
    lastTapFrame_ = FrameNumber();
    return true;
}

void AutoplayBot::PressAt(engine::Vec2 pixel) {
    pointer_ = pixel;
    pointerHeld_ = true;
    if (hand_) hand_->BeginDrag();
    input_.QueueAt(0, pointerTouch_ ? engine::InputEvent::TouchBegin(kFingerId, pixel)
                                    : engine::InputEvent::MouseDown(pixel));
}

void AutoplayBot::MoveTo(engine::Vec2 pixel) {
    pointer_ = pixel;
    input_.QueueAt(0, pointerTouch_ ? engine::InputEvent::TouchMove(kFingerId, pixel)
                                    : engine::InputEvent::MouseMove(pixel));
}

void AutoplayBot::Release() {
    pointerHeld_ = false;
    if (hand_) hand_->EndDrag();
    input_.QueueAt(0, pointerTouch_ ? engine::InputEvent::TouchEnd(kFingerId, pointer_)
                                    : engine::InputEvent::MouseUp(pointer_));
}

engine::Vec2 AutoplayBot::FreePoint() const {
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Vec2 size(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // Middle of the screen first, where a thumb has room to move every way.
    static constexpr std::array<engine::Vec2, 9> kShares{{{0.5f, 0.55f},
                                                          {0.5f, 0.65f},
                                                          {0.35f, 0.55f},
                                                          {0.65f, 0.55f},
                                                          {0.5f, 0.45f},
                                                          {0.35f, 0.7f},
                                                          {0.65f, 0.7f},
                                                          {0.35f, 0.4f},
                                                          {0.65f, 0.4f}}};
    const engine::EventSystem* events = engine::EventSystem::Find();
    for (const engine::Vec2& share : kShares) {
        const engine::Vec2 pixel = share * size;
        if (!events) return pixel;
        const std::vector<engine::Graphic*> hits = events->ElementsUnderPointer(pixel);
        if (hits.empty() || !TakesPointer(hits.front()->Owner())) return pixel;
    }
    return kShares.front() * size;
}

LevelStats AutoplayBot::Abandon() {
    LevelStats stats;
    if (current_) {
        stats = *current_;
        stats.seconds = GameTime() - startTime_;
    } else {
        const MainData* data = MainData::Instance();
        stats.level = (data ? data->currentLevel : 0) + 1;
    }
    stats.outcome = Outcome::Timeout;
    stats.endFrame = FrameNumber();
    finished_.push_back(stats);
    current_.reset();
    if (pointerHeld_) Release();
    phase_ = Phase::Idle;
    return stats;
}

std::vector<LevelStats> PlayLevels(engine::World& world, AutoplayBot& bot, int levels,
                                   double capGameSeconds) {
    return PlayLevels(world, bot, levels, capGameSeconds, [&world] {
        world.RunFrame(world.Options().fixedFrameSeconds);
        return true;
    });
}

std::vector<LevelStats> PlayLevels(engine::World& world, AutoplayBot& bot, int levels, double capGameSeconds,
                                   const std::function<bool()>& runFrame) {
    const size_t first = bot.Finished().size();
    const size_t wanted = first + static_cast<size_t>(std::max(levels, 0));
    size_t seen = first;
    double levelStart = world.GetClock().gameTime;
    while (bot.Finished().size() < wanted && !world.QuitRequested()) {
        bot.Update();
        if (!runFrame()) break;
        if (bot.Finished().size() > seen) {
            seen = bot.Finished().size();
            levelStart = world.GetClock().gameTime;
        } else if (world.GetClock().gameTime - levelStart > capGameSeconds) {
            bot.Abandon();
            break;
        }
    }
    const auto begin = bot.Finished().begin() + static_cast<std::ptrdiff_t>(first);
    return std::vector<LevelStats>(begin, bot.Finished().end());
}

}  // namespace sniper::autoplay
