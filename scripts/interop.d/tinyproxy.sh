# tinyproxy as an HTTP CONNECT proxy with Basic credentials, from a configuration of its own.
INTEROP_FILTER='ProxyInterop.HttpConnect*:HttpProxyInterop.*'
start_peer() {
  chmod 755 "$WORK"
  touch "$WORK/tinyproxy.log" && chmod 666 "$WORK/tinyproxy.log"
  cat >"$WORK/tinyproxy.conf" <<CONF
Port 7104
Listen 127.0.0.1
Timeout 30
MaxClients 20
User nobody
Group nogroup
LogFile "$WORK/tinyproxy.log"
BasicAuth zentrik tunnel-pass
Allow 127.0.0.1
CONF
  tinyproxy -d -c "$WORK/tinyproxy.conf" &
  PIDS+=($!)
  wait_for_port 7104 || return 1
  export ZENTRIK_INTEROP_HTTP_PROXY_PORT=7104
}
