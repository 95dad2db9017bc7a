# Exim as a mail server that records each message's return path: in the foreground, from a
# throw-away configuration, on a loopback port, delivering every recipient to one file.
INTEROP_FILTER='EximServer*'
start_peer() {
  local d="$WORK/exim"
  mkdir -p "$d/spool" "$d/log" "$d/mail"
  # With a configuration of its own Exim gives up root and runs as its own user, which must
  # reach the folder.
  chmod 755 "$WORK"
  chmod -R 777 "$d"
  cat >"$d/exim.conf" <<CONF
primary_hostname = mail.zentrik.test
qualify_domain = zentrik.test
local_interfaces = 127.0.0.1
daemon_smtp_ports = 7026
spool_directory = $d/spool
log_file_path = $d/log/%slog
keep_environment =
tls_advertise_hosts =
host_lookup =
rfc1413_hosts =
acl_smtp_rcpt = accept_all
begin acl
accept_all:
  accept
begin routers
everyone:
  driver = accept
  transport = to_file
begin transports
to_file:
  driver = appendfile
  file = $d/mail/received
  user = Debian-exim
  return_path_add
  envelope_to_add
begin retry
* * F,1m,1m
CONF
  exim4 -C "$d/exim.conf" -bdf -odf -oX 7026 >"$d/log/console" 2>&1 &
  PIDS+=($!)
  wait_for_port 7026 || { cat "$d/log/"* >&2; return 1; }
  export ZENTRIK_INTEROP_EXIM_PORT=7026
  export ZENTRIK_INTEROP_EXIM_OUT="$d/mail/received"
}
