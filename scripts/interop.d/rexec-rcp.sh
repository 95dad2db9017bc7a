# The real copy program and shell behind a minimal rexec front (no login), one process per
# connection.
INTEROP_FILTER='RcpInterop*:RexecInterop*'
start_peer() {
  mkdir -p "$WORK/rcp"
  (cd "$WORK/rcp" && exec socat TCP-LISTEN:7512,bind=127.0.0.1,reuseaddr,fork \
    EXEC:"python3 $ROOT/tests/interop/rexec_front.py",nofork) &
  PIDS+=($!)
  wait_for_port 7512
  export ZENTRIK_INTEROP_RCP_PORT=7512 ZENTRIK_INTEROP_RCP_DIR="$WORK/rcp"
}
