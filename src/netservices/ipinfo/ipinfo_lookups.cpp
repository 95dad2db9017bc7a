// Host and service look-ups: asynchronous through the resolver's window messages, or at once
// on the IPv6 paths.
#include <cstring>
#include <string>

#include "netservices/ipinfo/ipinfo_engine.h"

namespace zentrik::ipinfo {
namespace {

constexpr unsigned kMsgHostDone = platform::kMsgUser + 107;
constexpr unsigned kMsgServiceDone = platform::kMsgUser + 108;
constexpr char kQueueFullText[] = "Request queue is full.";

int AsyncStatus(intptr_t lparam) {
  return static_cast<int>((static_cast<uintptr_t>(lparam) >> 16) & 0xFFFF);
}

// Ports as the resolver keeps them: in network order, read as a native number.
uint16_t HostToNetwork(uint16_t port) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)};
  uint16_t v;
  std::memcpy(&v, bytes, 2);
  return v;
}
uint16_t NetworkToHost(uint16_t v) {
  uint8_t bytes[2];
  std::memcpy(bytes, &v, 2);
  return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) {
    if (!out.empty()) out.push_back(' ');
    out += i;
  }
  return out;
}

}  // namespace

std::string OtherHostAddresses(const std::vector<uint32_t>& addresses, const std::string& first) {
  std::vector<std::string> others;
  for (uint32_t a : addresses) {
    std::string text = platform::FormatIPv4(a);
    if (text != first) others.push_back(std::move(text));
  }
  return Joined(others);
}

IpInfoEngine::~IpInfoEngine() { ResetRequests(0); }

template <class Start>
int IpInfoEngine::Queue(Start&& start) {
  const int slot = queue_.FreeSlot();
  char* area = queue_.Area(slot);
  const platform::LookupTask task = start(area);
  last_request_ = task;
  if (task == 0) return platform::LastSocketError();
  queue_.Append(task, slot);
  return 0;
}

int IpInfoEngine::ResetRequests(int n) {
  ClearError();
  queue_.Truncate(n);
  return 0;
}

int IpInfoEngine::ResolveName(std::string_view name) {
  ClearError();
  host_address_.clear();
  host_other_addresses_.clear();
  host_aliases_.clear();
  host_name_ = std::string(name);
  if (name.empty()) return 0;
  if (use_ipv6()) return ResolveIPv6Name(host_name_);
  if (queue_.full()) return Fail(kQueueFull, kQueueFullText);
  return Queue([&](char* area) {
    return platform::StartNameLookup(window(), kMsgHostDone, host_name_.c_str(), area,
                                     platform::kHostEntrySize);
  });
}

std::string IpInfoEngine::IPv6Text(const platform::SocketAddress& address) const {
  std::string text = platform::FormatNumeric(address);
  if (address.scope_id != 0 && text.find('%') == std::string::npos)
    text += "%" + std::to_string(address.scope_id);
  return text;
}

int IpInfoEngine::ResolveIPv6Name(const std::string& name) {
  platform::SocketAddress found;
  std::string canonical;
  bool any = false;
  const int status = platform::ResolveIPv6Host(name, false, &found, &canonical, &any);
  if (status != 0) {
    SetErrorFromTable(status);
  } else if (any) {
    host_address_ = IPv6Text(found);
  }
  const std::string description = status != 0 ? last_error_text() : std::string();
  FireRequestComplete(0, status, description);
  return status;
}

int IpInfoEngine::ResolveAddress(std::string_view address) {
  ClearError();
  if (queue_.full()) return Fail(kQueueFull, kQueueFullText);
  host_address_.clear();
  host_other_addresses_.clear();
  host_name_.clear();
  host_aliases_.clear();
  if (address.empty()) return 0;
  const std::string text(address);
  if (use_ipv6() || text.find(':') != std::string::npos) return ResolveIPv6Address(text);
  uint32_t ipv4 = 0;
  if (!platform::ParseIPv4(text, &ipv4))
    return Fail(kNoSuchHost, "Could not resolve remote host: No such host is known.");
  return Queue([&](char* area) {
    return platform::StartAddressLookup(window(), kMsgHostDone, ipv4, area,
                                        platform::kHostEntrySize);
  });
}

