#pragma once
// LevelCounter: the level counter as the panels see it — read for the reward title and the
// progress row, advanced when a level's reward is shown. The game's run state implements it.

#include <cstdint>

namespace sniper {

class LevelCounter {
public:
    /// Zero-based counter; the player sees LevelNumber().
    virtual int32_t CurrentLevel() const = 0;
    /// The level number shown to the player (counter + 1).
    virtual int32_t LevelNumber() const = 0;
    /// Money paid for finishing a level.
    virtual double GetLevelRewardValue() const = 0;
    /// Advances the counter by one and stores it.
    virtual void IncreaceLevel() = 0;

protected:
    ~LevelCounter() = default;
};

}  // namespace sniper
