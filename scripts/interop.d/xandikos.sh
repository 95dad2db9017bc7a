# Xandikos as a second CalDAV server, serving a folder of its own (package xandikos; it
# registers no service), for the round trip of an object edited by the application.
INTEROP_FILTER='CalDavInterop.RoundTrip*'
start_peer() {
  local dir=$WORK/ical port
  port=$(free_port)
  mkdir -p "$WORK/xandikos" "$dir"
  xandikos -d "$WORK/xandikos" --defaults -l 127.0.0.1 -p "$port" \
    >"$WORK/xandikos.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || { cat "$WORK/xandikos.log" >&2; return 1; }
  export ZENTRIK_INTEROP_CALDAV_URL=http://127.0.0.1:$port/user/calendars/
  export ZENTRIK_INTEROP_ICAL_DIR=$dir
  caldav_round_trip "$dir"
}
