// Finds the DNS server the machine is set up to use.
#pragma once

#include <string>

namespace zentrik::dns {

/// The address of the machine's DNS server: the IP helper's current server (an "0.0.0.0"
/// counts as none), else the TCP/IP name-server values of the registry; empty when no source
/// names one.
std::string DiscoverDnsServer();

}  // namespace zentrik::dns
