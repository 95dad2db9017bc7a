# PHP's built-in web server running a SOAP server without WSDL, from a folder of its own: Add
# answers the sum of its two parameters, Fail always answers a fault.
INTEROP_FILTER='SoapInterop.*'
start_peer() {
  local port
  port=$(free_port) || return 1
  cat >"$WORK/soap.php" <<'PHP'
<?php
class Calc {
  public function Add($a, $b) { return $a + $b; }
  public function Echo2($a, $b) { return array('first' => $a, 'second' => $b); }
  public function Fail($why) { throw new SoapFault('Client', 'Refused: ' . $why, 'urn:calc-actor'); }
}
$server = new SoapServer(null, array('uri' => 'urn:calc'));
$server->setClass('Calc');
$server->handle();
PHP
  php -S "127.0.0.1:$port" -t "$WORK" >"$WORK/php.log" 2>&1 &
  PIDS+=($!)
  wait_for_port "$port" || return 1
  export ZENTRIK_INTEROP_SOAP_URL="http://127.0.0.1:$port/soap.php"
}
