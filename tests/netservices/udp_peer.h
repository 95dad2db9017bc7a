#pragma once
// A datagram peer for the datagram components' tests: a UDPPort object on 127.0.0.1 that
// records every request and answers each through a function of the test. It runs on the
// test's thread: the component under test dispatches its messages while it waits.
#include <functional>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "zentrik/udpport.h"

namespace zentrik::test {

class UdpPeer {
 public:
  // Returns the datagrams to send back to the request's source, in order.
  using Responder = std::function<std::vector<std::string>(const std::string& request)>;

  UdpPeer()
      : port_(ZK_TEST_ENTRY_POINTS(UDPPort), [](int id, int index) {
          return id % ZK_WIDE == ZK_UDPPORT_EVENT_DATA_IN && index < 2;
        }) {
    port_.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
    port_.SetInt(ZK_UDPPORT_PROP_ACTIVE, 1);
    port_.OnEvent([this](const Event& e) {
      if (e.id != ZK_UDPPORT_EVENT_DATA_IN) return;
      requests_.push_back(e.Text(0));
      if (!responder_) return;
      port_.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, e.Text(1));
      port_.SetInt(ZK_UDPPORT_PROP_REMOTE_PORT, e.Int(2));
      for (const std::string& reply : responder_(e.Text(0)))
        port_.CallBytes(ZK_UDPPORT_METHOD_SEND, reply);
    });
  }

  int port() { return port_.GetInt(ZK_UDPPORT_PROP_LOCAL_PORT); }
  void Respond(Responder responder) { responder_ = std::move(responder); }
  // Sends one datagram to 127.0.0.1:port.
  int SendTo(int port, const std::string& bytes) {
    port_.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.1");
    port_.SetInt(ZK_UDPPORT_PROP_REMOTE_PORT, port);
    return port_.CallBytes(ZK_UDPPORT_METHOD_SEND, bytes);
  }
  void DoEvents() { port_.Call(ZK_UDPPORT_METHOD_DO_EVENTS); }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  ComponentHarness port_;
  Responder responder_;
  std::vector<std::string> requests_;
};

}  // namespace zentrik::test
