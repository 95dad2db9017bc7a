# lighttpd from a configuration of its own (the package's service is never started): static
# files with Range and 304, a Digest realm whose POSTs reach a CGI program that counts them,
# WebDAV under /dav/, and an idle limit of one second on kept-alive connections. It listens
# on the IPv6 loopback too, at the same port.
INTEROP_FILTER='Lighttpd*'
start_peer() {
  local port dir=$WORK/lighttpd
  port=$(free_port)
  mkdir -p "$dir/dav" "$dir/digest"
  chmod 755 "$WORK" "$dir" "$dir/digest"
  chmod 777 "$dir/dav"
  echo "lighttpd static file" >"$dir/static.txt"
  # Answers a POST with the number of bodies it has seen and the body itself.
  cat >"$dir/digest/count.py" <<'CGI'
import os, sys
body = sys.stdin.buffer.read(int(os.environ.get("CONTENT_LENGTH") or 0))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "count")
seen = int(open(path).read()) if os.path.exists(path) else 0
seen += 1 if body else 0
open(path, "w").write(str(seen))
sys.stdout.write("Content-Type: text/plain\r\n\r\n%d %s" % (seen, body.decode()))
CGI
  chmod 777 "$dir/digest"
  printf 'zentrik:zentrik:%s\n' "$(printf 'zentrik:zentrik:web-pass' | md5sum | cut -d' ' -f1)" \
    >"$dir/htdigest"
  cat >"$dir/lighttpd.conf" <<CONF
server.modules = ("mod_auth", "mod_authn_file", "mod_cgi", "mod_webdav")
server.document-root = "$dir"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$dir/error.log"
server.max-keep-alive-requests = 100
server.max-keep-alive-idle = 1
mimetype.assign = (".txt" => "text/plain")
auth.backend = "htdigest"
auth.backend.htdigest.userfile = "$dir/htdigest"
auth.require = ("/digest/" => ("method" => "digest", "realm" => "zentrik", "require" => "valid-user"))
cgi.assign = (".py" => "/usr/bin/python3")
\$SERVER["socket"] == "[::1]:$port" { }
\$HTTP["url"] =~ "^/dav(\$|/)" {
  webdav.activate = "enable"
}
CONF
  lighttpd -D -f "$dir/lighttpd.conf" >"$dir/out.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || { cat "$dir/out.log" "$dir/error.log" >&2; return 1; }
  export ZENTRIK_INTEROP_LIGHTTPD_PORT=$port
  export ZENTRIK_INTEROP_LIGHTTPD_DIR=$dir/dav
}
