# sn's news server, one process a connection behind socat, over a throw-away spool with one
# local group that takes posts.
INTEROP_FILTER='NewsServer*'
start_peer() {
  export SNROOT="$WORK/sn"
  mkdir -p "$SNROOT"
  snnewgroup local.test >/dev/null || return 1
  POSTING_OK='' socat TCP-LISTEN:7119,bind=127.0.0.1,reuseaddr,fork \
    EXEC:/usr/sbin/snntpd.bin 2>"$WORK/sn.log" &
  PIDS+=($!)
  wait_for_port 7119 || { cat "$WORK/sn.log" >&2; return 1; }
  export ZENTRIK_INTEROP_NNTP_PORT=7119
}
