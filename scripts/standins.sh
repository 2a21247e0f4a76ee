# Sourced by the scripts that start the local stand-ins of the outside
# services: start_standin NAME PROGRAM [FLAGS...] starts one on a free
# loopback port in $standin_dir, waits until it listens and sets
# standin_url_NAME to its address; stop_standins ends every one started.
standin_dir="$(mktemp -d "${TMPDIR:-/tmp}/farm-standins.XXXXXX")"
standin_pids=()

stop_standins() {
  for pid in "${standin_pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  for pid in "${standin_pids[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$standin_dir"
}

start_standin() {
  local name="$1" program="$2"
  shift 2
  "$program" --port 0 --port-file "$standin_dir/$name.port" "$@" 2>"$standin_dir/$name.log" &
  local pid=$!
  standin_pids+=("$pid")
  for _ in $(seq 1 200); do
    [ -s "$standin_dir/$name.port" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "standins: $name stopped at start:" >&2
      cat "$standin_dir/$name.log" >&2
      return 1
    fi
    sleep 0.05
  done
  if [ ! -s "$standin_dir/$name.port" ]; then
    echo "standins: $name did not start listening" >&2
    return 1
  fi
  printf -v "standin_url_$name" 'http://127.0.0.1:%s' "$(cat "$standin_dir/$name.port")"
}
