#!/usr/bin/env bash
# Writes the README's screenshots, docs/farm.png, docs/house.png,
# docs/village.png and docs/shop.png, with the
# scenario that ctest also replays (tests/scenarios/readme_shots.txt). Run it
# after a change to how the farm or the house looks, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
scripts/bootstrap.sh
cmake --build "$BUILD_DIR" --target farm -j"$(nproc)" >/dev/null
data="$BUILD_DIR/readme-shots"
rm -rf "$data"
"$BUILD_DIR/farm" --headless --seed 1 --data-dir "$data" --script tests/scenarios/readme_shots.txt
mkdir -p docs
cp "$data/farm.png" "$data/house.png" "$data/village.png" "$data/shop.png" docs/
echo "docs/farm.png, docs/house.png, docs/village.png and docs/shop.png written"
