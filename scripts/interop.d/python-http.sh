# python3's http.server over a folder of its own: an HTTP/1.0 server that closes the
# connection after every reply. Beside it, the same module as an HTTP/1.1 server that keeps
# its connections and answers /trailer with a chunked body whose trailer holds many fields,
# written after the last chunk.
INTEROP_FILTER='PythonHttpInterop.*'
start_peer() {
  local port kept_port dir=$WORK/python-http
  port=$(free_port)
  kept_port=$(free_port)
  mkdir -p "$dir"
  echo "served by python" >"$dir/index.txt"
  python3 -m http.server --bind 127.0.0.1 --directory "$dir" "$port" >"$WORK/python-http.log" 2>&1 &
  PIDS+=($!)
  cat >"$WORK/kept.py" <<'PY'
import http.server, sys
class Kept(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        if self.path != "/trailer":
            return super().do_GET()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Trailer", "X-Sum, X-Pad")
        self.end_headers()
        self.wfile.write(b"6\r\nchunk \r\n4\r\nbody\r\n0\r\n")
        self.wfile.flush()
        trailer = b"X-Sum: 10\r\n" + b"".join(b"X-Pad: %s\r\n" % (b"p" * 200) for _ in range(2000))
        self.wfile.write(trailer + b"\r\n")
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])),
    lambda *a: Kept(*a, directory=sys.argv[2])).serve_forever()
PY
  python3 "$WORK/kept.py" "$kept_port" "$dir" >"$WORK/python-kept.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || { cat "$WORK/python-http.log" >&2; return 1; }
  wait_for_port "$kept_port" || { cat "$WORK/python-kept.log" >&2; return 1; }
  export ZENTRIK_INTEROP_PYTHON_HTTP_PORT=$port
  export ZENTRIK_INTEROP_PYTHON_KEPT_PORT=$kept_port
}
