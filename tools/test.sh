#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer
# (installing what is missing) and runs them all, then builds the tests of the
# code that starts threads (sound synthesis, cutting the ground) with
# ThreadSanitizer and runs those. Warnings are errors. No display or sound
# card needed. RAILHEAD_TSAN=0 leaves out the ThreadSanitizer part.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
# An X server of a chosen screen size, for the test of the window on a small screen.
RAILHEAD_PACKAGES+=(xvfb)
railhead_install_deps
build=${RAILHEAD_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAILHEAD_SANITIZE=ON -DRAILHEAD_WERROR=ON \
  -DRAILHEAD_BENCH=OFF >/dev/null
# A sanitized compile can take a gigabyte and a half; on a small machine, or one
# busy with other builds, as many compiles as cores would push it into swap.
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
jobs=$(( avail_kb / 1500000 ))
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
[ "$jobs" -lt 2 ] && jobs=2
cmake --build "$build" -j "$jobs"
# Mesa's shader cache writes from a thread of its own that may still be busy
# when a test exits, under the leak checker's feet; tests keep nothing anyway.
export MESA_SHADER_CACHE_DISABLE=true
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# The sounds the tests make are kept beside the build, not in the user's cache.
export XDG_CACHE_HOME="$PWD/$build/cache"
# One test's output in ctest's log of the last run.
output_of() {
  awk -v start="Testing: $1" -v stop="\"$1\" end time" \
    'index($0, start) && substr($0, index($0, start)) == start {on = 1} on; on && index($0, stop) == 1 {on = 0}' \
    "$build/Testing/Temporary/LastTest.log"
}
if ! ctest --test-dir "$build" --output-on-failure -j "$(nproc)"; then
  # The leak checker's own stop-the-world pass can crash as a process with the
  # GL driver's threads ends ("Tracer caught signal"), after every test in it
  # has passed: a fault of the sanitizer's runtime, seen on busy machines. A
  # test that failed only so runs once more; any other failure stands.
  crashed=()
  while IFS=: read -r _ name; do
    out=$(output_of "$name")
    if grep -q "Tracer caught signal" <<<"$out" && ! grep -q "^\[  FAILED  \]" <<<"$out"; then
      crashed+=("$name")
    else
      exit 1
    fi
  done <"$build/Testing/Temporary/LastTestsFailed.log"
  echo "Run again, the leak checker having crashed as they ended: ${crashed[*]}"
  pattern=$(printf '^%s$|' "${crashed[@]}")
  ctest --test-dir "$build" --output-on-failure -R "${pattern%|}"
fi

[ "${RAILHEAD_TSAN:-1}" = 0 ] && exit 0
# The threads' tests without a window: the engine's sound clips and the game's
# content, level scenes and sounds.
tsan=${RAILHEAD_TSAN_BUILD:-build-tsan}
threaded=(test_audio test_game_content test_game_play test_game_audio)
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAILHEAD_TSAN=ON -DRAILHEAD_WERROR=ON \
  -DRAILHEAD_BENCH=OFF >/dev/null
cmake --build "$tsan" -j "$jobs" --target "${threaded[@]}"
# ThreadSanitizer's shadow memory wants the addresses of a process without
# randomisation on kernels that randomise widely; where that is allowed, ask for it.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp"
pids=()
for t in "${threaded[@]}"; do
  "${norandom[@]}" "$tsan/$t" --gtest_brief=1 >"$tsan/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "ThreadSanitizer: ${threaded[$i]} failed:"
    cat "$tsan/${threaded[$i]}.log"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "ThreadSanitizer: ${threaded[*]} passed"
exit "$failed"
