#include "app/autoplay/human_skill.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/actors/arrow_pointer.h"

namespace sniper::autoplay {

namespace {

constexpr float kFramesPerSecond = 60;
constexpr double kTwoPi = 6.283185307179586;
/// Moves shorter than this are not worth a thumb movement, pixels.
constexpr float kSmallestMove = 0.5f;

}  // namespace

const char* SkillName(Skill skill) {
    switch (skill) {
        case Skill::Novice:
            return "novice";
        case Skill::Average:
            return "average";
        case Skill::Expert:
            return "expert";
        case Skill::Perfect:
            return "perfect";
    }
    return "perfect";
}

std::optional<Skill> SkillNamed(std::string_view name) {
    for (Skill skill : {Skill::Novice, Skill::Average, Skill::Expert, Skill::Perfect}) {
        if (name == SkillName(skill)) return skill;
    }
    return std::nullopt;
}

std::optional<SkillProfile> ProfileOf(Skill skill) {
    switch (skill) {
        case Skill::Novice:
            return SkillProfile{.reactionMin = 0.45f,
                                .reactionMax = 0.8f,
                                .correctionMin = 0.2f,
                                .correctionMax = 0.35f,
                                .peakPixelsPerFrame = 12,
                                .accelerationPixels = 1.2f,
                                .overshootMin = 0.15f,
                                .overshootMax = 0.4f,
                                .noiseDegrees = 0.08f,
                                .noisePerDegreePerSecond = 0.06f,
                                .pursuitGain = 0.6f,
                                .holdMin = 0.35f,
                                .holdMax = 0.7f};
        case Skill::Average:
            return SkillProfile{.reactionMin = 0.3f,
                                .reactionMax = 0.5f,
                                .correctionMin = 0.12f,
                                .correctionMax = 0.22f,
                                .peakPixelsPerFrame = 20,
                                .accelerationPixels = 2,
                                .overshootMin = 0.08f,
                                .overshootMax = 0.25f,
                                .noiseDegrees = 0.03f,
                                .noisePerDegreePerSecond = 0.025f,
                                .pursuitGain = 0.85f,
                                .holdMin = 0.2f,
                                .holdMax = 0.4f};
        case Skill::Expert:
            return SkillProfile{.reactionMin = 0.2f,
                                .reactionMax = 0.32f,
                                .correctionMin = 0.08f,
                                .correctionMax = 0.14f,
                                .peakPixelsPerFrame = 28,
                                .accelerationPixels = 3.5f,
                                .overshootMin = 0.03f,
                                .overshootMax = 0.12f,
                                .noiseDegrees = 0.015f,
                                .noisePerDegreePerSecond = 0.012f,
                                .pursuitGain = 0.95f,
                                .holdMin = 0.1f,
                                .holdMax = 0.2f};
        case Skill::Perfect:
            return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<BotHand> MakeHand(Skill skill, uint64_t seed) {
    const std::optional<SkillProfile> profile = ProfileOf(skill);
    if (!profile) return nullptr;
    // Mixed with the skill so that two skills given the same seed do not share their draws.
    return std::make_unique<HumanHand>(*profile, seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(skill));
}

HumanHand::HumanHand(const SkillProfile& profile, uint64_t seed) : profile_(profile), random_(seed) {}

double HumanHand::Uniform() {
    // 53 random bits: the same numbers from every standard library, unlike its distributions.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

int HumanHand::FramesBetween(float low, float high) {
    const double seconds = low + (high - low) * Uniform();
    return static_cast<int>(std::lround(seconds * kFramesPerSecond));
}

void HumanHand::DrawOffset() {
    // Box-Muller: a round cloud of misjudged places around the target.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - Uniform()));
    const double angle = kTwoPi * Uniform();
    const float sigma = profile_.noiseDegrees + profile_.noisePerDegreePerSecond * targetSpeed_;
    offset_ = engine::Vec2(static_cast<float>(radius * std::cos(angle)),
                           static_cast<float>(radius * std::sin(angle))) *
              sigma;
}

bool HumanHand::Sees(engine::Vec3 point, const engine::Camera& scope) const {
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Vec3 pixel = scope.WorldToScreen(point);
    return pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x <= static_cast<float>(screen.width) &&
           pixel.y <= static_cast<float>(screen.height);
}

std::optional<engine::Vec2> HumanHand::ArrowToFollow() const {
    const ArrowPointer* arrows = ArrowPointer::Instance();
    if (!arrows || !arrows->_container) return std::nullopt;
    const engine::Screen& screen = engine::World::Current().GetScreen();
    const engine::Vec2 centre(static_cast<float>(screen.width) * 0.5f,
                              static_cast<float>(screen.height) * 0.5f);
    // The arrow nearest the middle of the screen: the smallest turn that brings an enemy in.
    std::optional<engine::Vec2> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const engine::SceneObject& container = arrows->_container->Owner();
    for (int i = 0; i < container.ChildCount(); ++i) {
        const engine::SceneObject& arrow = container.Child(i);
        if (!arrow.IsActiveInScene()) continue;
        const engine::Vec3 position = arrow.GetTransform().Position();
        const engine::Vec2 pixel(position.x, position.y);
        const float distance = std::hypot(pixel.x - centre.x, pixel.y - centre.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pixel;
        }
    }
    return best;
}

void HumanHand::BeginDrag() {
    moving_ = false;
    following_ = false;
    waitFrames_ = FramesBetween(profile_.reactionMin, profile_.reactionMax);
    offsetDue_ = true;
}

void HumanHand::EndDrag() {
    moving_ = false;
    following_ = false;
    waitFrames_ = 0;
}

engine::Vec2 HumanHand::Step(engine::Vec2 wantedPixels, engine::Vec2 targetPixels, float degreesPerSecond) {
    targetSpeed_ = degreesPerSecond;
    if (offsetDue_) {
        // Judged once per drag, when the target's motion has been seen: the corrections close in
        // on the place the player believes in, not on the true one.
        DrawOffset();
        offsetDue_ = false;
    }
    // Once the first movement of a drag is under way the thumb also keeps up with the target,
    // through the pauses too; the part it does not follow is left to the corrections.
    const engine::Vec2 pursuit = following_ ? targetPixels * profile_.pursuitGain : engine::Vec2(0.0f);
    if (waitFrames_ > 0) {
        --waitFrames_;
        return pursuit;
    }
    if (!moving_) {
        // A thumb movement is planned once and then run blind, past the target by the overshoot.
        const float length = std::hypot(wantedPixels.x, wantedPixels.y);
        if (length < kSmallestMove) return pursuit;
        const double overshoot =
            profile_.overshootMin + (profile_.overshootMax - profile_.overshootMin) * Uniform();
        direction_ = wantedPixels / length;
        left_ = length * static_cast<float>(1.0 + overshoot);
        speed_ = 0;
        moving_ = true;
        following_ = true;
    }
    const float acceleration = profile_.accelerationPixels;
    speed_ = std::min(speed_ + acceleration, profile_.peakPixelsPerFrame);
    // Slowing down in time to stop at the planned end.
    speed_ = std::min(speed_, std::max(acceleration, std::sqrt(2 * acceleration * left_)));
    const float step = std::min(speed_, left_);
    left_ -= step;
    if (left_ <= 1e-3f) {
        moving_ = false;
        waitFrames_ = FramesBetween(profile_.correctionMin, profile_.correctionMax);
    }
    return direction_ * step + pursuit;
}

int HumanHand::HoldFrames() {
    return FramesBetween(profile_.holdMin, profile_.holdMax);
}

int HumanHand::ReactionFrames() {
    return FramesBetween(profile_.reactionMin, profile_.reactionMax);
}

}  // namespace sniper::autoplay
