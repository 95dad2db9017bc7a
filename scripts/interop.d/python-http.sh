# python3's http.server over a folder of its own: an HTTP/1.0 server that closes the
# connection after every reply.
INTEROP_FILTER='PythonHttpInterop.*'
start_peer() {
  local port dir=$WORK/python-http
  port=$(free_port)
  mkdir -p "$dir"
  echo "served by python" >"$dir/index.txt"
  python3 -m http.server --bind 127.0.0.1 --directory "$dir" "$port" >"$WORK/python-http.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || { cat "$WORK/python-http.log" >&2; return 1; }
  export ZENTRIK_INTEROP_PYTHON_HTTP_PORT=$port
}
