#pragma once
// The list of the game's sounds: file name, description, limits and the function that renders each.

#include <string>
#include <vector>

#include "tools/synth/signal.h"

namespace synth {

struct Sound {
    std::string name;  ///< file name without ".wav"
    std::string description;
    double maxSeconds = 1.0;
    bool loop = false;
    Clip (*render)() = nullptr;
};

/// Every sound, in the order they appear in content/audio/README.md.
const std::vector<Sound>& AllSounds();

/// The README that lists the sounds, one line each.
std::string ReadmeText();

// The renderers, grouped by where they are heard.
Clip Shot();
Clip Bolt();
Clip BulletWhoosh();
Clip MetalHit();
Clip WeakPointBreak();
Clip Miss();
Clip TankShot();
Clip LaserCharge();
Clip LaserBurn();
Clip Explosion();
Clip Debris();
Clip PunchImpact();
Clip RobotFootstep();
Clip HelicopterRotor();
Clip PlaneEngine();
Clip RocketRoar();
Clip Scream1();
Clip Scream2();
Clip Scream3();
Clip BuildingCollapse();
Clip UiTap();
Clip Coin();
Clip WinStinger();
Clip LoseStinger();
Clip MenuMusic();

}  // namespace synth
