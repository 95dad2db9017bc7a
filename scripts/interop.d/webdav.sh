# Apache httpd with its DAV modules as a WebDAV server over a folder of its own, with a lock
# database, from a configuration of its own (the package's service is never started).
INTEROP_FILTER='WebDavInterop.*'
start_peer() {
  local modules=/usr/lib/apache2/modules
  chmod 755 "$WORK"
  mkdir -p "$WORK/dav" "$WORK/davlock"
  chmod 777 "$WORK/dav" "$WORK/davlock"
  cat >"$WORK/httpd-dav.conf" <<CONF
ServerName 127.0.0.1
Listen 127.0.0.1:7107
DefaultRuntimeDir $WORK
PidFile $WORK/apache-dav.pid
Mutex file:$WORK default
ErrorLog $WORK/apache-dav-error.log
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule alias_module $modules/mod_alias.so
LoadModule dav_module $modules/mod_dav.so
LoadModule dav_fs_module $modules/mod_dav_fs.so
User nobody
Group nogroup
DocumentRoot $WORK/dav
DavLockDB $WORK/davlock/locks
<Directory $WORK/dav>
  Dav On
  Require all granted
</Directory>
CONF
  apache2 -f "$WORK/httpd-dav.conf" -DFOREGROUND >"$WORK/apache-dav.out" 2>&1 &
  PIDS+=($!)
  wait_for_port 7107 || { cat "$WORK/apache-dav.out" "$WORK/apache-dav-error.log" >&2; return 1; }
  export ZENTRIK_INTEROP_WEBDAV_PORT=7107
}
