# atftpd as a TFTP server, from the unpacked package, over a throw-away folder.
INTEROP_FILTER='TftpServer*'
start_peer() {
  local pkg
  pkg=$(unpacked_package atftpd) || return 1
  mkdir -p "$WORK/tftp"
  chmod 777 "$WORK/tftp"
  "$pkg/usr/sbin/atftpd" --daemon --no-fork --bind-address 127.0.0.1 --port 6969 \
    --user "$(id -un).$(id -gn)" --logfile "$WORK/atftpd.log" "$WORK/tftp" &
  PIDS+=($!)
  wait_for_udp_port 6969 || return 1
  export ZENTRIK_INTEROP_TFTP_PORT=6969 ZENTRIK_INTEROP_TFTP_DIR="$WORK/tftp"
}
