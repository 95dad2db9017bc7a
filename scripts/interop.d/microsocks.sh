# microsocks as a SOCKS5 proxy that asks for a user name and password.
INTEROP_FILTER='ProxyInterop.Socks5*'
start_peer() {
  microsocks -i 127.0.0.1 -p 7102 -u zentrik -P tunnel-pass >"$WORK/microsocks.log" 2>&1 &
  PIDS+=($!)
  wait_for_port 7102 || return 1
  export ZENTRIK_INTEROP_SOCKS5_PORT=7102
}
