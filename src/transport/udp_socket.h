#pragma once
// The datagram engine: one UDP socket, IPv4 or IPv6, a remote address and port to send to
// (or a connected peer), a local address and port to bind, and delivery of every received
// datagram through FireDataIn. UDPPort uses it as it is; the DNS, MX, NetClock, SysLog and
// TFTP engines derive from it and replace the three Fire operations.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/optional_libraries.h"
#include "transport/udp_datagram_engine.h"

namespace zentrik {

// The events a datagram engine raises, by meaning.
enum DatagramEvent : int {
  kDatagramDataIn = 1,
  kDatagramError = 2,
  kDatagramReadyToSend = 3,
};

class UdpSocket : public DatagramEngine {
 public:
  UdpSocket();
  ~UdpSocket() override;

  // Defaults and the 8192-byte datagram buffer; 0 when the buffer cannot be had.
  int Init();

  int SetActive(bool on);
  // Sends one datagram to RemoteHost:RemotePort (or over the connection).
  int Send(std::string_view bytes);

  int SetRemoteHost(std::string_view text);
  int SetRemotePort(int port);
  int GetRemotePort() const { return remote_port_; }
  int SetLocalPort(int port);
  int GetLocalPort();
  std::string GetLocalHost() override;
  int SetLocalHost(std::string_view text) override;
  int SetUseConnection(bool on);
  int SetMaxPacketSize(int size);

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // A datagram has arrived: a nonzero result stops the receive loop and becomes its result.
  virtual int FireDataIn(std::string_view data, std::string_view source, int port);
  // An error found while receiving.
  virtual void FireError(int code, std::string_view text);
  // The socket can send.
  int FireReadyToSend() override;

  // The receive loop under the name the protocol engines know.

 protected:
  int Receive(int mode) override;
  int CloseSocket() override;
  // Joins the connected socket to a QOS flow (new socket) or leaves it (old socket).
  int ApplyQosFlow(platform::SocketHandle old_socket, platform::SocketHandle new_socket,
                   const platform::SocketAddress* destination);
  // Opens the datagram socket of the address family in use and binds it to the local
  // address and port; on failure the socket is closed again.
  int OpenBoundSocket();
  // Starts the read and write notifications; on failure the socket is closed.
  int SelectNotifications();

  int remote_port_ = 0;
  int local_port_ = 0;
  bool use_connection_ = false;
  bool share_local_port_ = false;
  // The multicast engine reports a reset as any other receive error and measures its
  // time-out from sends only.
  bool reset_means_unreachable_ = true;
  bool rearm_on_delivery_ = true;

 private:
  int Open();
  // One datagram into the buffer: its length, or -1 with the code in *error.
  int ReadOne(platform::SocketAddress* from, int* error);

  platform::LibraryHandle qos_handle_ = 0;
  bool has_qos_handle_ = false;
  uint32_t qos_flow_id_ = 0;

  friend struct UdpSocketSettings;
};

}  // namespace zentrik
