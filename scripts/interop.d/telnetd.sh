# The Telnet server, started for each connection with the socket as its standard input and
# output, as a super-server would.
INTEROP_FILTER='TelnetInterop*'
start_peer() {
  socat TCP-LISTEN:7123,bind=127.0.0.1,reuseaddr,fork EXEC:/usr/sbin/telnetd,nofork &
  PIDS+=($!)
  wait_for_port 7123
  export ZENTRIK_INTEROP_TELNET_PORT=7123
}
