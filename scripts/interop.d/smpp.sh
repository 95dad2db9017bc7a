# A message centre built on the Debian Perl module's SMPP codec, which records what it takes.
INTEROP_FILTER='MessageCentre*'
start_peer() {
  : >"$WORK/smpp.txt"
  perl "$ROOT/tests/interop/peers/smpp_centre.pl" 7775 "$WORK/smpp.txt" 2>"$WORK/smpp.log" &
  PIDS+=($!)
  wait_for_port 7775 || { cat "$WORK/smpp.log" >&2; return 1; }
  export ZENTRIK_INTEROP_SMPP_PORT=7775 ZENTRIK_INTEROP_SMPP_LOG="$WORK/smpp.txt"
}
