# tftpd-hpa as a TFTP server over a throw-away folder that accepts new files.
INTEROP_FILTER='TftpServer*'
start_peer() {
  # The server resolves its bind address with AI_ADDRCONFIG, which counts no loopback address.
  ip addr add 192.0.2.1/32 dev lo 2>/dev/null || true
  mkdir -p "$WORK/tftp"
  chmod 777 "$WORK/tftp"
  /usr/sbin/in.tftpd --listen --foreground --address 127.0.0.1:6969 --create --secure \
    --user "$(id -un)" "$WORK/tftp" &
  PIDS+=($!)
  wait_for_udp_port 6969 || return 1
  export ZENTRIK_INTEROP_TFTP_PORT=6969 ZENTRIK_INTEROP_TFTP_DIR="$WORK/tftp"
}
