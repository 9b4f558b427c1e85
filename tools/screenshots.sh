#!/bin/bash
# Renders the README's screenshots with Mesa's software GL into docs/screenshots
# (or the folder given): Level 1's fly-through, the chase view while driving,
# the cab view and the pause pop-up, and Level 2's opening view.
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshots}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

shot() {  # name scene seconds [script lines...]
  local name=$1 scene=$2 seconds=$3
  shift 3
  printf '%s\n' "$@" >"$work/$name.txt"
  "$build/railhead" --scene "$scene" --dt 0.02 --seconds "$seconds" --prefs "$work/prefs.db" \
    --script "$work/$name.txt" --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; exit 1; }
  echo "$out/$name.png"
}

shot level1-flythrough Level1 0.8 "0 log fly-through"
shot level1-driving Level1 24 "2 slider Accelerometer 1"
shot level1-cab Level1 24 "2 slider Accelerometer 1" "20 click CameraButton"
shot level1-pause Level1 20 "2 slider Accelerometer 1" "16 click PauseButton"
shot level2-flythrough Level2 0.8 "0 log fly-through"
