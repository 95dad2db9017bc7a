#pragma once
// The ICMP engine: a raw socket (ICMP, or ICMPv6 with UseIPv6) that builds every outgoing
// message itself and checks the checksum of every incoming one; or, with UseICMPDLL, the
// system ICMP library, whose echo requests are answered from inside the send. ICMPPort uses
// it as it is; Ping, TraceRoute and the IP monitor derive from it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/optional_libraries.h"
#include "transport/udp_datagram_engine.h"

namespace zentrik {

// The events an ICMP engine raises, by meaning.
enum IcmpEvent : int {
  kIcmpDataIn = 1,
  kIcmpError = 2,
  kIcmpReadyToSend = 3,
};

enum IcmpCode : int {
  kMessageTooLong = 118,
  kMessageTooShort = 119,
  kIcmpLibraryFailed = 120,
};

class IcmpEngine : public DatagramEngine {
 public:
  IcmpEngine();
  ~IcmpEngine() override;

  // Defaults and the message buffer (MaxMessageSize 2048); 0 when it cannot be had.
  int Init();

  // With UseICMPDLL "active" means an open library handle, else an open raw socket.
  bool IsActive() const override;
  int SetActive(bool on);
  // Sends the data as one message of MessageType and MessageCode to RemoteHost.
  int Send(std::string_view data);

  int SetRemoteHost(std::string_view text);
  std::string GetLocalHost() override;
  int SetLocalHost(std::string_view text) override;
  int SetUseConnection(bool on);
  int SetMaxPacketSize(int size);
  int GetMaxMessageSize() const { return static_cast<int>(capacity()) - 4; }
  int GetTimeToLive();
  int SetMessageType(int type) {
    message_type_ = static_cast<uint8_t>(type);
    return 0;
  }
  int GetMessageType() const { return message_type_; }
  int SetMessageCode(int code) {
    message_code_ = static_cast<uint8_t>(code);
    return 0;
  }
  int GetMessageCode() const { return message_code_; }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // A message has arrived: type, code, the bytes after the 4-byte header, whether the
  // checksum matched, and the sender (text, or its address bytes in raw source mode). A
  // nonzero result stops the receive loop and becomes its result.
  virtual int FireDataIn(int type, int code, std::string_view data, bool checksum_valid,
                         std::string_view source);
  virtual void FireError(int code, std::string_view text);
  int FireReadyToSend() override;

 protected:
  int Receive(int mode) override;

  uint8_t message_type_ = 0;
  uint8_t message_code_ = 0;
  bool use_connection_ = false;
  bool use_icmp_dll_ = false;
  // Whole IP packets, undecoded, on a socket of protocol 0 (the IP monitor).
  bool capture_mode_ = false;
  // Sources as address bytes instead of text (TraceRoute).
  bool raw_source_mode_ = false;
  bool dont_fragment_ = false;

 private:
  int OpenRawSocket();
  int SetLibraryActive(bool on);
  int SendRaw(std::string_view data);
  int SendThroughLibrary(std::string_view data);
  // Delivers one received packet; a nonzero result ends the loop.
  int Deliver(std::string_view packet, const platform::SocketAddress& from);
  std::string SourceOf(const platform::SocketAddress& from) const;

  platform::LibraryHandle library_handle_ = platform::kNoLibraryHandle;

  friend struct IcmpSettings;
};

}  // namespace zentrik
