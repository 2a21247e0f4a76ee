#!/usr/bin/env bash
# Runs a command beside the ad, store and remote-configuration stand-ins
# (farm-ads with its test side, farm-store, farm-remote-config), each on a free
# loopback port, with the game's settings pointing at them (FARM_SETTING_...),
# and stops them when the command ends.
#
#   scripts/with-services.sh BUILD_DIR [--values FILE] [--store-data FILE] [--ads-flags "FLAGS"] -- COMMAND [ARGS...]
#
# --values: the remote configuration's values (default: none set);
# --store-data: where the store keeps its purchases (default: memory only).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD_DIR [--values FILE] [--store-data FILE] [--ads-flags FLAGS] -- COMMAND [ARGS...]" >&2
  exit 2
fi
build="$1"
shift
values="" storedata="" adsflags=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --values) values="$2"; shift 2 ;;
    --store-data) storedata="$2"; shift 2 ;;
    --ads-flags) adsflags="$2"; shift 2 ;;
    *) echo "with-services: unknown flag $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then
  echo "with-services: no command after --" >&2
  exit 2
fi

. "$root/scripts/standins.sh"
trap stop_standins EXIT
trap 'exit 130' INT TERM HUP

if [ -z "$values" ]; then
  values="$standin_dir/values.json"
  echo '{}' >"$values"
fi
storeflags=()
[ -n "$storedata" ] && storeflags=(--data "$storedata")
# shellcheck disable=SC2086
start_standin ads "$build/services/ads/farm-ads" --admin $adsflags
start_standin store "$build/services/store/farm-store" "${storeflags[@]}"
start_standin remote "$build/services/remoteconfig/farm-remote-config" --values "$values"

export FARM_SETTING_SERVICES_ADNET_URL="$standin_url_ads"
export FARM_SETTING_SERVICES_STORE_URL="$standin_url_store"
export FARM_SETTING_SERVICES_REMOTECONFIG_URL="$standin_url_remote/v1/config"

# Not exec: the stand-ins stop once the command has ended.
set +e
"$@"
exit $?
