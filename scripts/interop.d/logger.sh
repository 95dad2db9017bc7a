# logger as a BSD syslog sender: it sends a numbered message to 127.0.0.1:7514 every tenth of
# a second, for as long as the tests may take.
INTEROP_FILTER='SysLogFromLogger*'
start_peer() {
  (for i in $(seq 1 600); do
    logger --rfc3164 -n 127.0.0.1 -P 7514 -d -t zentrik -p local3.warning "interop message $i"
    sleep 0.1
  done) &
  PIDS+=($!)
  export ZENTRIK_INTEROP_SYSLOG_PORT=7514
}
