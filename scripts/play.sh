#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" -j"$(nproc)" --target farm
exec "$BUILD_DIR/farm" "$@"
