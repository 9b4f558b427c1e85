#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
railhead_install_deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILHEAD_TESTS=OFF -DRAILHEAD_BENCH=OFF >/dev/null
cmake --build build --target railhead
exec ./build/railhead "$@"
