#pragma once
// The multicast engine: a datagram socket (port sharing on by default) that joins and leaves
// groups, chooses the interfaces for sending and for joins, and sets the multicast
// time-to-live and loopback. Receiving and the events work as in the datagram engine.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/udp_socket.h"

namespace zentrik {

class McastEngine : public UdpSocket {
 public:
  // Defaults and the 2048-byte buffer; 0 when the buffer cannot be had.
  int Init();

  int SetActive(bool on);
  int Send(std::string_view bytes);

  int SetLocalPort(int port);
  int SetLocalHost(std::string_view text) override;
  int SetMaxPacketSize(int size);
  int SetLoopback(bool on);
  bool loopback() const { return loopback_; }
  int SetTimeToLive(int value);
  int multicast_ttl() const { return multicast_ttl_; }
  int SetSendInterface(std::string_view text);
  std::string GetSendInterface();
  int SetReceiveInterface(std::string_view text);
  std::string GetReceiveInterface();
  // A group without a sign is joined (now when active, and at each activation); "+group"
  // joins once and "-group" leaves, neither being remembered.
  int SetMulticastGroup(std::string_view text);
  std::string GetMulticastGroup();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

 private:
  std::string FormatInterface(uint32_t ipv4, const platform::SocketAddress& ipv6);
  int Open();

  int multicast_ttl_ = 7;
  uint32_t send_interface_ = 0;
  uint32_t receive_interface_ = 0;
  uint32_t group_ = 0;
  platform::SocketAddress send_interface_v6_ = platform::SocketAddress::AnyIPv6();
  platform::SocketAddress receive_interface_v6_ = platform::SocketAddress::AnyIPv6();
  platform::SocketAddress group_v6_ = platform::SocketAddress::AnyIPv6();
  bool loopback_ = true;

  friend struct McastSettings;
};

}  // namespace zentrik
