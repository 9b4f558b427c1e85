#!/usr/bin/env bash
# Writes docs/levels.md: for every level its title, length, stops and
# countdown (from `railhead --check-levels`), what the autopilot scored on it
# (stars, XP, coins, time left) and a small picture of its opening view
# (docs/levels/LevelN.png). Builds the game first (as tools/run.sh does); the
# autopilot runs headless, several levels at once.
#   tools/levels.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
railhead_install_deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAILHEAD_TESTS=OFF -DRAILHEAD_BENCH=OFF >/dev/null
cmake --build build --target railhead
jobs=${1:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

./build/railhead --check-levels >"$work/check.txt" || { cat "$work/check.txt"; exit 1; }
levels=$(awk '$1 ~ /^Level[0-9]+$/ {print $1}' "$work/check.txt")
mkdir -p docs/levels

drive() {  # one level: the autopilot's result line, and the picture
  local level=$1 work=$2
  ./build/railhead --headless --scene "$level" --autopilot --dt 0.05 --seconds 3600 --prefs "$work/$level.db" 2>&1 |
    grep -o 'Autopilot: .*' >"$work/$level.result" || echo "Autopilot: $level did not finish" >"$work/$level.result"
  SDL_VIDEODRIVER=offscreen ./build/railhead --scene "$level" --size 480x300 --seconds 2.5 --prefs "$work/$level.shot.db" \
    --screenshot "docs/levels/$level.png" >/dev/null 2>&1 || true
}
export -f drive
printf '%s\n' $levels | xargs -P "$jobs" -I{} bash -c 'drive {} '"$work"

{
  echo "# Levels"
  echo
  echo "Written by \`tools/levels.sh\` from \`railhead --check-levels\` and an \`--autopilot\` run of each level; do not edit by hand."
  echo
  echo "| Level | Title | Length | Stops | Countdown | Autopilot: stars | XP | coins | time left | Opening view |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  for level in $levels; do
    # The check's row: name, title (words), then eight figures.
    row=$(awk -v l="$level" '$1 == l' "$work/check.txt")
    read -r -a f <<<"$row"
    n=${#f[@]}
    title="${f[*]:1:$((n - 9))}"
    length=${f[$((n - 8))]}
    stops=${f[$((n - 7))]}
    countdown=${f[$((n - 6))]}
    result=$(cat "$work/$level.result")
    stars=$(sed -n 's/.*: \([0-9]*\) stars.*/\1/p' <<<"$result")
    xp=$(sed -n 's/.*stars, \([0-9]*\) XP.*/\1/p' <<<"$result")
    coins=$(sed -n 's/.*XP, \([0-9]*\) coins.*/\1/p' <<<"$result")
    left=$(sed -n 's/.*coins, \([0-9.]* s left\) of [0-9]* s (\([0-9]*%\)).*/\1 (\2)/p' <<<"$result")
    grep -q ' complete: ' <<<"$result" || stars="not finished"
    echo "| ${level#Level} | $title | $((length)) m | $stops | $countdown s | $stars | $xp | $coins | $left | ![$level](levels/$level.png) |"
  done
} >docs/levels.md
echo "docs/levels.md: $(wc -w <<<"$levels") levels"
