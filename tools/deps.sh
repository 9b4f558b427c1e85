#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
# Sourced by run.sh and test.sh; never downloads anything but Debian packages.
set -euo pipefail

RAILHEAD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri libegl1 libgl-dev
  libbullet-dev libopenal-dev libsqlite3-dev libpng-dev
  libtweeny-dev nlohmann-json3-dev libglm-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
)

railhead_install_deps() {
  local missing=()
  for p in "${RAILHEAD_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "railhead: installing missing Debian packages: ${missing[*]}"
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive $line
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive $line
  else
    echo "railhead: cannot install packages (not root, no sudo). Run this, then try again:" >&2
    echo "  sudo apt-get update && sudo $line" >&2
    exit 1
  fi
}
