#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (e.g. --headless).
# The park's services (the MQTT broker and the room keeper) run beside it for as
# long as the game does (scripts/park-services.sh, in $BUILD_DIR/park-services).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" -j"$(nproc)" --target farm park-keeper
PARK_DIR="$BUILD_DIR/park-services"
if BUILD_DIR="$BUILD_DIR" scripts/park-services.sh start "$PARK_DIR" >/dev/null; then
    trap 'scripts/park-services.sh stop "$PARK_DIR"' EXIT
    set -a
    . "$PARK_DIR/park.env"
    set +a
else
    echo "play: the park's services did not start; the park will not connect" >&2
fi
"$BUILD_DIR/farm" "$@"
