#!/usr/bin/env bash
# Runs one libFuzzer harness for a while, building it first when needed (clang, build/fuzz):
#
#   scripts/fuzz.sh NAME SECONDS     NAME: scene_file, record_json, png, prefs, replay_file or wav
#
# The corpus grows in build/fuzz/work/NAME/corpus, started from seeds made from the shipped
# content. Every crash input of a fault not kept yet is copied to tests/fuzz/regressions/NAME/
# under a name that tells the fault and where it happened; the replay test of the normal suite
# runs it from then on. Prints the executions run and the crashes found; fails when it found any.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

name="${1:-}"
seconds="${2:-}"
if [[ ! -f "tests/fuzz/${name}_fuzz.cpp" || ! "$seconds" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh NAME SECONDS   (NAME: $(cd tests/fuzz && ls ./*_fuzz.cpp | sed 's|./||; s|_fuzz.cpp||' | xargs))" >&2
    exit 2
fi

build=build/fuzz
mkdir -p "$build"
# Harnesses may be started side by side; one build at a time in the shared folder.
if ! (
    flock 9
    [[ -f $build/CMakeCache.txt ]] || cmake --preset fuzz
    cmake --build "$build" --target "${name}_fuzz" "${name}_replay" -j "${SNIPER_BUILD_JOBS:-$(nproc)}"
) 9>"$build/build.lock" >"$build/build-$name.log" 2>&1; then
    tail -40 "$build/build-$name.log"
    echo "fuzz $name: the build failed (log: $build/build-$name.log)"
    exit 1
fi

work="$build/work/$name"
kept="tests/fuzz/regressions/$name"
rm -rf "$work/seeds" "$work/crashes"
mkdir -p "$work/corpus" "$work/crashes"
export SNIPER_CONTENT_DIR="$root/content"
"$build/tests/fuzz/${name}_replay" --write-seeds "$work/seeds" >/dev/null

# The harnesses write an input file or a store per run: keep those in memory where possible.
if [[ -d /dev/shm && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="detect_leaks=1:print_stacktrace=1:dedup_token_length=3"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitize/ubsan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"

# One worker that goes on after a crash, so one run can find several faults.
log="$work/fuzz.log"
status=0
"$build/tests/fuzz/${name}_fuzz" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="tests/fuzz/dict/$name.dict" -artifact_prefix="$work/crashes/" \
    "$work/corpus" "$work/seeds" >"$log" 2>&1 || status=$?

# "#123456: cov: ..." lines count the executions so far.
executions=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
executions=${executions:-0}

case "$name" in
    png) extension=.png ;;
    prefs) extension=.txt ;;
    replay_file) extension=.replay ;;
    wav) extension=.wav ;;
    *) extension=.json ;;
esac

# A readable name from the replayed crash: the kind of fault and the first place in our code
# ("heap-buffer-overflow-scene_file.cpp-212").
describe() {
    local report kind where
    report=$("$build/tests/fuzz/${name}_fuzz" -timeout=10 -rss_limit_mb=2048 "$1" 2>&1 || true)
    if grep -q 'terminate called after throwing' <<<"$report"; then
        kind=uncaught-exception
    elif grep -q '^fuzz harness: ' <<<"$report"; then
        kind=broken-property
    elif grep -q 'detected memory leaks' <<<"$report"; then
        kind=leak
    else
        kind=$(grep -m1 -oE '^SUMMARY: [A-Za-z]+: [a-z-]+' <<<"$report" | awk '{print $3}' || true)
    fi
    where=$(grep -oE "$root/(engine|game|app)/[^ :]+:[0-9]+" <<<"$report" | head -1 | sed -E 's|.*/||; s|:|-|' || true)
    if [[ -z "$where" && $kind == broken-property ]]; then
        where=$(grep -m1 '^fuzz harness: ' <<<"$report" | sed -E 's/^fuzz harness: //; s/[^A-Za-z0-9]+/_/g' | cut -c1-60)
    fi
    echo "${kind:-$(basename "$1" | cut -d- -f1)}-${where:-unknown}"
}

crashes=0
new=0
for input in "$work"/crashes/*; do
    [[ -f "$input" ]] || continue
    crashes=$((crashes + 1))
    label=$(describe "$input")
    if compgen -G "$kept/$label-*" >/dev/null; then  # the same fault at the same place
        echo "crash (already kept): $label"
        continue
    fi
    target="$kept/$label-$(sha1sum "$input" | cut -c1-8)$extension"
    mkdir -p "$kept"
    cp "$input" "$target"
    new=$((new + 1))
    echo "crash (new, kept as $target)"
done

echo "fuzz $name: $executions executions in ${seconds}s, $crashes crash inputs, $new new kept in $kept/"
if [[ $crashes -gt 0 ]]; then
    echo "log: $log"
    exit 1
fi
if [[ $status -ne 0 ]]; then
    tail -20 "$log"
    exit "$status"
fi
