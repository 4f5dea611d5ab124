#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb, each run in a fresh data folder with a fixed seed
# and the fixed frame step, so the same build gives the same pictures:
#   scripts/screenshots.sh [path/to/sniper]     (default build/default/app/sniper)
# It writes docs/screenshots/*.png: four moments of the first level on a 9:16 phone, and the start
# screen and the HUD in play on the four screen shapes the layout is checked at.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default/app/sniper}"
out=docs/screenshots
mkdir -p "$out"
# One X server for every picture: starting one per picture races with other servers being started.
if [ -z "${SCREENSHOTS_UNDER_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (scripts/install-deps.sh --with-xvfb)" >&2; exit 1; }
    exec xvfb-run -a -s "-screen 0 2600x2600x24" env SCREENSHOTS_UNDER_XVFB=1 "$0" "$@"
fi

shot() {  # shot FILE WINDOW FRAMES [more options]
    local file="$1" window="$2" frames="$3"
    shift 3
    local data
    data="$(mktemp -d)"
    # The X server now and then refuses a window to a run that starts as another one closes: one
    # more try before giving up.
    local try
    for try in 1 2; do
        rm -rf "${data:?}"/*
        if "$bin" --seed 1 --window "$window" --frames "$frames" \
            --data-dir "$data" --screenshot "$out/$file" "$@" >"$data/log" 2>&1; then
            break
        fi
        if [ "$try" = 2 ] || ! grep -q "cannot open a window" "$data/log"; then
            cat "$data/log" >&2
            exit 1
        fi
    done
    rm -rf "$data"
    echo "$out/$file"
}

shot tap_to_start.png 540x960 60
shot scope.png 540x960 38 --autoplay
shot bullet.png 540x960 110 --autoplay
shot reward.png 540x960 800 --autoplay

for shape in 9x16:540x960 9x19.5:540x1170 3x4:720x960 16x9:960x540; do
    name="${shape%%:*}"
    window="${shape#*:}"
    shot "start_$name.png" "$window" 60
    shot "play_$name.png" "$window" 20 --autoplay
done

# The aircraft through the scope (the bot aims at them), and the cargo plane over a sideways
# start screen.
shot aircraft_helicopter.png 540x960 40 --autoplay --level 4
shot aircraft_plane.png 540x960 40 --autoplay --level 5
shot aircraft_rocket.png 540x960 300 --autoplay --level 5
shot aircraft_transport.png 960x540 60 --level 6

# Ground units: tanks shelling the towers, paratroopers and a robot dropped from the cargo plane,
# the citizens fleeing with their bubbles while the bot picks off the units among them, and the
# shot terrorists lying on the street as ragdolls.
shot ground_tanks.png 540x960 160 --autoplay --level 7
shot ground_parachutes.png 540x960 1200 --autoplay --level 8
shot ground_drop.png 540x960 1470 --autoplay --level 8
shot ground_ragdoll.png 540x960 1522 --autoplay --level 8

# Moments a bot does not reach, played from hand-written input (scripts/shots/*.replay): the taps
# are real, the end state is not recorded, so the replay's "diverges" report is expected here.
replay_shot() {  # replay_shot FILE REPLAY
    local file="$1" replay="$2"
    rm -f "$out/$file"
    "$bin" --replay "$replay" --screenshot "$out/$file" >/dev/null 2>&1 || true
    [ -s "$out/$file" ] || { echo "screenshots: $replay drew no picture" >&2; exit 1; }
    echo "$out/$file"
}
replay_shot upgrades_shop.png scripts/shots/upgrades_shop.replay
shot reward_fireworks.png 540x960 860 --autoplay --levels 2
shot reward_coins.png 540x960 940 --autoplay --levels 2
