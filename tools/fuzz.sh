#!/usr/bin/env bash
# Fuzzes a content reader with libFuzzer for a while (clang's -fsanitize=fuzzer,
# with AddressSanitizer and UndefinedBehaviorSanitizer):
#   tools/fuzz.sh level|hud|script|all [SECONDS]      (default 600 s; all: the three side by side)
# The corpus grows in build-fuzz/corpus/<reader>, seeded from the game's own files;
# an input that crashes, hangs (10 s) or leaks is written to build-fuzz/findings/<reader>/.
# Not part of the tests: CI never builds this.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
RAILHEAD_PACKAGES+=(clang libclang-rt-14-dev)
railhead_install_deps
readers=("${1:?which reader: level, hud, script or all}")
seconds=${2:-600}
[ "${readers[0]}" = all ] && readers=(level hud script)
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRAILHEAD_FUZZ=ON -DRAILHEAD_TESTS=OFF -DRAILHEAD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${readers[@]/#/fuzz_}"

run() {  # reader
  local r=$1 seeds dict max
  case $r in
    level) seeds=assets/levels dict=fuzz/json.dict max=65536 ;;
    hud) seeds=assets/ui dict=fuzz/json.dict max=65536 ;;
    script) seeds=tests/e2e/scripts dict=fuzz/script.dict max=16384 ;;
    *) echo "unknown reader '$r'" >&2; return 2 ;;
  esac
  mkdir -p "$build/corpus/$r" "$build/findings/$r"
  local rc=0
  "$build/fuzz_$r" -max_total_time="$seconds" -timeout=10 -max_len="$max" -dict="$dict" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$r/" "$build/corpus/$r" "$seeds" >"$build/findings/$r/log.txt" 2>&1 || rc=$?
  echo "== $r: $(grep -E '^stat::number_of_executed_units' "$build/findings/$r/log.txt" | awk '{print $2}') runs," \
    "$(find "$build/findings/$r" -type f ! -name log.txt | wc -l) findings (log: $build/findings/$r/log.txt)"
  return $rc
}

status=0
for r in "${readers[@]}"; do run "$r" & done
for _ in "${readers[@]}"; do wait -n || status=1; done
exit $status
