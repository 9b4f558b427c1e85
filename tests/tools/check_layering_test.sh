#!/usr/bin/env bash
# The layering check fails on each kind of include that crosses the layers,
# naming the file and line, and passes a tree that keeps to them.
#   tests/tools/check_layering_test.sh CHECK_SCRIPT
set -uo pipefail
check=${1:?the check script}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A small tree that keeps to the rules.
clean() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/platform/engine" "$work/tree/src/content" "$work/tree/src/play" "$work/tree/src/demo"
  printf '#pragma once\n#include <vector>\n#include "platform/engine/B.h"\n' >"$work/tree/src/platform/engine/A.h"
  printf '#pragma once\n' >"$work/tree/src/platform/engine/B.h"
  printf '#include "platform/engine/A.h"\n#include "core/Enumerations.h"\n' >"$work/tree/src/content/Level.cpp"
  printf '#include "content/Level.h"\n#include "demo/Demo.h"\n' >"$work/tree/src/demo/Demo.cpp"
  printf '#include "demo/Demo.h"\n' >"$work/tree/src/main.cpp"
}

expect() {  # name, wanted exit code, text the output must hold
  local name=$1 code=$2 text=$3 out rc
  out=$(bash "$check" "$work/tree" 2>&1)
  rc=$?
  if [ "$rc" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: exit $rc (wanted $code), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

clean
expect "a tree that keeps to its layers passes" 0 "every include keeps to its layer"

clean
printf '#include "platform/engine/A.h"\n#include "play/GamePlayManager.h"\n' >"$work/tree/src/platform/engine/Planted.cpp"
expect "the engine including a game header fails" 1 "src/platform/engine/Planted.cpp:2:"

clean
printf '#pragma once\n#include <content/sound/SoundRecipes.h>\n' >"$work/tree/src/platform/engine/Planted.h"
expect "an angle-bracket game include fails too" 1 "src/platform/engine/Planted.h:2:"

clean
printf '#include "../../play/GamePlayManager.h"\n' >"$work/tree/src/platform/engine/Relative.cpp"
expect "a relative way round fails" 1 "src/platform/engine/Relative.cpp:1:"

clean
printf '#include "play/GamePlayManager.h"\n' >"$work/tree/src/content/Planted.cpp"
expect "content including the director fails" 1 "src/content/Planted.cpp:1:"

clean
printf '#include "demo/RenderDemo.h"\n' >"$work/tree/src/play/Planted.cpp"
expect "the game including a demo fails" 1 "src/play/Planted.cpp:1:"

[ "$failures" -eq 0 ]
