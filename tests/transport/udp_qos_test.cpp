// QOS flows of a connected UDPPort, with the system QOS library played by a replaced table.
#include <gtest/gtest.h>

#include "datagram_harness.h"
#include "platform/optional_libraries.h"
#include "zentrik/udpport.h"

namespace {

using zentrik::platform::LibraryHandle;
using zentrik::platform::QosFunctions;
using zentrik::platform::QosLibrary;
using zentrik::platform::SocketAddress;
using zentrik::platform::SocketHandle;

struct FakeQos {
  static inline bool create_ok = true;
  static inline bool add_ok = true;
  static inline int added = 0;
  static inline int removed = 0;
  static inline int traffic_type = -1;

  static bool Create(LibraryHandle* handle, unsigned* error) {
    *handle = 5;
    *error = 0x57;
    return create_ok;
  }
  static void Close(LibraryHandle) {}
  static bool Add(LibraryHandle, SocketHandle, const SocketAddress& to, int type, uint32_t* id,
                  unsigned* error) {
    traffic_type = type;
    EXPECT_EQ(to.port, 9);
    if (!add_ok) {
      *error = 0x32;
      return false;
    }
    *id = 77;
    ++added;
    return true;
  }
  static bool Remove(LibraryHandle, SocketHandle, uint32_t id) {
    EXPECT_EQ(id, 77u);
    ++removed;
    return true;
  }
};

class QosFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QosFunctions();
    QosFunctions() = QosLibrary{&FakeQos::Create, &FakeQos::Close, &FakeQos::Add, &FakeQos::Remove};
    FakeQos::create_ok = FakeQos::add_ok = true;
    FakeQos::added = FakeQos::removed = 0;
  }
  void TearDown() override { QosFunctions() = saved_; }

  // A connected UDPPort asking for the Voice traffic type.
  static void Prepare(datagram_test::Object& u) {
    u.Config("QOSTrafficType=Voice");
    u.Config("UseConnection=True");
    u.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
    u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.1");
    u.Set(ZK_UDPPORT_PROP_REMOTE_PORT, 9);
  }

 private:
  QosLibrary saved_;
};

TEST_F(QosFlow, ConnectedSocketJoinsAndLeavesItsFlow) {
  datagram_test::Object u(ZK_TEST_ENTRY_POINTS(UDPPort), {}, ZK_UDPPORT_METHOD_DO_EVENTS);
  Prepare(u);
  ASSERT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 1), 0) << u.Error();
  EXPECT_EQ(FakeQos::added, 1);
  EXPECT_EQ(FakeQos::traffic_type, 4);
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 0), 0);
  EXPECT_EQ(FakeQos::removed, 1);
}

TEST_F(QosFlow, FailuresCloseTheSocketWithTheirTexts) {
  datagram_test::Object u(ZK_TEST_ENTRY_POINTS(UDPPort), {}, ZK_UDPPORT_METHOD_DO_EVENTS);
  Prepare(u);
  FakeQos::add_ok = false;
  EXPECT_EQ(u.Set(ZK_UDPPORT_PROP_ACTIVE, 1), ZK_UDPPORT_ERR_QOS_FLOW);
  EXPECT_EQ(u.Error(), "Could not set QOS parameters on socket (error 0x32).");
  EXPECT_EQ(u.Get(ZK_UDPPORT_PROP_ACTIVE), 0);

  datagram_test::Object v(ZK_TEST_ENTRY_POINTS(UDPPort), {}, ZK_UDPPORT_METHOD_DO_EVENTS);
  Prepare(v);
  FakeQos::create_ok = false;
  EXPECT_EQ(v.Set(ZK_UDPPORT_PROP_ACTIVE, 1), ZK_UDPPORT_ERR_QOS_INIT);
  EXPECT_EQ(v.Error(), "Could not initialize the QOS/QWave subsystem (error 0x57).");
  EXPECT_EQ(v.Get(ZK_UDPPORT_PROP_ACTIVE), 0);
}

}  // namespace
