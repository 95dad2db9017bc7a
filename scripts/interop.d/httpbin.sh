# httpbin's request-echo service for REST and JSON: XML and JSON documents, echoed bodies, status
# replies and Digest authentication.
INTEROP_FILTER='RestInterop.*:JsonInterop.*'
start_peer() {
  local port
  port=$(free_port) || return 1
  (cd "$WORK" && exec /usr/bin/python3 -m httpbin.core --host 127.0.0.1 --port "$port") \
    >"$WORK/httpbin.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || return 1
  export ZENTRIK_INTEROP_REST_URL="http://127.0.0.1:$port"
}
