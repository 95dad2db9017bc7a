# Python's asyncio mail server with a login; it writes what Python's email package finds in
# each message into a folder that the tests read.
INTEROP_FILTER='MailServer*'
start_peer() {
  mkdir -p "$WORK/mail"
  # The Debian package belongs to the system interpreter.
  /usr/bin/python3 "$ROOT/tests/interop/peers/smtp_peer.py" 7125 "$WORK/mail" &
  PIDS+=($!)
  wait_for_port 7125
  export ZENTRIK_INTEROP_SMTP_PORT=7125
  export ZENTRIK_INTEROP_SMTP_OUT="$WORK/mail"
}
