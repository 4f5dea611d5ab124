#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
    libfmt-dev libcli11-dev libstb-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev sqlite3
)
# Extra groups: --with-xvfb (a display for the window tests, and python3 for
# scripts/kill_loop.sh), --with-fuzz (clang and its libFuzzer runtime, for scripts/fuzz.sh).
for group in "$@"; do
    case "$group" in
        --with-xvfb) packages+=(xvfb xauth python3) ;;
        --with-fuzz) packages+=(clang libclang-rt-14-dev) ;;
        *)
            echo "unknown option $group (known: --with-xvfb --with-fuzz)" >&2
            exit 2
            ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
