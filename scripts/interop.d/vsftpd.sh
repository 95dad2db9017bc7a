# vsftpd as an FTP server: anonymous logins over a throw-away folder with a writable "pub".
INTEROP_FILTER='FtpServer*'
start_peer() {
  mkdir -p "$WORK/ftp/pub" "$WORK/ftp-empty"
  chmod 555 "$WORK/ftp"
  chmod 777 "$WORK/ftp/pub"
  cat >"$WORK/vsftpd.conf" <<CONF
listen=YES
listen_address=127.0.0.1
listen_port=2121
background=NO
run_as_launching_user=YES
anonymous_enable=YES
no_anon_password=YES
anon_root=$WORK/ftp
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_umask=022
local_enable=NO
pasv_enable=YES
pasv_min_port=30000
pasv_max_port=30100
port_enable=YES
connect_from_port_20=NO
seccomp_sandbox=NO
secure_chroot_dir=$WORK/ftp-empty
xferlog_enable=NO
ascii_upload_enable=YES
ascii_download_enable=YES
CONF
  /usr/sbin/vsftpd "$WORK/vsftpd.conf" &
  PIDS+=($!)
  wait_for_port 2121
  export ZENTRIK_INTEROP_FTP_PORT=2121 ZENTRIK_INTEROP_FTP_DIR="$WORK/ftp/pub"
  export ZENTRIK_INTEROP_FTP_PATH=pub
}
