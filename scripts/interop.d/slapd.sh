# slapd with one in-memory-mapped database and the server-side sort overlay, from a
# throw-away configuration; the tests build the tree themselves as the root DN.
INTEROP_FILTER='SlapdServer*'
start_peer() {
  local d="$WORK/slapd"
  mkdir -p "$d/db"
  cat >"$d/slapd.conf" <<CONF
include /etc/ldap/schema/core.schema
include /etc/ldap/schema/cosine.schema
include /etc/ldap/schema/inetorgperson.schema
modulepath /usr/lib/ldap
moduleload back_mdb
moduleload sssvlv
pidfile $d/slapd.pid
database mdb
suffix "dc=example,dc=test"
rootdn "cn=admin,dc=example,dc=test"
rootpw secret
directory $d/db
overlay sssvlv
CONF
  slapd -h ldap://127.0.0.1:7389/ -f "$d/slapd.conf" -d 0 2>"$d/slapd.log" &
  PIDS+=($!)
  wait_for_port 7389 || { cat "$d/slapd.log" >&2; return 1; }
  export ZENTRIK_INTEROP_LDAP_PORT=7389
}
