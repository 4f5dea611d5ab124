#!/usr/bin/env bash
# Records the perfect bot playing each shipped level into tests/replays/level_NN.replay, for the
# play test that replays them all. Each level is played alone (--level N --levels 1) with seed 1,
# in a fresh data folder, with a state check every 30 frames. Run it again after a change to the
# content or to how the game plays: it rewrites every file, and removes the replays of levels
# that are gone.
#
#   scripts/record_replays.sh [path/to/sniper]     (default build/default/app/sniper)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/default/app/sniper}"
if [[ ! -x "$bin" ]]; then
    echo "record_replays: $bin is not built (cmake --build --preset default --target sniper)" >&2
    exit 1
fi
out=tests/replays
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

recorded=()
for level_file in content/levels/level_*.json; do
    [[ -f "$level_file" ]] || continue
    number=$(basename "$level_file" .json)
    number=${number#level_}
    level=$((10#$number))
    file="$out/level_$(printf %02d "$level").replay"
    rm -rf "${data:?}"/*
    if ! "$bin" --headless --autoplay --level "$level" --levels 1 --seed 1 --replay-check 30 \
        --content-dir content --data-dir "$data" --record "$file" >"$data.log" 2>&1; then
        cat "$data.log" >&2
        rm -f "$data.log"
        echo "record_replays: level $level did not end in a win or a loss" >&2
        exit 1
    fi
    echo "$file: $(tr '\n' ' ' <"$data.log")"
    rm -f "$data.log"
    recorded+=("$file")
done

for old in "$out"/level_*.replay; do
    [[ -f "$old" ]] || continue
    keep=0
    for file in "${recorded[@]}"; do
        [[ "$file" == "$old" ]] && keep=1
    done
    if [[ $keep == 0 ]]; then
        rm -f "$old"
        echo "$old: removed (no such level)"
    fi
done
