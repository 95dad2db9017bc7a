# Twisted's POP3 server with an APOP login and a greeting that has text after its timestamp.
INTEROP_FILTER='ApopServer*'
start_peer() {
  # The Debian package belongs to the system interpreter.
  /usr/bin/python3 "$ROOT/tests/interop/peers/pop3_apop_peer.py" 7111 >"$WORK/pop3_apop.log" 2>&1 &
  PIDS+=($!)
  wait_for_port 7111 || { cat "$WORK/pop3_apop.log" >&2; return 1; }
  export ZENTRIK_INTEROP_APOP_PORT=7111
}
