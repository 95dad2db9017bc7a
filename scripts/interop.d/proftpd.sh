# proftpd as an FTP server, from the unpacked package: anonymous logins over a throw-away
# folder with a writable "pub".
INTEROP_FILTER='FtpServer*'
start_peer() {
  local pkg
  pkg=$(unpacked_package proftpd-core) || return 1
  # The server drops to nobody, who must reach the folder.
  chmod 755 "$WORK"
  mkdir -p "$WORK/ftp/pub"
  chmod 555 "$WORK/ftp"
  chmod 777 "$WORK/ftp/pub"
  cat >"$WORK/proftpd.conf" <<CONF
ServerType standalone
ServerName "interop"
DefaultAddress 127.0.0.1
Port 2121
UseIPv6 off
User nobody
Group nogroup
PidFile $WORK/proftpd.pid
ScoreboardFile $WORK/proftpd.scoreboard
DelayTable none
WtmpLog off
UseReverseDNS off
RequireValidShell off
UseFtpUsers off
AuthOrder mod_auth_unix.c
PassivePorts 30000 30100
AllowOverwrite on
AllowStoreRestart on
AllowRetrieveRestart on
Umask 022
<Anonymous $WORK/ftp>
  User nobody
  Group nogroup
  UserAlias anonymous nobody
  AnonRequirePassword off
  <Directory pub>
    <Limit WRITE>
      AllowAll
    </Limit>
  </Directory>
</Anonymous>
CONF
  "$pkg/usr/sbin/proftpd" --nodaemon --quiet --config "$WORK/proftpd.conf" &
  PIDS+=($!)
  wait_for_port 2121 || return 1
  export ZENTRIK_INTEROP_FTP_PORT=2121 ZENTRIK_INTEROP_FTP_DIR="$WORK/ftp/pub"
  export ZENTRIK_INTEROP_FTP_PATH=pub
}
