# pure-ftpd as an FTP server, from the unpacked package: one virtual user whose home is a
# throw-away folder.
INTEROP_FILTER='FtpServer*'
start_peer() {
  local pkg
  pkg=$(unpacked_package pure-ftpd) || return 1
  # The server drops to nobody, who must reach the folder.
  chmod 755 "$WORK"
  mkdir -p "$WORK/ftp"
  chmod 777 "$WORK/ftp"
  printf 'secret\nsecret\n' |
    "$pkg/usr/bin/pure-pw" useradd zk -u nobody -g nogroup -d "$WORK/ftp" -f "$WORK/pure.passwd" \
      >/dev/null || return 1
  "$pkg/usr/bin/pure-pw" mkdb "$WORK/pure.pdb" -f "$WORK/pure.passwd" || return 1
  "$pkg/usr/sbin/pure-ftpd" --bind 127.0.0.1,2121 --login "puredb:$WORK/pure.pdb" --noanonymous \
    --chrooteveryone --dontresolve --passiveportrange 30000:30100 --umask 022:022 \
    --pidfile "$WORK/pure-ftpd.pid" &
  PIDS+=($!)
  wait_for_port 2121 || return 1
  export ZENTRIK_INTEROP_FTP_PORT=2121 ZENTRIK_INTEROP_FTP_DIR="$WORK/ftp"
  export ZENTRIK_INTEROP_FTP_USER=zk ZENTRIK_INTEROP_FTP_PASSWORD=secret
  export ZENTRIK_INTEROP_FTP_SESSION_PER_MODE=1
  # A download that the client cuts short gets no final reply, and the ABOR after it at times
  # none either.
  export ZENTRIK_INTEROP_FTP_ABOR_UNANSWERED=1
}
