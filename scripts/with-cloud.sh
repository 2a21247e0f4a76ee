#!/usr/bin/env bash
# Runs a command beside the cloud stand-in farm-cloud on a free loopback port,
# with the game's cloud settings pointing at it (FARM_SETTING_...), and stops
# the stand-in when the command ends. The stand-in gets the packaged gift delay
# (the packaged Parse-kind keys are its own defaults).
#
#   scripts/with-cloud.sh FARM_CLOUD [STAND-IN FLAGS...] -- COMMAND [ARGS...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 3 ]; then
  echo "usage: $0 FARM_CLOUD [STAND-IN FLAGS...] -- COMMAND [ARGS...]" >&2
  exit 2
fi
cloud="$1"
shift
flags=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  flags+=("$1")
  shift
done
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then
  echo "with-cloud: no command after --" >&2
  exit 2
fi

# A member of a packaged table, a number or a text.
packaged() { sed -n "s/.*\"$1\": *\"\{0,1\}\([^\",]*\)\"\{0,1\}.*/\1/p" "$2" | head -n 1; }
delay="$(packaged giftDelay "$root/resources/Pantrel/SocialConfig.json")"

dir="$(mktemp -d "${TMPDIR:-/tmp}/farm-cloud.XXXXXX")"
"$cloud" --port 0 --port-file "$dir/port" --gift-delay "${delay:-86400}" "${flags[@]}" 2>"$dir/log" &
pid=$!
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

for _ in $(seq 1 200); do
  [ -s "$dir/port" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "with-cloud: farm-cloud stopped at start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$dir/port" ]; then
  echo "with-cloud: farm-cloud did not start listening" >&2
  exit 1
fi
base="http://127.0.0.1:$(cat "$dir/port")"
export FARM_SETTING_CLOUDFUNCTIONSURL="$base/functions"
export FARM_SETTING_SERVICES_FIREBASE_DATABASEURL="$base/db"
export FARM_SETTING_SERVICES_FIREBASE_AUTHURL="$base/auth"
export FARM_SETTING_SERVICES_LEADERBOARD_WEBURL="$base/leaderboard"
export FARM_SETTING_SERVICES_PARSE_SERVER="$base/parse"
case " ${flags[*]:-} " in
  *" --admin "*) export FARM_SETTING_SERVICES_CLOUD_ADMINURL="$base/_admin" ;;
esac

# Not exec: the stand-in stops once the command has ended.
set +e
"$@"
rc=$?
exit $rc
