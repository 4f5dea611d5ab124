#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default preset "default"; CI uses "ci", then "sanitize")
# Tests run as many at once as there are cores ($SNIPER_TEST_JOBS to choose).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh --with-xvfb
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "${SNIPER_TEST_JOBS:-$(nproc)}"
