#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer
# (installing what is missing) and runs them all. No display or sound card needed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
railhead_install_deps
build=${RAILHEAD_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAILHEAD_SANITIZE=ON -DRAILHEAD_BENCH=OFF >/dev/null
cmake --build "$build"
# Mesa's shader cache writes from a thread of its own that may still be busy
# when a test exits, under the leak checker's feet; tests keep nothing anyway.
export MESA_SHADER_CACHE_DISABLE=true
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
