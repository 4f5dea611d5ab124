#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to `sniper`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target sniper
exec build/default/app/sniper "$@"
