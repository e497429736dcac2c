#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and benchmarks need. Idempotent and quick
# when everything is already there.
set -euo pipefail
# build-essential's compiler brings the sanitizer runtimes of the sanitizer run (libasan8,
# libubsan1 and liblsan0 come with libgcc-12-dev).
packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-common
  fonts-comic-neue xdg-utils nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-format
  xvfb xauth x11-utils xdotool desktop-file-utils  # the window and install tests
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
