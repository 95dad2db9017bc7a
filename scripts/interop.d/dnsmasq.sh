# dnsmasq as an authoritative DNS server for a few records of its own, from no configuration
# file and no resolver settings of the machine.
INTEROP_FILTER='DnsServer*'
start_peer() {
  dnsmasq --keep-in-foreground --conf-file=/dev/null --no-resolv --no-hosts --no-poll \
    --listen-address=127.0.0.1 --bind-interfaces --port=7053 --user="$(id -un)" \
    --pid-file="$WORK/dnsmasq.pid" \
    --host-record=a.example.test,192.0.2.7 \
    --host-record=v6.example.test,2001:db8::1 \
    --mx-host=example.test,mx1.example.test,20 --mx-host=example.test,mx2.example.test,10 \
    --txt-record=example.test,"first string","second string" \
    --srv-host=_ldap._tcp.example.test,ldap.example.test,389,1,5 &
  PIDS+=($!)
  for i in $(seq 1 100); do
    if ss -lun "sport = :7053" | grep -q 7053; then break; fi
    sleep 0.1
  done
  export ZENTRIK_INTEROP_DNS_PORT=7053
}
