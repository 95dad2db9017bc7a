# Debian's rexec and rsh servers on their own ports, each started for one connection with the
# socket as its standard input and output, as a super-server would; the real copy program
# runs behind them. They log in an account that exists only in a private mount namespace:
# copies of the account files that hold it are mounted over the machine's own there, so the
# machine's accounts stay as they are.
INTEROP_FILTER='RcpInterop*:RexecInterop*:RshellInterop*'
RSH_USER=zkremote

# Mounts the account files of the folder given as $0 over the machine's, then runs the
# command; started through unshare -m, so the mounts stay in a namespace of its own.
# shellcheck disable=SC2016 # expanded by the inner shell
MOUNT_ACCOUNTS='for f in passwd shadow group; do mount --bind "$0/$f" "/etc/$f" || exit 1; done
exec "$@"'

start_peer() {
  local d=$WORK/rsh id password before server port etc=$WORK/rsh/etc
  mkdir -p "$etc" "$d/home"
  before=$(sha256sum /etc/passwd /etc/shadow /etc/group)
  # An id that no account or group of the machine has.
  id=$(awk -F: '{ used[$3] = 1 } END { for (id = 20000; id in used; id++); print id }' \
    /etc/passwd /etc/group)
  password=$(openssl rand -hex 6)
  cp -p /etc/passwd /etc/shadow /etc/group "$etc/"
  echo "$RSH_USER:x:$id:$id:interop:$d/home:/bin/sh" >>"$etc/passwd"
  echo "$RSH_USER:$(openssl passwd -6 "$password"):$(($(date +%s) / 86400)):0:99999:7:::" \
    >>"$etc/shadow"
  echo "$RSH_USER:x:$id:" >>"$etc/group"
  # The rsh server trusts the same account on this host; it reads .rhosts as the account, so
  # the folders above the home must let it pass.
  printf 'localhost %s\n127.0.0.1 %s\n' "$RSH_USER" "$RSH_USER" >"$d/home/.rhosts"
  chmod 600 "$d/home/.rhosts"
  chown -R "$id:$id" "$d/home"
  chmod 711 "$WORK" "$d"
  # The servers answer on all three standard streams, as a super-server gives them.
  for server in rexecd:512 rshd:514; do
    port=${server#*:}
    unshare -m sh -c "$MOUNT_ACCOUNTS" "$etc" socat \
      TCP-LISTEN:"$port",bind=127.0.0.1,reuseaddr,fork EXEC:/usr/sbin/in."${server%:*}",nofork,stderr &
    PIDS+=($!)
  done
  wait_for_port 512 && wait_for_port 514 || return 1
  if [ "$(sha256sum /etc/passwd /etc/shadow /etc/group)" != "$before" ] ||
    grep -q "^$RSH_USER:" /etc/passwd /etc/shadow /etc/group; then
    echo "the test account reached the machine's account files" >&2
    return 1
  fi
  export ZENTRIK_INTEROP_REXEC_PORT=512 ZENTRIK_INTEROP_RSH_PORT=514 \
    ZENTRIK_INTEROP_RSH_USER=$RSH_USER ZENTRIK_INTEROP_RSH_PASSWORD=$password \
    ZENTRIK_INTEROP_RCP_DIR=$d/home
}
