# Apache httpd as an HTTP server with Basic and Digest realms, gzip output, a redirect and a
# large static file, from a configuration of its own (the package's service is never started).
INTEROP_FILTER='HttpInterop.*'
start_peer() {
  local modules=/usr/lib/apache2/modules
  chmod 755 "$WORK"
  mkdir -p "$WORK/htdocs/basic" "$WORK/htdocs/digest"
  # The same bodies the tests build: numbered lines; the longer one is compressed in a stream.
  awk 'BEGIN { for (i = 0; i < 5000; i++) printf "line %05d zentrik\n", i }' >"$WORK/htdocs/big.txt"
  awk 'BEGIN { for (i = 0; i < 200000; i++) printf "line %05d zentrik\n", i }' \
    >"$WORK/htdocs/huge.txt"
  echo "basic realm" >"$WORK/htdocs/basic/index.txt"
  echo "digest realm" >"$WORK/htdocs/digest/index.txt"
  chmod -R a+rX "$WORK/htdocs"
  printf 'zentrik:{SHA}%s\n' "$(printf 'web-pass' | openssl dgst -sha1 -binary | base64)" \
    >"$WORK/htpasswd"
  printf 'zentrik:zentrik:%s\n' "$(printf 'zentrik:zentrik:web-pass' | md5sum | cut -d' ' -f1)" \
    >"$WORK/htdigest"
  chmod 644 "$WORK/htpasswd" "$WORK/htdigest"
  cat >"$WORK/httpd.conf" <<CONF
ServerName 127.0.0.1
Listen 127.0.0.1:7105
DefaultRuntimeDir $WORK
PidFile $WORK/apache.pid
Mutex file:$WORK default
ErrorLog $WORK/apache-error.log
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule authn_core_module $modules/mod_authn_core.so
LoadModule authn_file_module $modules/mod_authn_file.so
LoadModule authz_user_module $modules/mod_authz_user.so
LoadModule auth_basic_module $modules/mod_auth_basic.so
LoadModule auth_digest_module $modules/mod_auth_digest.so
LoadModule alias_module $modules/mod_alias.so
LoadModule filter_module $modules/mod_filter.so
LoadModule deflate_module $modules/mod_deflate.so
User nobody
Group nogroup
KeepAlive On
DocumentRoot $WORK/htdocs
<Directory $WORK/htdocs>
  Require all granted
</Directory>
<Location /gz>
  SetOutputFilter DEFLATE
</Location>
Alias /gz $WORK/htdocs
<Location /basic>
  AuthType Basic
  AuthName zentrik
  AuthUserFile $WORK/htpasswd
  Require valid-user
</Location>
<Location /digest>
  AuthType Digest
  AuthName zentrik
  AuthDigestProvider file
  AuthUserFile $WORK/htdigest
  Require valid-user
</Location>
Redirect 302 /moved /big.txt
CONF
  apache2 -f "$WORK/httpd.conf" -DFOREGROUND >"$WORK/apache.out" 2>&1 &
  PIDS+=($!)
  wait_for_port 7105 || { cat "$WORK/apache.out" "$WORK/apache-error.log" >&2; return 1; }
  export ZENTRIK_INTEROP_HTTP_PORT=7105
}
