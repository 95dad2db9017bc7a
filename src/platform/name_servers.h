#pragma once
// Where the machine keeps its DNS server: the IP helper's network parameters and the TCP/IP
// values of the local machine's registry. A table of functions, so that a test can play the
// system; the stand-in finds nothing in either.

#include <cstddef>
#include <string>

namespace zentrik::platform {

struct NameServerCalls {
  // The current DNS server of the network parameters, else the first of their list; false
  // when the IP helper is missing or its call fails.
  bool (*network_params_server)(std::string* out);
  // A value under HKEY_LOCAL_MACHINE\<key> of at most max_bytes bytes, ended at its first NUL;
  // *size receives the size the system reported. False when the key or value cannot be read.
  bool (*read_machine_value)(const char* key, const char* value, size_t max_bytes, std::string* out,
                             size_t* size);
};

NameServerCalls& NameServers();

}  // namespace zentrik::platform
