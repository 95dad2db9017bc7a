# dante-server as a SOCKS4 proxy, from a configuration of its own (the package's service is
# never started).
INTEROP_FILTER='ProxyInterop.Socks4*'
start_peer() {
  cat >"$WORK/danted.conf" <<CONF
logoutput: $WORK/danted.log
internal: 127.0.0.1 port = 7103
external: 127.0.0.1
clientmethod: none
socksmethod: none
user.privileged: root
user.unprivileged: nobody
client pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
  command: connect
  protocol: tcp
}
CONF
  danted -f "$WORK/danted.conf" -p "$WORK/danted.pid" >"$WORK/danted.out" 2>&1 &
  PIDS+=($!)
  wait_for_port 7103 || return 1
  export ZENTRIK_INTEROP_SOCKS4_PORT=7103
}
