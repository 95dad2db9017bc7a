# socat as a TCP and a UDP echo peer: every connection, and every datagram, gets back what
# it sends.
INTEROP_FILTER='TcpEcho*:UdpEcho*'
start_peer() {
  socat TCP-LISTEN:7101,bind=127.0.0.1,reuseaddr,fork PIPE &
  PIDS+=($!)
  wait_for_port 7101 || return 1
  export ZENTRIK_INTEROP_TCP_ECHO_PORT=7101
  # Each client gets a child of its own, which ends after five idle seconds.
  socat -T 5 UDP4-LISTEN:7191,bind=127.0.0.1,reuseaddr,fork PIPE &
  PIDS+=($!)
  wait_for_udp_port 7191 || return 1
  export ZENTRIK_INTEROP_UDP_ECHO_PORT=7191
}
