# rsyslogd receiving BSD syslog datagrams on a port of its own and writing each message, with
# its facility and severity, to a file that the tests read.
INTEROP_FILTER='RsyslogServer*'
start_peer() {
  local d="$WORK/rsyslog"
  mkdir -p "$d"
  cat >"$d/rsyslog.conf" <<CONF
global(workDirectory="$d")
module(load="imudp")
input(type="imudp" address="127.0.0.1" port="7515")
template(name="line" type="string" string="%syslogfacility% %syslogseverity% %syslogtag%%msg%\\n")
action(type="omfile" file="$d/received.log" template="line")
CONF
  rsyslogd -n -f "$d/rsyslog.conf" -i "$d/rsyslogd.pid" >"$d/rsyslogd.log" 2>&1 &
  PIDS+=($!)
  wait_for_udp_port 7515 || { cat "$d/rsyslogd.log" >&2; return 1; }
  export ZENTRIK_INTEROP_RSYSLOG_PORT=7515 ZENTRIK_INTEROP_RSYSLOG_FILE="$d/received.log"
}
