#pragma once
// Choosing the proxy for a scheme from the Internet Settings' ProxyServer text.

#include <string>
#include <string_view>

namespace zentrik {

// servers: one "host:port", or "scheme=host:port" entries separated by ";" (a bare entry
// applies to every scheme). Fills host, and port unless the entry's port is 0 or missing;
// false when no entry applies.
bool PickSystemProxy(std::string_view servers, std::string_view scheme, std::string* host,
                     int* port);

}  // namespace zentrik
