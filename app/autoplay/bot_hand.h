#pragma once
// BotHand: what a player's hand and eyes change in the bot's play. The bot without one sees every
// enemy and moves the scope as far as it wants each frame; a hand limits what it may aim at to
// what is on the screen, takes time to react, moves the pointer like a thumb and misjudges the
// aim (see human_skill.h).

#include <optional>

#include "engine/math/types.h"

namespace engine {
class Camera;
}

namespace sniper::autoplay {

class BotHand {
public:
    virtual ~BotHand() = default;

    /// Whether the point shows on the screen of `scope`: only such points may be chosen.
    virtual bool Sees(engine::Vec3 point, const engine::Camera& scope) const = 0;
    /// With nothing in view: the screen pixel of the off-screen arrow to turn towards, if any.
    virtual std::optional<engine::Vec2> ArrowToFollow() const = 0;

    /// Where the player believes the target is, off its true place: yaw and pitch, degrees.
    virtual engine::Vec2 AimOffset() const = 0;
    /// The finger went down / was lifted.
    virtual void BeginDrag() = 0;
    virtual void EndDrag() = 0;
    /// This frame's pointer move, given the move that would put the aim on the target, the move
    /// that would have followed the target through the last frame, and the speed at which it
    /// crosses the view (degrees per second).
    virtual engine::Vec2 Step(engine::Vec2 wantedPixels, engine::Vec2 targetPixels,
                              float degreesPerSecond) = 0;
    /// True while a thumb movement is under way: the finger is neither lifted nor a shot fired.
    virtual bool Moving() const = 0;

    /// Frames the aim is held before this shot is fired.
    virtual int HoldFrames() = 0;
    /// Frames before the player reacts to a button that has just come up.
    virtual int ReactionFrames() = 0;
};

}  // namespace sniper::autoplay
