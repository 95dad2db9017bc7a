#!/usr/bin/env bash
# Starts nginx on loopback with the bodies http_bench asks for, runs the command given, and
# stops nginx again. Runs inside the benchmark's network namespace.
set -euo pipefail
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/logs"
# The worker runs as an unprivileged user and must read the bodies.
chmod 755 "$work" "$work/root"
head -c $((256 << 20)) /dev/zero | tr '\0' z >"$work/root/big"
head -c 1024 /dev/zero | tr '\0' z >"$work/root/small"
truncate -s 1G "$work/root/huge"
cat >"$work/nginx.conf" <<CONF
worker_processes 1;
user nobody nogroup;
daemon off;
error_log $work/logs/error.log;
pid $work/nginx.pid;
events { worker_connections 64; }
http {
  access_log off;
  sendfile on;
  keepalive_requests 1000000;
  client_body_temp_path $work/logs;
  proxy_temp_path $work/logs;
  fastcgi_temp_path $work/logs;
  uwsgi_temp_path $work/logs;
  scgi_temp_path $work/logs;
  server {
    listen 127.0.0.1:7180;
    root $work/root;
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" &
pid=$!
for _ in $(seq 1 100); do ss -ltn "sport = :7180" | grep -q LISTEN && break; sleep 0.1; done
export ZENTRIK_BENCH_HTTP_PORT=7180 ZENTRIK_BENCH_HTTP_TEMP="$work"
"$@"
