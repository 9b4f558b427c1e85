#!/usr/bin/env bash
# Checks the include rules between the layers, and names every include that
# breaks one (file:line and the rule):
#   - src/platform (the engine) includes only engine headers, "platform/...";
#   - src/content uses the engine, core and presentation, never the directors,
#     components and pages built on it;
#   - only main.cpp and the demos themselves include a demo.
# The build enforces the first rule as well: engine modules see only
# src/platform on their include path.
#   tools/check_layering.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
[ -d src/platform ] || { echo "check_layering: no src/platform under $root" >&2; exit 2; }

game='core|content|play|train|cameras|frontend|audio|ads|presentation|demo'
broken=0
report() {  # rule, then grep's file:line:text lines on stdin
  local rule=$1 line
  while IFS= read -r line; do
    echo "$line    <- $rule"
    broken=1
  done
}
sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }
scan() {  # pattern, folders...
  local pattern=$1
  shift
  local files
  files=$(sources "$@")
  [ -n "$files" ] || return 0
  # shellcheck disable=SC2086
  grep -nE "$pattern" $files || true
}

report "the engine includes only engine headers" < <(
  scan '^\s*#\s*include\s*"' src/platform | grep -vE '#\s*include\s*"platform/' || true
  scan "^\s*#\s*include\s*<($game)/" src/platform)
report "content does not use what is built on it" < <(
  scan '^\s*#\s*include\s*[<"](play|train|cameras|frontend|audio|ads|demo)/' src/content)
report "only main.cpp and the demos include a demo" < <(
  scan '^\s*#\s*include\s*[<"]demo/' $(find src -mindepth 1 -maxdepth 1 -type d ! -name demo))

if [ "$broken" -ne 0 ]; then
  echo "check_layering: includes that cross the layers (docs/architecture.md says where things go)" >&2
  exit 1
fi
echo "check_layering: every include keeps to its layer"
