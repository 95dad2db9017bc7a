#pragma once
// UDPPort through the datagram harness: sending, and activation on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "transport/datagram_harness.h"
#include "zentrik/udpport.h"

namespace datagram_test {

class Udp : public Object {
 public:
  Udp()
      : Object(ZK_TEST_ENTRY_POINTS(UDPPort),
               {{ZK_UDPPORT_EVENT_DATA_IN, "bti"}, {ZK_UDPPORT_EVENT_ERROR, "it"}},
               ZK_UDPPORT_METHOD_DO_EVENTS) {}
  int Send(const std::string& bytes) { return Do(ZK_UDPPORT_METHOD_SEND, {bytes}); }
  // Active on 127.0.0.1 with a port chosen by the system; returns it.
  int Open() {
    SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
    EXPECT_EQ(Set(ZK_UDPPORT_PROP_ACTIVE, 1), 0) << Error();
    return static_cast<int>(Get(ZK_UDPPORT_PROP_LOCAL_PORT));
  }
  void Target(int port) {
    SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.1");
    Set(ZK_UDPPORT_PROP_REMOTE_PORT, port);
  }
};

}  // namespace datagram_test
