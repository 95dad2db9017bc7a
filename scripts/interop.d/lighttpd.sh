# lighttpd serving a folder of its own with WebDAV under /dav/, from a configuration of its own
# (package lighttpd; the package's service is never started).
INTEROP_FILTER='Lighttpd*'
start_peer() {
  local port
  port=$(free_port)
  mkdir -p "$WORK/lighttpd/dav"
  chmod 777 "$WORK/lighttpd/dav"
  cat >"$WORK/lighttpd/lighttpd.conf" <<CONF
server.modules = ("mod_webdav")
server.document-root = "$WORK/lighttpd"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$WORK/lighttpd/error.log"
server.max-keep-alive-requests = 100
\$HTTP["url"] =~ "^/dav(\$|/)" {
  webdav.activate = "enable"
}
CONF
  lighttpd -D -f "$WORK/lighttpd/lighttpd.conf" >"$WORK/lighttpd/out.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || { cat "$WORK/lighttpd/out.log" "$WORK/lighttpd/error.log" >&2; return 1; }
  export ZENTRIK_INTEROP_LIGHTTPD_PORT=$port
  export ZENTRIK_INTEROP_LIGHTTPD_DIR=$WORK/lighttpd/dav
}
