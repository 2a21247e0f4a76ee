#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with, then
# configures the build. Quiet and quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config ccache
  nlohmann-json3-dev libpugixml-dev libsqlite3-dev libcurl4-openssl-dev
  libcpp-httplib-dev libssl-dev libzip-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  # Sounds the sound table names (effects, MIDI music and the instruments
  # that play it); without them the game generates every clip itself.
  sound-theme-freedesktop openttd-openmsx timgm6mb-soundfont
  fonts-dejavu-core fonts-thai-tlwg fonts-noto-color-emoji
  librecast-dev libbullet-dev
  mosquitto libmosquitto-dev
  libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Measuring: the window's frame times under a virtual display, and whole runs.
  xvfb hyperfine
  # The generators of tools/ and the content checks.
  python3
  # The sanitizer and fuzzing build: clang, its sanitizer runtimes and
  # libFuzzer (libclang-rt-14-dev), and llvm-symbolizer for readable reports.
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

BUILD_DIR="${BUILD_DIR:-build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
fi
