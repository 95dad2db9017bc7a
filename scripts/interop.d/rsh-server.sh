# Debian's rexec and rsh servers on their own ports, each started for one connection with the
# socket as its standard input and output, as a super-server would; the real copy program
# runs behind them. They log in an account that exists only in a private mount namespace:
# copies of the account files that hold it are mounted over the machine's own there, so the
# machine's accounts stay as they are.
#
# The servers run on a host of their own: a network namespace joined to the tests' by a veth
# pair, with documentation-range addresses. On the tests' host the rsh server's own
# standard-error connections, which it opens from the reserved ports 1023 downwards and
# closes first, would hold those ports in TIME_WAIT for a minute; runs repeated in quick
# succession would then leave the client's reserved-port search nothing free to bind.
INTEROP_FILTER='RcpInterop*:RexecInterop*:RshellInterop*'
RSH_USER=zkremote
RSH_CLIENT_ADDRESS=192.0.2.1
RSH_CLIENT_NAME=zkrsh-client
RSH_SERVER_ADDRESS=192.0.2.2

# Mounts the account files of the folder given as $0 over the machine's, and a hosts file
# that names the client (the servers refuse a client whose address has no name), then runs
# the command; started through unshare -m, so the mounts stay in a namespace of its own.
# shellcheck disable=SC2016 # expanded by the inner shell
MOUNT_ACCOUNTS='for f in passwd shadow group hosts; do mount --bind "$0/$f" "/etc/$f" || exit 1; done
exec "$@"'

# Starts a process that holds a network namespace of its own, joined to this one by a veth
# pair, and prints its id.
start_server_host() {
  local holder
  unshare -n sleep infinity >/dev/null 2>&1 &
  holder=$!
  # unshare has entered the namespace once it differs from ours.
  while [ "$(readlink "/proc/$holder/ns/net")" = "$(readlink /proc/self/ns/net)" ]; do
    kill -0 "$holder" 2>/dev/null || return 1
    sleep 0.05
  done
  if ! { ip link add zkrsh0 type veth peer name zkrsh1 netns "$holder" &&
    ip addr add "$RSH_CLIENT_ADDRESS/24" dev zkrsh0 && ip link set zkrsh0 up &&
    nsenter -t "$holder" -n sh -c "ip link set lo up &&
      ip addr add $RSH_SERVER_ADDRESS/24 dev zkrsh1 && ip link set zkrsh1 up"; }; then
    kill "$holder"
    return 1
  fi
  echo "$holder"
}

start_peer() {
  local d=$WORK/rsh id password before server port etc=$WORK/rsh/etc host
  mkdir -p "$etc" "$d/home"
  before=$(sha256sum /etc/passwd /etc/shadow /etc/group /etc/hosts)
  # An id that no account or group of the machine has.
  id=$(awk -F: '{ used[$3] = 1 } END { for (id = 20000; id in used; id++); print id }' \
    /etc/passwd /etc/group)
  password=$(openssl rand -hex 6)
  cp -p /etc/passwd /etc/shadow /etc/group /etc/hosts "$etc/"
  echo "$RSH_CLIENT_ADDRESS $RSH_CLIENT_NAME" >>"$etc/hosts"
  echo "$RSH_USER:x:$id:$id:interop:$d/home:/bin/sh" >>"$etc/passwd"
  echo "$RSH_USER:$(openssl passwd -6 "$password"):$(($(date +%s) / 86400)):0:99999:7:::" \
    >>"$etc/shadow"
  echo "$RSH_USER:x:$id:" >>"$etc/group"
  # The rsh server trusts the same account on the client's host; it reads .rhosts as the
  # account, so the folders above the home must let it pass.
  printf '%s %s\n' "$RSH_CLIENT_NAME" "$RSH_USER" >"$d/home/.rhosts"
  chmod 600 "$d/home/.rhosts"
  chown -R "$id:$id" "$d/home"
  chmod 711 "$WORK" "$d"
  host=$(start_server_host) || return 1
  PIDS+=("$host")
  # The servers answer on all three standard streams, as a super-server gives them.
  for server in rexecd:512 rshd:514; do
    port=${server#*:}
    nsenter -t "$host" -n unshare -m sh -c "$MOUNT_ACCOUNTS" "$etc" socat \
      TCP-LISTEN:"$port",bind="$RSH_SERVER_ADDRESS",reuseaddr,fork \
      EXEC:/usr/sbin/in."${server%:*}",nofork,stderr &
    PIDS+=($!)
  done
  wait_for_port 512 "$host" && wait_for_port 514 "$host" || return 1
  if [ "$(sha256sum /etc/passwd /etc/shadow /etc/group /etc/hosts)" != "$before" ] ||
    grep -q "^$RSH_USER:" /etc/passwd /etc/shadow /etc/group; then
    echo "the test account or the client's name reached the machine's files" >&2
    return 1
  fi
  export ZENTRIK_INTEROP_RSH_HOST=$RSH_SERVER_ADDRESS ZENTRIK_INTEROP_REXEC_PORT=512 \
    ZENTRIK_INTEROP_RSH_PORT=514 \
    ZENTRIK_INTEROP_RSH_USER=$RSH_USER ZENTRIK_INTEROP_RSH_PASSWORD=$password \
    ZENTRIK_INTEROP_RCP_DIR=$d/home
}
