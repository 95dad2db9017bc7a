# chronyd as an SNTP server that neither reads nor sets the machine's clock (-x), serving
# its own time as a local reference on a port of its own.
INTEROP_FILTER='ChronyServer*'
start_peer() {
  local d="$WORK/chrony"
  mkdir -p "$d"
  cat >"$d/chrony.conf" <<CONF
port 7123
bindaddress 127.0.0.1
allow 127.0.0.1
local stratum 8
cmdport 0
pidfile $d/chronyd.pid
driftfile $d/drift
CONF
  chronyd -x -d -u root -f "$d/chrony.conf" >"$d/chronyd.log" 2>&1 &
  PIDS+=($!)
  wait_for_udp_port 7123 || { cat "$d/chronyd.log" >&2; return 1; }
  export ZENTRIK_INTEROP_SNTP_PORT=7123
}
