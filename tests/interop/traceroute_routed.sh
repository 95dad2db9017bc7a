#!/usr/bin/env bash
# TraceRoute across a router: three network namespaces of this run's own (client, router,
# target) joined by veth pairs, with documentation-range addresses that exist only inside
# them. Runs the routed trace test of both builds in the client namespace. Needs root.
# Usage: tests/interop/traceroute_routed.sh (after scripts/test has built both presets).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$ROOT/build/wine}
tag="zk$$"
client="$tag-c" router="$tag-r" target="$tag-t"

cleanup() {
  for ns in "$client" "$router" "$target"; do ip netns del "$ns" 2>/dev/null || true; done
}
trap cleanup EXIT

for ns in "$client" "$router" "$target"; do
  ip netns add "$ns"
  ip -n "$ns" link set lo up
done
ip link add "$tag-c0" netns "$client" type veth peer name "$tag-r0" netns "$router"
ip link add "$tag-r1" netns "$router" type veth peer name "$tag-t0" netns "$target"
ip -n "$client" addr add 198.51.100.2/24 dev "$tag-c0"
ip -n "$router" addr add 198.51.100.1/24 dev "$tag-r0"
ip -n "$router" addr add 203.0.113.1/24 dev "$tag-r1"
ip -n "$target" addr add 203.0.113.2/24 dev "$tag-t0"
ip -n "$client" link set "$tag-c0" up
ip -n "$router" link set "$tag-r0" up
ip -n "$router" link set "$tag-r1" up
ip -n "$target" link set "$tag-t0" up
ip -n "$client" route add default via 198.51.100.1
ip -n "$target" route add default via 203.0.113.1
ip netns exec "$router" sysctl -qw net.ipv4.ip_forward=1

export ZENTRIK_TRACE_ROUTER=198.51.100.1 ZENTRIK_TRACE_TARGET=203.0.113.2
filter="--gtest_filter=TraceRoute.*"
status=0
echo "== TraceRoute across a router: sanitizer build"
ip netns exec "$client" "$ROOT/build/sanitize/interop_tests" "$filter" || status=1
echo "== TraceRoute across a router: Windows DLL under Wine"
ip netns exec "$client" bash -c "wineserver -k 2>/dev/null || true; \
  cd '$ROOT/build/windows' && wine ./interop_tests.exe '$filter'; rc=\$?; \
  wineserver -k 2>/dev/null || true; exit \$rc" || status=1
exit $status
