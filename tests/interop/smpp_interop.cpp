// SMPP against a real message centre: a refused and an accepted bind, submissions to one
// and to several recipients, the centre's own deliveries, queries, replace and cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "zentrik/smpp.h"

namespace zentrik::test {
namespace {

bool SmppText(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_SMPP_EVENT_CONNECTION_STATUS:
      return index != 1;
    case ZK_SMPP_EVENT_MESSAGE_IN:
      return true;
    case ZK_SMPP_EVENT_QUERY_RESULT:
      return index == 0 || index == 3;
    case ZK_SMPP_EVENT_PDU_TRACE:
      return index == 1 || index == 4 || index == 5;
    default:
      return index == 1;
  }
}

int64_t Arg(const std::string& text) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str()));
}

std::string ReadFile(const char* path) {
#ifdef _WIN32
  std::ifstream in(std::string("Z:") + path, std::ios::binary);  // the host's root is Z:
#else
  std::ifstream in(path, std::ios::binary);
#endif
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class MessageCentre : public ::testing::Test {
 protected:
  MessageCentre() : smpp(ZK_TEST_ENTRY_POINTS(SMPP), SmppText) {}
  void SetUp() override {
    const char* port = std::getenv("ZENTRIK_INTEROP_SMPP_PORT");
    ASSERT_NE(port, nullptr) << "run through scripts/interop";
    smpp.SetText(ZK_SMPP_PROP_REMOTE_HOST, "127.0.0.1");
    smpp.SetInt(ZK_SMPP_PROP_REMOTE_PORT, std::atoi(port));
    smpp.SetInt(ZK_SMPP_PROP_SMPP_VERSION, 1);  // 3.4, which the centre speaks
    smpp.SetInt(ZK_SMPP_PROP_TIMEOUT, 20);
  }
  int Connect(const std::string& user, const std::string& password) {
    int64_t values[2] = {Arg(user), Arg(password)};
    int lengths[2] = {0, 0};
    return SMPP_Do(smpp.object(), ZK_SMPP_METHOD_CONNECT, 2, values, lengths);
  }
  int Recipient(const std::string& address) {
    int64_t values[2] = {0, Arg(address)};
    int lengths[2] = {0, 0};
    return SMPP_Do(smpp.object(), ZK_SMPP_METHOD_ADD_RECIPIENT, 2, values, lengths);
  }

  ComponentHarness smpp;
};

TEST_F(MessageCentre, BindSubmitReceiveAndManage) {
#ifdef _WIN32
  const std::string tag = "dll";  // both builds use one centre: tell their messages apart
#else
  const std::string tag = "stand-in";
#endif
  EXPECT_NE(Connect("zentrik", "wrong"), 0);
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  ASSERT_EQ(Connect("zentrik", "secret"), 0) << smpp.LastError();
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 1);

  smpp.SetText(ZK_SMPP_PROP_SENDER_ADDRESS, "5550001");
  ASSERT_EQ(Recipient("5550100"), 0) << smpp.LastError();
  std::string id;
  ASSERT_EQ(smpp.CallText(ZK_SMPP_METHOD_SEND_MESSAGE, "hello " + tag, &id), 0) << smpp.LastError();
  EXPECT_EQ(id.rfind('m', 0), 0u) << id;
  EXPECT_EQ(smpp.GetText(ZK_SMPP_PROP_MESSAGE_ID), id);

  // The centre sends the message back; it arrives while the object waits.
  ASSERT_TRUE(smpp.PumpUntil([&] { return smpp.Count(ZK_SMPP_EVENT_MESSAGE_IN) > 0; },
                             [&] { smpp.Call(ZK_SMPP_METHOD_DO_EVENTS); }, 3000));
  const Event* in = smpp.Last(ZK_SMPP_EVENT_MESSAGE_IN);
  EXPECT_EQ(in->Text(0), "5550100");
  EXPECT_EQ(in->Text(3), "re: hello " + tag);

  ASSERT_EQ(smpp.CallText(ZK_SMPP_METHOD_QUERY_MESSAGE, id), 0) << smpp.LastError();
  const Event* q = smpp.Last(ZK_SMPP_EVENT_QUERY_RESULT);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Text(0), id);
  EXPECT_EQ(q->Int(1), 2);  // delivered
  const std::string changed = "changed " + tag;
  int64_t replace[2] = {Arg(id), Arg(changed)};
  int lengths[3] = {0, 0, 0};
  EXPECT_EQ(SMPP_Do(smpp.object(), ZK_SMPP_METHOD_REPLACE_MESSAGE, 2, replace, lengths), 0)
      << smpp.LastError();
  EXPECT_EQ(smpp.CallText(ZK_SMPP_METHOD_CANCEL_MESSAGE, id), 0) << smpp.LastError();
  EXPECT_EQ(smpp.Call(ZK_SMPP_METHOD_CHECK_LINK), 0) << smpp.LastError();
  ASSERT_EQ(smpp.Call(ZK_SMPP_METHOD_DISCONNECT), 0) << smpp.LastError();
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);

  const std::string log = ReadFile(std::getenv("ZENTRIK_INTEROP_SMPP_LOG"));
  EXPECT_NE(log.find("submit;5550001;5550100;hello " + tag + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("replace;" + id + ";changed " + tag + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find("cancel;" + id + "\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace zentrik::test
