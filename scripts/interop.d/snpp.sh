# A paging server built on the Debian Perl module's server class, which records every page.
INTEROP_FILTER='PagingServer*'
start_peer() {
  : >"$WORK/pages.txt"
  perl "$ROOT/tests/interop/peers/snpp_server.pl" 7444 "$WORK/pages.txt" 2>"$WORK/snpp.log" &
  PIDS+=($!)
  wait_for_port 7444 || { cat "$WORK/snpp.log" >&2; return 1; }
  export ZENTRIK_INTEROP_SNPP_PORT=7444 ZENTRIK_INTEROP_SNPP_PAGES="$WORK/pages.txt"
}
