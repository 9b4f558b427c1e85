#!/bin/bash
# Renders the README's screenshots with Mesa's software GL into docs/screenshots
# (or the folder given): Level 1's fly-through with its passengers walking to
# the doors, the chase view while driving, the cab view, the pause pop-up, the
# countdown's last seconds and the level-failed pop-up (on a copy of the assets
# whose Level 1 gives 20 s), and Level 2's opening view.
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# Level 1 with 20 s on the clock.
cp -r assets "$work/short"
sed -i 's/"_LevelSec": [0-9]*/"_LevelSec": 20/' "$work/short/levels/Level1.json"

shot() {  # name scene seconds [script lines...]; $assets, when set, is the assets folder
  local name=$1 scene=$2 seconds=$3
  shift 3
  printf '%s\n' "$@" >"$work/$name.txt"
  rm -f "$work/prefs.db"
  RAILHEAD_ASSETS=${assets:-} "$build/railhead" --scene "$scene" --dt 0.02 --seconds "$seconds" --prefs "$work/prefs.db" \
    --script "$work/$name.txt" --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; exit 1; }
  echo "$out/$name.png"
}

shot level1-flythrough Level1 0.9 "0 log fly-through"
shot level1-driving Level1 24 "2 slider Accelerometer 1"
shot level1-cab Level1 24 "2 slider Accelerometer 1" "20 click CameraButton"
shot level1-pause Level1 20 "2 slider Accelerometer 1" "16 click PauseButton"
assets=$work/short shot level1-countdown Level1 16.5 "2 slider Accelerometer 0.5"
assets=$work/short shot level1-failed Level1 23 "2 slider Accelerometer 0.5"
shot level2-flythrough Level2 0.8 "0 log fly-through"
