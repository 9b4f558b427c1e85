#!/usr/bin/env bash
# Measures how fast the game runs on this machine and on two of its cores:
# frames per second and frame times of each level driven flat out for 60 s
# of game time, in an X window (under xvfb-run) and offscreen, at 1280x800 on
# Mesa's software GL; the peak memory of each run; and the time from launch to
# the first drawn frame, with the sounds made afresh and read back from the
# disk cache. A 14 km line made here for the purpose (LevelLong, Level 1's line
# four times over, never shipped) shows that memory and build time do not grow
# with the length of a level. Prints one Markdown table.
#   tools/bench.sh [BUILD_DIR]            (default: build-bench, a release build)
# RAILHEAD_BENCH_SECONDS shortens the drive; RAILHEAD_BENCH_LEVELS picks levels.
#
#   tools/bench.sh levels [BUILD_DIR]
# drives every level in a window instead and prints the slowest three (frames
# a second, p99 frame time, peak memory), the highest peak memory of all and
# every level's figures in a folded table; then Level 30 headless (scene
# build, times real time).
#   tools/bench.sh startup [BUILD_DIR]
# measures launch to Level 1's first frame, with nothing kept on disk and then
# five times with it; then launch to the title page drawn and the longest frame
# the loading page shows once its bar moves, until Level 1's first frame (a
# first launch with nothing kept, then five).
# RAILHEAD_BENCH_CORES (a taskset list, such as 13,14) pins them to those cores,
# with as many of llvmpipe's threads.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
RAILHEAD_PACKAGES+=(xvfb xauth python3)
railhead_install_deps
mode=table
case "${1:-}" in levels | startup) mode=$1 && shift ;; esac
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILHEAD_TESTS=OFF -DRAILHEAD_BENCH=OFF >/dev/null
cmake --build "$build" --target railhead >/dev/null
seconds=${RAILHEAD_BENCH_SECONDS:-60}
levels=${RAILHEAD_BENCH_LEVELS:-"$(cd assets/levels && ls *.json | sed 's/\.json$//' | sort -V) LevelLong"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache"

# The shipped levels and the long one, in a copy of the assets the game runs on.
cp -r assets "$work/assets"
python3 - "$work/assets/levels" <<'EOF2'
import json, sys
folder = sys.argv[1]
level = json.load(open(folder + "/Level1.json"))
# The first copy keeps its switch; later copies run straight on through it.
plain = [p if "switch" not in p else {"straight": 237.3185} for p in level["track"]]
level["track"] = level["track"] + plain * 3 + [{"straight": 600}]
level["title"] = "Long line"
json.dump(level, open(folder + "/LevelLong.json", "w"), indent=1)
EOF2
export RAILHEAD_ASSETS="$work/assets"
cores=$(nproc)

# run DISPLAY_KIND CORES ARGS...: the game's own benchmark, its figures on stdout
run() {
  local kind=$1 n=$2
  shift 2
  local pin=()
  [ "$n" != "$cores" ] && pin=(env LP_NUM_THREADS="$n" taskset -c "0-$((n - 1))")
  if [ "$kind" = window ]; then
    "${pin[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$build/railhead" --prefs "$work/prefs.db" "$@"
  else
    SDL_VIDEODRIVER=offscreen "${pin[@]}" "$build/railhead" --prefs "$work/prefs.db" "$@"
  fi
}

field() {  # field NAME FILE: the text after the label
  sed -n "s/^$1 *//p" "$2"
}

# pinned ARGS...: the game in a window on the cores RAILHEAD_BENCH_CORES names
# (all of them by default), with as many rasterising threads as cores
pinned() {
  local pin=()
  [ -n "${RAILHEAD_BENCH_CORES:-}" ] &&
    pin=(env LP_NUM_THREADS="$(taskset -c "$RAILHEAD_BENCH_CORES" nproc)" taskset -c "$RAILHEAD_BENCH_CORES")
  "${pin[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$build/railhead" --prefs "$work/prefs.db" "$@"
}
where="${RAILHEAD_BENCH_CORES:+cores $RAILHEAD_BENCH_CORES}"
where=${where:-all $cores cores}

if [ "$mode" = levels ]; then
  seconds=${RAILHEAD_BENCH_SECONDS:-30}
  levels=${RAILHEAD_BENCH_LEVELS:-"$(cd assets/levels && ls *.json | sed 's/\.json$//' | sort -V)"}
  : >"$work/levels.txt"
  # A first launch makes the game's sounds and the driver's shader code and keeps
  # them on disk (`startup` measures that); untimed here, so the first level in
  # the list is not charged for it.
  pinned --bench --scene Level1 --seconds 2 --dt 0.016666 >/dev/null 2>"$work/err.txt" ||
    { cat "$work/err.txt" >&2; exit 1; }
  rm -f "$work/prefs.db"
  for level in $levels; do
    out="$work/$level.txt"
    pinned --bench --scene "$level" --seconds "$seconds" --dt 0.016666 >"$out" 2>"$work/err.txt" ||
      { cat "$work/err.txt" "$out" >&2; exit 1; }
    fps=$(field frames "$out" | sed 's/.*, \([0-9.]*\) per second/\1/')
    p99=$(field "frame time" "$out" | sed 's/.*p99 \([0-9.]*\) ms.*/\1/')
    echo "$level $fps $p99 $(field "peak memory" "$out" | sed 's/ MB//')" >>"$work/levels.txt"
  done
  echo "Every level in a window, 1280 x 800 on llvmpipe, $where, driven flat out for $seconds s" \
    "(load $(cut -d' ' -f1 /proc/loadavg) at the end); the slowest three:"
  echo
  echo "| level | fps | p99 frame time | peak memory |"
  echo "|---|---|---|---|"
  sort -k2,2g "$work/levels.txt" | head -3 | while read -r level fps p99 mem; do
    echo "| $level | $fps | $p99 ms | $mem MB |"
  done
  echo
  sort -k4,4gr "$work/levels.txt" | head -1 | while read -r level fps p99 mem; do
    echo "Highest peak memory: $level, $mem MB; $(awk '$4 >= 200' "$work/levels.txt" | wc -l) levels at 200 MB or more;" \
      "slowest of all $(sort -k2,2g "$work/levels.txt" | head -1 | cut -d' ' -f2) fps."
  done
  echo
  echo "<details><summary>Every level of the sweep</summary>"
  echo
  echo "| level | fps | p99 frame time | peak memory |"
  echo "|---|---|---|---|"
  while read -r level fps p99 mem; do
    echo "| $level | $fps | $p99 ms | $mem MB |"
  done <"$work/levels.txt"
  echo
  echo "</details>"
  echo
  SDL_VIDEODRIVER=offscreen ${RAILHEAD_BENCH_CORES:+taskset -c "$RAILHEAD_BENCH_CORES"} "$build/railhead" \
    --prefs "$work/prefs.db" --bench --headless --scene Level30 --seconds 120 >"$work/headless.txt" 2>"$work/err.txt" ||
    { cat "$work/err.txt" >&2; exit 1; }
  echo "Level 30 headless, 120 s flat out: built in $(field "scene build" "$work/headless.txt")," \
    "$(field simulated "$work/headless.txt" | sed 's/.*: //')."
  exit 0
fi

if [ "$mode" = startup ]; then
  # Launch to Level 1's first frame, with nothing kept on disk and then with
  # the sounds and the driver's shaders kept from the run before.
  for run in cold warm warm warm warm warm; do
    pinned --bench --scene Level1 --seconds 1 --dt 0.016666 >"$work/first.txt" 2>"$work/err.txt" ||
      { cat "$work/err.txt" >&2; exit 1; }
    echo "$run $(field "first frame" "$work/first.txt" | cut -d' ' -f1)" >>"$work/level-runs.txt"
  done
  cold=$(awk '$1 == "cold" {print $2}' "$work/level-runs.txt")
  warm=$(awk '$1 == "warm" {print $2}' "$work/level-runs.txt" | sort -g | sed -n '1p;$p' | paste -sd-)
  echo "Launch to Level 1's first frame in a window, $where: $cold ms with nothing kept on disk, $warm ms (five" \
    "launches) with the sounds and shaders kept."
  rm -rf "$work/cache" "$work/prefs.db"
  for run in 1 2 3 4 5 6; do
    pinned --bench --scene TitlePage --dt 0.016666 >"$work/front.txt" 2>"$work/err.txt" ||
      { cat "$work/err.txt" "$work/front.txt" >&2; exit 1; }
    echo "$(field "title drawn" "$work/front.txt" | cut -d' ' -f1) $(field "bar frozen" "$work/front.txt" | cut -d' ' -f1)" \
      >>"$work/front-runs.txt"
  done
  # The first launch has nothing kept on disk yet: the sounds and the driver's shaders are made then.
  first=$(head -1 "$work/front-runs.txt")
  title=$(tail -n +2 "$work/front-runs.txt" | cut -d' ' -f1 | sort -g | sed -n '1p;$p' | paste -sd-)
  frozen=$(tail -n +2 "$work/front-runs.txt" | cut -d' ' -f2 | sort -g | sed -n '1p;$p' | paste -sd-)
  order=$(cut -d' ' -f2 "$work/front-runs.txt" | paste -sd' ')
  echo "Five more launches in a window, $where (load $(cut -d' ' -f1 /proc/loadavg)): the title page drawn $title ms" \
    "after launch, and the loading page's longest frame once its bar moves, to Level 1's first frame, $frozen ms; the" \
    "first launch, with no sound or shader kept on disk yet: ${first% *} ms and ${first#* } ms. The longest frames in" \
    "launch order: $order ms (the driver keeps on disk only part of the code it makes in a busy run, so a launch or" \
    "two after the first still make some of it)."
  exit 0
fi

# Launch to the first frame of Level 1 in a window, before any sound is kept
# on disk and once they all are.
first_frame() {
  run window "$1" --bench --scene Level1 --seconds 1 --dt 0.016666 >"$work/first.txt" 2>"$work/err.txt" ||
    { cat "$work/err.txt" >&2; exit 1; }
  field "first frame" "$work/first.txt"
}
cold2=$(first_frame 2)
warm2=$(first_frame 2)
rm -rf "$work/cache"
coldN=$(first_frame "$cores")
warmN=$(first_frame "$cores")
echo "Launch to the first frame of Level 1 in a window: $cores cores: $coldN with no sound kept on disk, $warmN with" \
  "every sound kept; 2 cores: $cold2 and $warm2."
echo
echo "| level | display | cores | fps | p50 / p99 / worst frame | peak memory | scene build | build and its first frame | first frame after launch | slowest frame streaming land |" \
  "3D fragments per pixel, triangles drawn |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for level in $levels; do
  for kind in window offscreen; do
    for n in "$cores" 2; do
      out="$work/$level-$kind-$n.txt"
      run "$kind" "$n" --bench --scene "$level" --seconds "$seconds" --dt 0.016666 >"$out" 2>"$work/err.txt" ||
        { cat "$work/err.txt" "$out" >&2; exit 1; }
      fps=$(field frames "$out" | sed 's/.*, \([0-9.]*\) per second/\1/')
      times=$(field "frame time" "$out" | sed 's/p50 \([0-9.]*\) ms, p99 \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/\1 \/ \2 \/ \3 ms/')
      shaded=$(field shaded "$out" | sed 's/.*, \([0-9.]*\) per pixel.*/\1/')
      drawn=$(field drawn "$out" | sed 's/ triangles.*//')
      streaming=$(field streaming "$out" | sed 's/.*slowest of them \([0-9.]*\) ms, \([0-9.]*x\) the median/\1 ms, \2/')
      echo "| $level | $kind | $n | $fps | $times | $(field "peak memory" "$out") | $(field "scene build" "$out") |" \
        "$(field "to first frame" "$out" | cut -d' ' -f1-2) | $(field "first frame" "$out") | ${streaming:-none} |" \
        "${shaded:-?}, $drawn |"
    done
  done
done
