# pyftpdlib as an FTP server: one user with every right over a throw-away folder.
INTEROP_FILTER='FtpServer*'
start_peer() {
  mkdir -p "$WORK/ftp"
  /usr/bin/python3 -m pyftpdlib --interface 127.0.0.1 --port 2121 --write \
    --directory "$WORK/ftp" --username zk --password secret --range 30000-30100 \
    >"$WORK/pyftpdlib.log" 2>&1 &
  PIDS+=($!)
  wait_for_port 2121 || return 1
  export ZENTRIK_INTEROP_FTP_PORT=2121 ZENTRIK_INTEROP_FTP_DIR="$WORK/ftp"
  export ZENTRIK_INTEROP_FTP_USER=zk ZENTRIK_INTEROP_FTP_PASSWORD=secret
}
