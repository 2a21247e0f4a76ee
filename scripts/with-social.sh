#!/usr/bin/env bash
# Runs a command beside the social-network stand-in farm-social on a free
# loopback port, with the game's social settings pointing at it
# (FARM_SETTING_...), and stops the stand-in when the command ends. Every
# argument of the command holding @SOCIAL@ gets the stand-in's address there
# (farm-cloud --idp @SOCIAL@ checks its tokens with it).
#
#   scripts/with-social.sh FARM_SOCIAL [STAND-IN FLAGS...] -- COMMAND [ARGS...]
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 FARM_SOCIAL [STAND-IN FLAGS...] -- COMMAND [ARGS...]" >&2
  exit 2
fi
social="$1"
shift
flags=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  flags+=("$1")
  shift
done
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then
  echo "with-social: no command after --" >&2
  exit 2
fi

dir="$(mktemp -d "${TMPDIR:-/tmp}/farm-social.XXXXXX")"
"$social" --port 0 --port-file "$dir/port" "${flags[@]}" 2>"$dir/log" &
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
    echo "with-social: farm-social stopped at start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$dir/port" ]; then
  echo "with-social: farm-social did not start listening" >&2
  exit 1
fi
base="http://127.0.0.1:$(cat "$dir/port")"
export FARM_SETTING_SERVICES_FACEBOOK_GRAPHURL="$base"
export FARM_SETTING_SERVICES_PARTNER_URL="$base/partner"
export FARM_SETTING_SERVICES_NEWS_URL="$base/news"
export FARM_SETTING_SERVICES_PRIVATESOCIAL_PICTUREURL="$base/pictures/private.png"
case " ${flags[*]:-} " in
  *" --admin "*) export FARM_SETTING_SERVICES_SOCIAL_ADMINURL="$base/_admin" ;;
esac

args=()
for a in "$@"; do args+=("${a//@SOCIAL@/$base}"); done
# Not exec: the stand-in stops once the command has ended.
set +e
"${args[@]}"
rc=$?
exit $rc
