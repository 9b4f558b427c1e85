#!/bin/bash
# Renders the README's screenshots with Mesa's software GL into docs/screenshots
# (or the folder given): Level 1's fly-through with its passengers walking to
# the doors, a card of its tutorial, the chase view while driving, the cab view, the pause pop-up, the debug
# overlay with the brake held down, the
# countdown's last seconds and the level-failed pop-up (on a copy of the assets
# whose Level 1 gives 20 s), the level-complete pop-up at the end of the
# end-to-end test's drive (in the test's own steps of 1/60 s: the scripted
# drive is timed for them, and in coarser steps it stops short of the stop),
# Level 2's opening view, driving through winter (Level 12), at night with
# the lamps on (Level 13) and at its first platform with the platform lamps lit,
# in town (Level 17), and along the line with the autopilot from a start moved
# up the line: a limit board and the snow of Level 1, its switch's route
# indicator, Level 2's signal red as the other train comes and cleared once
# it has passed, and Level 1's semaphore at danger and cleared by itself;
# Level 2 from its own start: the road crossing from the lineside camera with
# the barriers down and the cars waiting, then the other train coming into the
# loop while the player's train waits at the signal;
# and a joint of the endless track seen from beside the line.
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

# Starts moved up the line, nearer what the track shots look at.
cp -r assets "$work/hills"
sed -i 's/"train": 115/"train": 1250/' "$work/hills/levels/Level1.json"
sed -i 's/"train": 115/"train": 1000/' "$work/hills/levels/Level2.json"
cp -r assets "$work/loop"
sed -i 's/"train": 115/"train": 2560/' "$work/loop/levels/Level1.json"

shot() {  # name scene seconds [script lines...]; $assets, $dt and $flags, when set, the assets folder, the step and more options
  local name=$1 scene=$2 seconds=$3
  shift 3
  printf '%s\n' "$@" >"$work/$name.txt"
  rm -f "$work/prefs.db"
  RAILHEAD_ASSETS=${assets:-} "$build/railhead" --scene "$scene" --dt "${dt:-0.02}" --seconds "$seconds" --prefs "$work/prefs.db" ${flags:-} \
    --script "$work/$name.txt" --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; exit 1; }
  echo "$out/$name.png"
}

shot level1-flythrough Level1 0.9 "0 log fly-through"
# Level 1's first play teaches the controls: a card of the tutorial, then the
# level as a player who has been through it drives it.
shot level1-tutorial Level1 9.3 "2 click CameraButton" "3 click CameraButton" "4 click InsOkButton" \
  "5 click InsOkButton" "6 click InsOkButton" "7 click InsOkButton" "8 slider Accelerometer 0.8"
done="0 prefs TutorialComplete int 1"
shot level1-driving Level1 24 "$done" "2 slider Accelerometer 1"
shot level1-cab Level1 24 "$done" "2 slider Accelerometer 1" "20 click CameraButton"
shot level1-pause Level1 20 "$done" "2 slider Accelerometer 1" "16 click PauseButton"
shot level1-photo Level1 17 "$done" "2 slider Accelerometer 1" "14 click PauseButton" "16 click Photo"
flags=--gizmos shot level1-gizmos Level1 3 "$done" "2.9 press Brake"
assets=$work/short shot level1-countdown Level1 16.5 "$done" "2 slider Accelerometer 0.5"
assets=$work/short shot level1-failed Level1 23 "$done" "2 slider Accelerometer 0.5"
dt=0.0166666667 shot level1-complete Level1 271 "$(grep -v '^#' tests/e2e/scripts/level1-complete.txt | grep -v quit)"
shot level2-flythrough Level2 0.8 "0 log fly-through"
shot level12-winter Level12 26 "2 slider Accelerometer 0.6"
shot level13-night Level13 26 "2 slider Accelerometer 0.6" "3 click Light"
shot level13-platform Level13 2 "0 log the platform lamps"
shot level17-city Level17 26 "2 slider Accelerometer 0.6"
# Along the line, the autopilot driving.
along() { assets=$work/$1 dt=0.05 flags=--autopilot shot "$2" "$3" "$4" "0 prefs TutorialComplete int 1"; }
along hills level1-limit-board Level1 13.6
along hills level1-snow Level1 32
along loop level1-switch Level1 21
along hills level2-signal-red Level2 54
along hills level2-signal-cleared Level2 54.8
along loop level1-semaphore-danger Level1 31
along loop level1-semaphore-clear Level1 35
dt=0.05 flags=--autopilot shot level2-crossing Level2 211 "0 prefs TutorialComplete int 1"
dt=0.05 flags=--autopilot shot level2-other-train Level2 231 "0 prefs TutorialComplete int 1"
# The endless track from the lineside camera near the start pattern's end: the
# train coming up to where the next pattern's track and land take over.
dt=0.05 flags=--autopilot shot endless-joint FreeMode-Unlimited 73 "0 prefs TutorialComplete int 1"

# The way in: the title, the menus, the trains, the levels and the loading page.
shot title TitlePage 1 "0 log title"
shot menu GameUI 5 "0 log menu"
shot menu-settings GameUI 6 "4 click BTN_SETTING"
shot menu-mode GameUI 6 "4 click BTN_PLAY"
shot menu-multiplayer GameUI 7 "4 click BTN_PLAY" "5 click BTN_MULTIPLAYER"
shot menu-rate GameUI 6 "4 click BTN_RATEUS"
shot trains TrainSelectionPage 4 "0 log trains"
shot trains-locked TrainSelectionPage 5 "2 click BTN_RIGHT_ARROW"
shot trains-rate TitlePage 4 "0 prefs RateUs int 5" "0.1 load TrainSelectionPage"
shot levels LevelSelectionPage 3 "0 log levels"
shot levels-gate TitlePage 3 "0 prefs UnloackedLevelsCount int 5" "0 prefs NextLevelToUnlock int 6" \
  "0 prefs StarsGainedInEachLevel1 int 3" "0.1 load LevelSelectionPage"
shot loading TitlePage 2.2 "0 set sSceneToBeLoaded Level1" "0.1 load LoadingPage"
shot multiplayer Multiplayer_Scenes 1 "0 log multiplayer"
shot race-split Multiplayer_Scenes 20 "0.5 click RaceTwoPlayers" "4 key down W" "4.5 key down Up" "5.4 key up Up" "6 key up W"
shot video GameUI 6 "3 click BTN_LEADERBOARD"

# The level's controls on a wide phone and on a tablet.
size() {  # name size scene seconds [script lines...]
  local name=$1 wh=$2 scene=$3 seconds=$4
  shift 4
  printf '%s\n' "$@" >"$work/$name.txt"
  "$build/railhead" --scene "$scene" --size "$wh" --dt 0.02 --seconds "$seconds" --prefs "$work/prefs.db" \
    --script "$work/$name.txt" --screenshot "$out/$name.png" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; exit 1; }
  echo "$out/$name.png"
}
size hud-2400x1080 2400x1080 Level1 24 "$done" "2 slider Accelerometer 1"
size hud-1024x768 1024x768 Level1 24 "$done" "2 slider Accelerometer 1"
size menu-2400x1080 2400x1080 GameUI 5 "0 log menu"
size trains-1024x768 1024x768 TrainSelectionPage 4 "0 log trains"
