# The real peers of scripts/interop.d, for scripts that run inside the private network namespace
# (scripts/interop, scripts/examples). Each peer file defines start_peer, which exports the
# variables its users read, INTEROP_FILTER (the interop tests that need it) and, when not both,
# INTEROP_BUILDS (the builds whose tests it can serve). Peers run in a
# throw-away folder, WORK, and are stopped when the script exits.

# Wine opens sockets in its server, and a server started outside the namespace would open them
# on the machine's own loopback: each run starts its own.
eval "$FRESH_WINE_SERVER"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Waits until something listens on the TCP port; fails the run when nothing does.
# A second argument names a process whose network namespace the peer listens in.
wait_for_port() {
  local port=$1 ns=${2:-} i
  for i in $(seq 1 100); do
    if ${ns:+nsenter -t "$ns" -n} ss -ltn "sport = :$port" | grep -q LISTEN; then return 0; fi
    sleep 0.1
  done
  echo "peer on port $port did not start" >&2
  return 1
}

# The same for a UDP port.
wait_for_udp_port() {
  local port=$1 i
  for i in $(seq 1 100); do
    if ss -lun "sport = :$port" | grep -q "$port"; then return 0; fi
    sleep 0.1
  done
  echo "peer on UDP port $port did not start" >&2
  return 1
}

# Prints a TCP port that nothing listens on, for a peer that may take any.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Runs the interop tests that match $1 in both builds, for a step whose results a judge reads
# before the peer's own tests run.
run_interop_step() {
  wine "$ROOT/build/windows/interop_tests.exe" --gtest_filter="$1"
  "$ROOT/build/sanitize/interop_tests" --gtest_filter="$1"
}

# The CalDAV round trip against the server at ZENTRIK_INTEROP_CALDAV_URL: each build stores a
# foreign object, edits one field and puts it back; Python's icalendar judges what the server
# then holds, into $1/roundtrip-verdict-BUILD.txt, which CalDavInterop reads.
caldav_round_trip() {
  local dir=$1 build
  run_interop_step 'CalDavRoundTrip.*'
  for build in windows sanitize; do
    /usr/bin/python3 "$ROOT/tests/interop/caldav_roundtrip.py" "$dir" "$build" \
      >"$dir/roundtrip-verdict-$build.txt" 2>&1 || true
  done
}

# Reads the peer file of scripts/interop.d named $1 (a path or a name) and starts its peer.
start_peer_named() {
  local file=$1
  [ -f "$file" ] || file="$ROOT/scripts/interop.d/$1.sh"
  INTEROP_FILTER='*'
  INTEROP_BUILDS='windows sanitize'
  # shellcheck source=/dev/null
  source "$file"
  start_peer || { echo "peer of $(basename "$file" .sh) failed to start" >&2; return 1; }
}

# The folder that unpack_packages (common.sh) unpacked package $1 into.
unpacked_package() {
  local dir="$ROOT/build/peer-packages/$1"
  [ -f "$dir/.unpacked" ] || { echo "package $1 was not unpacked" >&2; return 1; }
  echo "$dir"
}
