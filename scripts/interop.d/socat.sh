# socat as a TCP echo peer: every connection gets back what it sends.
INTEROP_FILTER='TcpEcho*'
start_peer() {
  socat TCP-LISTEN:7101,bind=127.0.0.1,reuseaddr,fork PIPE &
  PIDS+=($!)
  wait_for_port 7101
  export ZENTRIK_INTEROP_TCP_ECHO_PORT=7101
}
