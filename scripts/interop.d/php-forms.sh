# PHP's built-in web server takes WebForm's three encodings and WebUpload's files: a script
# of its own answers with what PHP parsed (package php-cli; it registers no service).
INTEROP_FILTER='FormInterop.*'
start_peer() {
  local root=$WORK/php-forms port
  mkdir -p "$root"
  cat >"$root/form.php" <<'PHP'
<?php
header('Content-Type: text/plain');
$out = $_SERVER['REQUEST_METHOD'] . "\n";
foreach ($_GET as $k => $v) $out .= "GET $k=$v\n";
foreach ($_POST as $k => $v) $out .= "POST $k=$v\n";
foreach ($_FILES as $k => $f) {
  $data = $f['error'] === UPLOAD_ERR_OK ? file_get_contents($f['tmp_name']) : '';
  $out .= "FILE $k " . $f['name'] . " " . $f['error'] . " " . strlen($data) . "\n" . $data . "\n";
}
echo $out;
PHP
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  php -n -d upload_max_filesize=64M -d post_max_size=64M -d upload_tmp_dir="$root" \
    -S "127.0.0.1:$port" -t "$root" >"$WORK/php-forms.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || { cat "$WORK/php-forms.log" >&2; return 1; }
  export ZENTRIK_INTEROP_FORM_URL="http://127.0.0.1:$port/form.php"
}
