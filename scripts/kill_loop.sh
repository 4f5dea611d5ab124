#!/usr/bin/env bash
# Kills the headless bot at random moments, again and again on one data folder, and checks after
# each kill that the stored progress survived: the level counter and both money balances never go
# back, and the progress record is valid JSON.
#
# Usage: scripts/kill_loop.sh N [--seed S]
#   N          kills to make
#   --seed S   seed of the kill delays (default: a random one, printed so that a run can be
#              repeated)
# The game is $SNIPER_BIN (default build/default/app/sniper). Prints "kills=N survived=N" and exits
# 0 when every check held; at the first broken check it prints what went back, keeps the data
# folder for a look and exits 1.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
usage="usage: scripts/kill_loop.sh N [--seed S]"

kills=""
seed=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --seed)
            [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
            seed="$2"
            shift 2
            ;;
        *)
            [[ -z "$kills" ]] || { echo "$usage" >&2; exit 2; }
            kills="$1"
            shift
            ;;
    esac
done
[[ "$kills" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
[[ -z "$seed" || "$seed" =~ ^[0-9]+$ ]] || { echo "kill_loop: --seed takes a whole number" >&2; exit 2; }

bin="${SNIPER_BIN:-$root/build/default/app/sniper}"
[[ -x "$bin" ]] || { echo "kill_loop: no game executable at $bin (build it, or set SNIPER_BIN)" >&2; exit 2; }
command -v python3 >/dev/null || {
    echo "kill_loop: python3 is needed to read the store (scripts/install-deps.sh --with-xvfb)" >&2
    exit 2
}

[[ -n "$seed" ]] || seed=$RANDOM
RANDOM=$seed
work="$(mktemp -d "${TMPDIR:-/tmp}/sniper-kill-loop.XXXXXX")"
data="$work/data"
log="$work/run.log"

# Reads the stored progress and compares it with the last values. Arguments: the store file,
# then the last level, money and record money ("-" while not stored yet). Prints the new three
# values; on a broken check prints what went wrong to stderr and exits 1.
read_store='
import json, os, sqlite3, sys

path, last = sys.argv[1], sys.argv[2:5]
names = ("currentLevel", "money", "Player_Data Money")
stored_before = any(v != "-" for v in last)
if not os.path.exists(path):
    # A kill before the game made its store.
    if stored_before:
        sys.exit("the store file is gone")
    print("- - -")
    sys.exit(0)
try:
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    check = db.execute("PRAGMA quick_check").fetchone()[0]
    if check != "ok":
        sys.exit("the store is damaged: " + check)
    rows = {}
    if db.execute("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?", ("table", "prefs")).fetchone():
        rows = dict(db.execute(
            "SELECT key, value FROM prefs WHERE key IN (?, ?, ?)", ("currentLevel", "money", "Player_Data")))
    elif stored_before:
        sys.exit("the prefs table is gone")
except sqlite3.Error as error:
    sys.exit("the store cannot be read: " + str(error))

now = [None, None, None]
for i, key, kind in ((0, "currentLevel", int), (1, "money", float)):
    if key in rows:
        try:
            now[i] = kind(rows[key])
        except (TypeError, ValueError):
            sys.exit(key + " is no number: " + repr(rows[key]))
if "Player_Data" in rows:
    try:
        record = json.loads(rows["Player_Data"])
    except (TypeError, ValueError) as error:
        sys.exit("Player_Data is no valid JSON (" + str(error) + "): " + repr(rows["Player_Data"]))
    if not isinstance(record, dict) or not isinstance(record.get("Money"), (int, float)):
        sys.exit("Player_Data has no number Money: " + rows["Player_Data"])
    now[2] = record["Money"]

for name, before, after in zip(names, last, now):
    if before == "-":
        continue
    if after is None:
        sys.exit(name + " went back: " + before + " -> gone")
    if after < float(before):
        sys.exit(name + " went back: " + before + " -> " + repr(after))
print(" ".join("-" if v is None else repr(v) for v in now))
'

last=(- - -)
first=""
survived=0
started=$SECONDS
for ((kill = 1; kill <= kills; ++kill)); do
    "$bin" --headless --autoplay --levels 1000000 --data-dir "$data" >"$log" 2>&1 &
    pid=$!
    delay_ms=$((50 + RANDOM % 1451))
    sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    # Reaped before the next start, so that no two games ever share the folder.
    status=0
    wait "$pid" 2>/dev/null || status=$?
    if ((status != 128 + 9)); then
        # It stopped by itself before the kill: a failure whatever it says.
        echo "kill_loop: kill $kill: the game ended by itself (status $status) before the kill:" >&2
        tail -n 20 "$log" >&2
        echo "kills=$((kill - 1)) survived=$survived (seed $seed, data folder kept: $data)"
        exit 1
    fi

    if ! values="$(python3 -c "$read_store" "$data/preferences.sqlite" "${last[@]}" 2>&1)"; then
        echo "kill_loop: kill $kill after ${delay_ms} ms: $values" >&2
        echo "kills=$kill survived=$survived (seed $seed, data folder kept: $data)"
        exit 1
    fi
    read -r -a last <<<"$values"
    [[ -n "$first" || "${last[0]}" == "-" ]] || first="${last[0]}"
    survived=$((survived + 1))
done

echo "kill_loop: seed $seed, $((SECONDS - started)) s, stored level ${first:--} -> ${last[0]}," \
    "money ${last[1]}, record money ${last[2]}" >&2
rm -rf "$work"
echo "kills=$kills survived=$survived"
