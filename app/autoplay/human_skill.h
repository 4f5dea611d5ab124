#pragma once
// The bot's human skills: a hand that reacts after a pause, moves the pointer like a thumb
// (speeds up, overshoots, stops, corrects after another pause), misjudges where the target is
// (more so the faster it crosses the view), holds the aim a moment before firing, and knows of
// enemies off the screen only through the arrows at its border.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "app/autoplay/bot_hand.h"

namespace sniper::autoplay {

enum class Skill { Novice, Average, Expert, Perfect };

/// "novice", "average", "expert" or "perfect".
const char* SkillName(Skill skill);
std::optional<Skill> SkillNamed(std::string_view name);

/// How a player of one skill plays. Times are seconds, moves pixels per frame of 1/60 s.
struct SkillProfile {
    /// Before each drag (and before tapping a button that has just come up).
    float reactionMin = 0;
    float reactionMax = 0;
    /// After a thumb movement, before the one that corrects it.
    float correctionMin = 0;
    float correctionMax = 0;
    float peakPixelsPerFrame = 0;
    /// Speed gained (and lost when stopping) per frame.
    float accelerationPixels = 0;
    /// Share of the wanted move that a thumb movement goes past it.
    float overshootMin = 0;
    float overshootMax = 0;
    /// Standard deviation of the misjudged target place, degrees: at rest, and added per degree
    /// per second of the target's motion across the view.
    float noiseDegrees = 0;
    float noisePerDegreePerSecond = 0;
    /// Share of a moving target's motion the eye and thumb follow once they have caught it.
    float pursuitGain = 0;
    /// The aim held on the target before firing.
    float holdMin = 0;
    float holdMax = 0;
};

/// The profile of a human skill (the perfect bot has none).
std::optional<SkillProfile> ProfileOf(Skill skill);

/// The hand of a human skill, drawing from its own numbers seeded with `seed` (so the world's
/// random numbers play out as for the perfect bot); null for the perfect bot.
std::unique_ptr<BotHand> MakeHand(Skill skill, uint64_t seed);

class HumanHand : public BotHand {
public:
    HumanHand(const SkillProfile& profile, uint64_t seed);

    bool Sees(engine::Vec3 point, const engine::Camera& scope) const override;
    std::optional<engine::Vec2> ArrowToFollow() const override;
    engine::Vec2 AimOffset() const override { return offset_; }
    void BeginDrag() override;
    void EndDrag() override;
    engine::Vec2 Step(engine::Vec2 wantedPixels, engine::Vec2 targetPixels, float degreesPerSecond) override;
    bool Moving() const override { return moving_; }
    int HoldFrames() override;
    int ReactionFrames() override;

private:
    double Uniform();
    /// Whole frames of a time drawn from [low, high] seconds.
    int FramesBetween(float low, float high);
    void DrawOffset();

    SkillProfile profile_;
    std::mt19937_64 random_;
    engine::Vec2 offset_{0.0f};
    float targetSpeed_ = 0;
    int waitFrames_ = 0;
    bool moving_ = false;
    /// The thumb has started following the target on this drag.
    bool following_ = false;
    /// The misjudged place is drawn at the drag's first step.
    bool offsetDue_ = false;
    engine::Vec2 direction_{0.0f};
    float left_ = 0;
    float speed_ = 0;
};

}  // namespace sniper::autoplay
