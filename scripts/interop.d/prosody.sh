# Prosody as an XMPP server for one domain with in-band registration and plaintext logins on
# loopback, from a throw-away configuration.
INTEROP_FILTER='XmppServer*'
start_peer() {
  local d="$WORK/prosody" owner=nobody
  mkdir -p "$d/data" "$d/certs"
  cat >"$d/prosody.cfg.lua" <<CONF
pidfile = "$d/prosody.pid"
data_path = "$d/data"
log = { { levels = { min = "info" }, to = "file", filename = "$d/prosody.log" } }
interfaces = { "127.0.0.1" }
c2s_ports = { 5299 }
s2s_ports = { }
modules_enabled = { "roster", "saslauth", "disco", "register", "ping", "presence", "message" }
modules_disabled = { "s2s", "tls", "posix" }
allow_registration = true
c2s_require_encryption = false
allow_unencrypted_plain_auth = true
authentication = "internal_plain"
storage = "internal"
VirtualHost "example.net"
CONF
  chown -R "$owner" "$d"
  chmod 755 "$WORK" "$d"
  # Prosody refuses to run as root.
  runuser -u "$owner" -- env PROSODY_CONFIG="$d/prosody.cfg.lua" prosody -F \
    >"$d/console.log" 2>&1 &
  PIDS+=($!)
  wait_for_port 5299 || { cat "$d/console.log" "$d/prosody.log" >&2; return 1; }
  export ZENTRIK_INTEROP_XMPP_PORT=5299
}
