# ip addr as the reference for IPInfo's adapter list: the IPv4 addresses of the namespace's
# interfaces with their prefix lengths, space-separated ("127.0.0.1/8 ...").
INTEROP_FILTER='IpInfoAgreesWithIpAddr*'
# The stand-in has no IP Helper library: only the DLL's adapters are compared.
INTEROP_BUILDS='windows'
start_peer() {
  ZENTRIK_INTEROP_IPV4_ADDRESSES=$(ip -4 -o addr show | awk '{print $4}' | tr '\n' ' ')
  [ -n "$ZENTRIK_INTEROP_IPV4_ADDRESSES" ] || return 1
  export ZENTRIK_INTEROP_IPV4_ADDRESSES
}