int IpInfoEngine::ResolveIPv6Address(const std::string& address) {
  platform::SocketAddress found;
  std::string canonical;
  bool any = false;
  const int status = platform::ResolveIPv6Host(address, true, &found, &canonical, &any);
  if (status != 0) {
    SetErrorFromTable(status);
    const std::string description = last_error_text();
    FireRequestComplete(0, status, description);
    return status;
  }
  if (any) {
    host_address_ = IPv6Text(found);
    if (!canonical.empty()) host_name_ = canonical;
  }
  FireRequestComplete(0, 0, {});
  return 0;
}

int IpInfoEngine::LookupServiceByPort(uint16_t port) {
  ClearError();
  if (queue_.full()) return Fail(kQueueFull, kQueueFullText);
  service_name_.clear();
  service_aliases_.clear();
  const uint16_t network_port = HostToNetwork(port);
  service_port_ = network_port;
  if (port == 0) return 0;
  return Queue([&](char* area) {
    return platform::StartServiceByPort(
        window(), kMsgServiceDone, network_port,
        service_protocol_.empty() ? nullptr : service_protocol_.c_str(), area,
        platform::kHostEntrySize);
  });
}

int IpInfoEngine::LookupServiceByName(std::string_view name) {
  ClearError();
  if (name.empty()) return 0;
  if (queue_.full()) return Fail(kQueueFull, kQueueFullText);
  service_aliases_.clear();
  service_port_ = 0;
  service_name_ = std::string(name);
  return Queue([&](char* area) {
    return platform::StartServiceByName(
        window(), kMsgServiceDone, service_name_.c_str(),
        service_protocol_.empty() ? nullptr : service_protocol_.c_str(), area,
        platform::kHostEntrySize);
  });
}

bool IpInfoEngine::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (message == kMsgHostDone) {
    OnHostLookupDone(wparam, lparam);
    return true;
  }
  if (message == kMsgServiceDone) {
    OnServiceLookupDone(wparam, lparam);
    return true;
  }
  return SocketEngine::WindowProc(message, wparam, lparam);
}

int IpInfoEngine::FindCompleted(uintptr_t task) {
  const int position = queue_.Find(task);
  if (position < 0) {
    platform::ForgetCancelledLookup(task);
    FireErrorEvent(kIpInfoError, kUnknownRequest, "Message for unknown request.");
  }
  return position;
}

void IpInfoEngine::OnHostLookupDone(uintptr_t task, intptr_t lparam) {
  const int position = FindCompleted(task);
  if (position < 0) return;
  const int status = AsyncStatus(lparam);
  if (status == 0) {
    const platform::HostEntry entry = platform::ReadHostEntry(queue_.Area(queue_.SlotAt(position)));
    host_address_.clear();
    if (!entry.addresses.empty()) host_address_ = platform::FormatIPv4(entry.addresses[0]);
    host_name_ = entry.name;
    host_aliases_ = Joined(entry.aliases);
    host_other_addresses_ = OtherHostAddresses(entry.addresses, host_address_);
  }
  queue_.RemoveAt(position);
  CompleteRequest(static_cast<int>(static_cast<uint32_t>(task)), status);
}

void IpInfoEngine::OnServiceLookupDone(uintptr_t task, intptr_t lparam) {
  const int position = FindCompleted(task);
  if (position < 0) return;
  const int status = AsyncStatus(lparam);
  if (status != 0) {
    service_port_ = NetworkToHost(static_cast<uint16_t>(service_port_));
  } else {
    const platform::ServiceEntry entry =
        platform::ReadServiceEntry(queue_.Area(queue_.SlotAt(position)));
    service_port_ = NetworkToHost(entry.network_port);
    service_name_ = entry.name;
    service_protocol_.clear();
    service_aliases_ = Joined(entry.aliases);
  }
  queue_.RemoveAt(position);
  CompleteRequest(static_cast<int>(static_cast<uint32_t>(task)), status);
}

void IpInfoEngine::CompleteRequest(int request_id, int status) {
  if (status == 0) {
    FireRequestComplete(request_id, 0, "OK");
    return;
  }
  SetErrorFromTable(status);
  const std::string description = last_error_text();
  FireRequestComplete(request_id, status, description);
}

void IpInfoEngine::FireRequestComplete(int request_id, int status, std::string_view description) {
  Raise(kIpInfoRequestComplete,
        {EventArg::Int(request_id), EventArg::Int(status), EventArg::Text(description)});
}

}  // namespace zentrik::ipinfo
