#!/usr/bin/env bash
# The park's services: the MQTT broker (mosquitto) on a free loopback port and
# the room keeper (park-keeper) beside it.
#
#   scripts/park-services.sh start DIR   starts both, waits until both answer
#                                        (10 s at most) and writes DIR/broker.pid,
#                                        DIR/keeper.pid and DIR/park.env
#   scripts/park-services.sh stop DIR    ends exactly those two
#
# DIR/park.env holds a FARM_SETTING_<KEY>=value line for every setting the game
# needs to reach them; `set -a; . DIR/park.env; set +a` before starting the game.
# Registered players stay in DIR (the broker's security file) from one start to
# the next. The keeper comes from $PARK_KEEPER, else the build folder
# ($BUILD_DIR, default build/); mosquitto from PATH or where its Debian package
# puts it, its dynamic security plugin from $MOSQUITTO_DYNSEC or the same package.
# $PARK_KEEPER_ARGS adds options of the keeper's (e.g. --trust-source 127.0.0.1).
set -euo pipefail

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}
[ $# -eq 2 ] || usage
action=$1
mkdir -p "$2"
DIR=$(cd "$2" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)

resolve() {  # a path given relative to where the script was called from
    case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac
}

alive() {  # pid file, expected program name
    local pid
    [ -f "$1" ] || return 1
    pid=$(cat "$1" 2>/dev/null) || return 1
    [[ "$pid" =~ ^[0-9]+$ ]] || return 1
    [ -r "/proc/$pid/cmdline" ] || return 1
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "$2"
}

started() {  # pid file, expected program name: waits until the new process has become that program
    local pid i
    pid=$(cat "$1")
    for i in $(seq 150); do
        alive "$1" "$2" && return 0
        [ -d "/proc/$pid" ] || return 1
        sleep 0.02
    done
    return 1
}

stop_one() {  # pid file, expected program name
    local pid i
    if alive "$1" "$2"; then
        pid=$(cat "$1")
        kill -TERM "$pid" 2>/dev/null || true
        for i in $(seq 50); do
            alive "$1" "$2" || break
            sleep 0.1
        done
        if alive "$1" "$2"; then kill -KILL "$pid" 2>/dev/null || true; fi
    fi
    rm -f "$1"
}

stop_all() {
    stop_one "$DIR/keeper.pid" park-keeper
    stop_one "$DIR/broker.pid" mosquitto
}

port_free() {  # true when nothing listens on the loopback port
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() {
    local p i
    for i in $(seq 200); do
        p=$((20000 + RANDOM % 40000))
        if port_free "$p"; then
            echo "$p"
            return 0
        fi
    done
    return 1
}

keeper_ready() (  # the keeper's health answer on its port, in a subshell of its own
    local line
    exec 3<>"/dev/tcp/127.0.0.1/$1" || return 1
    printf 'GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    read -r -t 1 line <&3 || true
    exec 3<&- 3>&-
    [[ "$line" == *" 200 "* ]]
)

case "$action" in
stop)
    stop_all
    exit 0
    ;;
start) ;;
*) usage ;;
esac

if alive "$DIR/broker.pid" mosquitto && alive "$DIR/keeper.pid" park-keeper && [ -f "$DIR/park.env" ]; then
    cat "$DIR/park.env"
    exit 0
fi
stop_all

if [ -n "${PARK_KEEPER:-}" ]; then
    KEEPER=$(resolve "$PARK_KEEPER")
else
    build=${BUILD_DIR:-build}
    case "$build" in /*) ;; *) build="$ROOT/$build" ;; esac
    KEEPER="$build/park-keeper"
fi
[ -x "$KEEPER" ] || { echo "park-services: no keeper at $KEEPER (build the project first)" >&2; exit 1; }

MOSQUITTO=$(command -v mosquitto || true)
[ -n "$MOSQUITTO" ] || [ ! -x /usr/sbin/mosquitto ] || MOSQUITTO=/usr/sbin/mosquitto
[ -n "$MOSQUITTO" ] || { echo "park-services: mosquitto is not installed (scripts/bootstrap.sh)" >&2; exit 1; }
PLUGIN=${MOSQUITTO_DYNSEC:-}
if [ -z "$PLUGIN" ]; then
    for f in /usr/lib/*/mosquitto_dynamic_security.so /usr/lib/mosquitto_dynamic_security.so; do
        [ -f "$f" ] && { PLUGIN=$f; break; }
    done
fi
[ -f "$PLUGIN" ] || { echo "park-services: mosquitto's dynamic security plugin was not found" >&2; exit 1; }

"$KEEPER" --prepare "$DIR"

deadline=$((SECONDS + 10))
started=""
for attempt in 1 2 3; do
    BROKER_PORT=$(free_port) || break
    sed -e "s|@PORT@|$BROKER_PORT|g" -e "s|@DIR@|$DIR|g" -e "s|@PLUGIN@|$PLUGIN|g" -e "s|@USER@|$(id -un)|g" \
        "$ROOT/services/park/mosquitto.conf.in" >"$DIR/mosquitto.conf"
    nohup "$MOSQUITTO" -c "$DIR/mosquitto.conf" </dev/null >"$DIR/broker.log" 2>&1 &
    echo $! >"$DIR/broker.pid"
    started "$DIR/broker.pid" mosquitto || true
    while [ $SECONDS -lt $deadline ] && alive "$DIR/broker.pid" mosquitto && port_free "$BROKER_PORT"; do
        sleep 0.05
    done
    if alive "$DIR/broker.pid" mosquitto && ! port_free "$BROKER_PORT"; then
        started=yes
        break
    fi
    stop_one "$DIR/broker.pid" mosquitto  # the port was taken meanwhile: another one
done
if [ -z "$started" ]; then
    echo "park-services: the broker did not start; its log:" >&2
    cat "$DIR/broker.log" >&2 || true
    stop_all
    exit 1
fi

ready=""
for attempt in 1 2 3; do
    HTTP_PORT=$(free_port) || break
    # shellcheck disable=SC2086 # the options are words of their own
    nohup "$KEEPER" --dir "$DIR" --broker "127.0.0.1:$BROKER_PORT" --http-port "$HTTP_PORT" ${PARK_KEEPER_ARGS:-} \
        </dev/null >"$DIR/keeper.log" 2>&1 &
    echo $! >"$DIR/keeper.pid"
    started "$DIR/keeper.pid" park-keeper || true
    while [ $SECONDS -lt $deadline ] && alive "$DIR/keeper.pid" park-keeper; do
        if keeper_ready "$HTTP_PORT" 2>/dev/null; then
            ready=yes
            break
        fi
        sleep 0.05
    done
    [ -n "$ready" ] && break
    # The port was taken meanwhile (the keeper could not listen): another one.
    stop_one "$DIR/keeper.pid" park-keeper
    [ $SECONDS -lt $deadline ] || break
done
if [ -z "$ready" ]; then
    echo "park-services: the keeper did not answer; its log:" >&2
    cat "$DIR/keeper.log" >&2 || true
    stop_all
    exit 1
fi

cat >"$DIR/park.env" <<EOF
FARM_SETTING_PARKBROKER=127.0.0.1:$BROKER_PORT
FARM_SETTING_PARKSIGNUP=http://127.0.0.1:$HTTP_PORT/signup
EOF
cat "$DIR/park.env"
