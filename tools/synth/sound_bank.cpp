#include "tools/synth/sound_bank.h"

namespace synth {

const std::vector<Sound>& AllSounds() {
    static const std::vector<Sound> sounds{
        {"shot", "Rifle shot: a sharp crack over a low thump, with a short room tail.", 0.8, false, Shot},
        {"bolt", "Rifle bolt: two metallic clicks, back and forward.", 0.5, false, Bolt},
        {"bullet_whoosh",
         "Bullet flight: band-passed noise that sweeps up and down like a passing round (loop).", 1.0, true,
         BulletWhoosh},
        {"metal_hit", "A round on armour: clank with inharmonic partials.", 0.8, false, MetalHit},
        {"weak_point_break", "A weak point breaks: glassy shatter and an electric fizz.", 1.0, false,
         WeakPointBreak},
        {"miss", "A miss: dull thud into the street with a faint ricochet.", 0.6, false, Miss},
        {"tank_shot", "Tank cannon: deep boom, then the shell's falling whistle.", 1.8, false, TankShot},
        {"laser_charge", "Laser charging: a whine that keeps rising (loop).", 1.0, true, LaserCharge},
        {"laser_burn", "Laser beam: buzzing, crackling hum (loop).", 1.0, true, LaserBurn},
        {"explosion", "Explosion: noise burst, low boom, crackling tail.", 2.5, false, Explosion},
        {"debris", "Debris: scattered clatter of falling pieces.", 1.5, false, Debris},
        {"punch_impact", "A robot's punch lands: heavy thump.", 0.8, false, PunchImpact},
        {"robot_footstep", "Giant robot step: servo whine, then the stomp.", 1.1, false, RobotFootstep},
        {"helicopter_rotor", "Helicopter: chopping blades over turbine whine (loop).", 1.0, true,
         HelicopterRotor},
        {"plane_engine", "Plane: a droning jet engine (loop).", 1.0, true, PlaneEngine},
        {"rocket_roar", "Rocket in flight: roaring noise (loop).", 1.0, true, RocketRoar},
        {"scream_1", "Citizen scream: a high \"ah\" that swells and falls.", 0.9, false, Scream1},
        {"scream_2", "Citizen scream: a lower, shorter \"ah\".", 0.9, false, Scream2},
        {"scream_3", "Citizen scream: a shrill, wavering \"ah\".", 0.9, false, Scream3},
        {"building_collapse", "Building collapse: long rumble with crunches and falling rubble.", 3.5, false,
         BuildingCollapse},
        {"ui_tap", "UI tap: soft click.", 0.1, false, UiTap},
        {"coin", "Coin: bright two-tone chime.", 0.6, false, Coin},
        {"win_stinger", "Level won: rising major arpeggio.", 1.5, false, WinStinger},
        {"lose_stinger", "Level lost: falling minor phrase.", 1.5, false, LoseStinger},
        {"menu_music", "Start screen music: quiet pads, soft bass and light percussion, 16 s (stereo, loop).",
         16.0, true, MenuMusic},
    };
    return sounds;
}

std::string ReadmeText() {
    std::string text =
        "# Sounds\n\n"
        "Rendered by `sniper_synth --out content/audio` (tools/synth); do not edit by hand. 16-bit PCM, "
        "mono\n"
        "except the music; 48 kHz, or 24 kHz for the low sounds and the music, which the game resamples on\n"
        "load (it keeps the files small). A test checks these files equal a fresh render.\n\n";
    for (const Sound& s : AllSounds())
        text += "- `" + s.name + ".wav`: " + s.description + "\n";
    return text;
}

}  // namespace synth
