#!/usr/bin/env bash
# Builds the game and starts it beside the stand-ins farm-social (the social
# network, its accounts in services/social/accounts.json) and farm-cloud (its
# data kept in the game's data folder, cloud.sqlite), each on a free loopback
# port, and the ad, store and remote-configuration stand-ins
# (scripts/with-services.sh; the store's purchases in store.json, the remote
# values in store-values.json); they stop when the game ends. --offline plays without it: every online call then
# fails at once and play goes on. Other arguments go to the game (e.g. --headless).
# The park's services (the MQTT broker and the room keeper) run beside it too
# (scripts/park-services.sh, in $BUILD_DIR/park-services).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
BUILD_DIR="${BUILD_DIR:-build}"
offline=0
args=()
for a in "$@"; do
  if [ "$a" = "--offline" ]; then offline=1; else args+=("$a"); fi
done
if [ "$offline" = 1 ]; then
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target farm
  exec "$BUILD_DIR/farm" "${args[@]}"
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target farm farm-cloud farm-social park-keeper farm-ads farm-store farm-remote-config
PARK_DIR="$BUILD_DIR/park-services"
if BUILD_DIR="$BUILD_DIR" scripts/park-services.sh start "$PARK_DIR" >/dev/null; then
    trap 'scripts/park-services.sh stop "$PARK_DIR"' EXIT
    set -a
    . "$PARK_DIR/park.env"
    set +a
else
    echo "play: the park's services did not start; the park will not connect" >&2
fi
data="${XDG_DATA_HOME:-$HOME/.local/share}/farm"
mkdir -p "$data"
# The social network first: the cloud checks its sign-in tokens with it. The
# ad network, the store and the remote configuration stand beside the cloud.
[ -f "$data/store-values.json" ] || echo '{}' >"$data/store-values.json"
# The cloud keeps its data in a database; farm-cloud reads the older
# cloud.json into it once (and keeps that file beside as cloud.sqlite.before-sqlite).
[ -f "$data/cloud.json" ] && [ ! -e "$data/cloud.sqlite" ] && mv "$data/cloud.json" "$data/cloud.sqlite"
scripts/with-social.sh "$BUILD_DIR/services/social/farm-social" -- \
  scripts/with-cloud.sh "$BUILD_DIR/services/cloud/farm-cloud" --data "$data/cloud.sqlite" --idp @SOCIAL@ -- \
  scripts/with-services.sh "$BUILD_DIR" --values "$data/store-values.json" --store-data "$data/store.json" -- \
  "$BUILD_DIR/farm" "${args[@]}"
