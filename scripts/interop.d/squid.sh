# squid from configurations of its own (the package's service is never started): a proxy that
# asks for Basic credentials, one that asks for NTLM or Basic, with a 407 that carries a
# Proxy-Authenticate header for each (squid's fake NTLM helper takes any NTLM login), and one
# that asks for nothing. All forward to a python3 http.server that serves a file and counts the
# POST bodies it gets.
INTEROP_FILTER='SquidInterop.*'
start_peer() {
  local dir=$WORK/squid basic_port ntlm_port open_port origin_port
  basic_port=$(free_port)
  ntlm_port=$(free_port)
  open_port=$(free_port)
  origin_port=$(free_port)
  mkdir -p "$dir/origin"
  chmod 755 "$WORK"
  chmod 777 "$dir"
  echo "through the proxy" >"$dir/origin/index.txt"
  printf 'zentrik:%s\n' "$(openssl passwd -apr1 proxy-pass)" >"$dir/passwd"
  chmod 644 "$dir/passwd"
  # Every proxy but the open one asks for Basic; $3 names schemes it offers before it.
  squid_config() {
    local name=$1 port=$2 first_schemes=${3:-}
    cat <<CONF
http_port 127.0.0.1:$port
pid_filename $dir/$name.pid
cache_log $dir/$name-cache.log
access_log stdio:$dir/$name-access.log
cache deny all
cache_mem 4 MB
coredump_dir $dir
shutdown_lifetime 0 seconds
dns_nameservers 127.0.0.1
CONF
    if [ "$name" = open ]; then
      echo "http_access allow all"
      return
    fi
    cat <<CONF
$first_schemes
auth_param basic program /usr/lib/squid/basic_ncsa_auth $dir/passwd
auth_param basic children 2
auth_param basic realm zentrik
acl authed proxy_auth REQUIRED
http_access allow authed
http_access deny all
CONF
  }
  squid_config basic "$basic_port" >"$dir/basic.conf"
  squid_config ntlm "$ntlm_port" "auth_param ntlm program /usr/lib/squid/ntlm_fake_auth
auth_param ntlm children 2" >"$dir/ntlm.conf"
  squid_config open "$open_port" >"$dir/open.conf"
  cat >"$dir/origin.py" <<'PY'
import http.server, sys
seen = 0
class Origin(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_POST(self):
        global seen
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        seen += 1 if body else 0
        answer = ("%d %s" % (seen, body.decode())).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])),
    lambda *a: Origin(*a, directory=sys.argv[2])).serve_forever()
PY
  python3 "$dir/origin.py" "$origin_port" "$dir/origin" >"$dir/origin.log" 2>&1 &
  PIDS+=($!)
  # Squid names its shared memory after the service, and that memory is the machine's, not the
  # namespace's: each instance gets a service name of its own.
  local name
  for name in basic ntlm open; do
    squid -N -n "zentrik${name}$$" -f "$dir/$name.conf" >"$dir/$name.out" 2>&1 &
    PIDS+=($!)
  done
  local port
  for port in "$origin_port" "$basic_port" "$ntlm_port" "$open_port"; do
    wait_for_port "$port" || { cat "$dir"/*.out "$dir"/*-cache.log >&2; return 1; }
  done
  export ZENTRIK_INTEROP_SQUID_BASIC_PORT=$basic_port
  export ZENTRIK_INTEROP_SQUID_NTLM_PORT=$ntlm_port
  export ZENTRIK_INTEROP_SQUID_OPEN_PORT=$open_port
  export ZENTRIK_INTEROP_SQUID_ORIGIN_PORT=$origin_port
}
