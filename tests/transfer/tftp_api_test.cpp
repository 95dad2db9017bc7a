// TFTP through its public header, against a scripted datagram server on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/component_harness.h"
#include "support/test_datagram.h"
#include "support/test_files.h"
#include "zentrik/tftp.h"

namespace zentrik::test {
namespace {

bool TftpTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_TFTP_EVENT_ERROR:
      return index == 1;
    case ZK_TFTP_EVENT_TRANSFER_PROGRESS:
      return index == 3;
    default:
      return false;
  }
}

std::string Number(uint64_t n) {
  return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
}
std::string Data(uint64_t block, const std::string& bytes) {
  return std::string("\0\3", 2) + Number(block) + bytes;
}
std::string Ack(uint64_t block) { return std::string("\0\4", 2) + Number(block); }
std::string Request(int opcode, const std::string& file) {
  return std::string("\0", 1) + static_cast<char>(opcode) + file + std::string("\0octet\0", 7);
}

std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 511) % 26);
  return s;
}

// The server: its request port, and a second socket from which it answers, as real servers
// do. The script runs on a thread and records what went wrong.
class Server {
 public:
  using Script = std::function<void(Server&)>;
  void Run(Script script) {
    thread_ = std::thread([this, script] { script(*this); });
  }
  std::string Finish() {
    if (thread_.joinable()) thread_.join();
    return failures_;
  }
  // The next datagram on one of the sockets, which must be `expected`.
  void Expect(TestDatagram& on, const std::string& expected) {
    std::string got;
    if (!on.Receive(&got, &client_port)) {
      failures_ += "no datagram; ";
    } else if (got != expected) {
      failures_ += "unexpected datagram of " + std::to_string(got.size()) + " bytes; ";
    }
  }
  // True when nothing arrives within the time.
  bool Silent(TestDatagram& on, int ms) {
    std::string got;
    return !on.Receive(&got, nullptr, ms);
  }
  void Send(TestDatagram& from, const std::string& bytes) { from.SendTo(client_port, bytes); }

  TestDatagram request;
  TestDatagram transfer;
  uint16_t client_port = 0;
  std::string failures_;

 private:
  std::thread thread_;
};

class TftpTest : public ::testing::Test {
 protected:
  TftpTest() : client(ZK_TEST_ENTRY_POINTS(TFTP), TftpTextArg) {
    client.SetText(ZK_TFTP_PROP_REMOTE_HOST, "127.0.0.1");
    client.SetInt(ZK_TFTP_PROP_REMOTE_PORT, server.request.port());
    client.SetInt(ZK_TFTP_PROP_RETRANSMIT_TIMEOUT, 1);
    client.OnEvent([this](const Event& e) {
      if (e.id != ZK_TFTP_EVENT_TRANSFER_PROGRESS) return;
      counts.push_back(*reinterpret_cast<const int64_t*>(static_cast<intptr_t>(e.numbers[1])));
      percents.push_back(e.Int(2));
      received += e.Text(3);
    });
  }
  ~TftpTest() override { std::remove(file.c_str()); }

  Server server;
  ComponentHarness client;
  std::string file = "tftp_api_test.bin";
  std::vector<int64_t> counts;
  std::vector<int> percents;
  std::string received;
};

TEST_F(TftpTest, GetFollowsTheServerPortSurvivesLossAndDoublesAndIgnoresStrangers) {
  const std::string content = Pattern(1024);
  server.Run([&](Server& s) {
    s.Expect(s.request, Request(1, "a.bin"));
    TestDatagram stranger;
    stranger.SendTo(s.client_port, "\0\3");  // too short: fixes no server port
    s.Send(s.transfer, Data(1, content.substr(0, 512)));
    s.Send(s.transfer, Data(1, content.substr(0, 512)));  // doubled
    s.Expect(s.transfer, Ack(1));
    s.Expect(s.transfer, Ack(1));                      // the doubled block is acknowledged again
    stranger.SendTo(s.client_port, Data(2, "wrong"));  // another port: ignored
    s.Send(s.transfer, Data(2, content.substr(512)));
    s.Expect(s.transfer, Ack(2));  // lost: no answer, so the client sends it again
    s.Expect(s.transfer, Ack(2));
    s.Send(s.transfer, Data(3, ""));
    s.Expect(s.transfer, Ack(3));
  });
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "a.bin");
  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, file);
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), 0) << client.LastError();
  EXPECT_EQ(server.Finish(), "");
  EXPECT_EQ(ReadWholeFile(file), content);
  EXPECT_EQ(received, content);
  EXPECT_EQ(counts, (std::vector<int64_t>{512, 1024, 1024}));
  EXPECT_EQ(client.Count(ZK_TFTP_EVENT_TRANSFER_STARTED), 1);
  EXPECT_EQ(client.Count(ZK_TFTP_EVENT_TRANSFER_ENDED), 1);
  EXPECT_EQ(client.Last(ZK_TFTP_EVENT_TRANSFER_ENDED)->Int(0), 1);
  EXPECT_EQ(client.GetInt(ZK_TFTP_PROP_IDLE), 1);
}

TEST_F(TftpTest, PutSendsBlocksReportsPercentAndWaitsPastAWrongAckWithoutResending) {
  const std::string content = Pattern(1000);
  { std::ofstream(file, std::ios::binary) << content; }
  server.Run([&](Server& s) {
    s.Expect(s.request, Request(2, "b.bin"));
    s.Send(s.transfer, Ack(0));
    s.Expect(s.transfer, Data(1, content.substr(0, 512)));
    s.Send(s.transfer, Ack(0));  // a stale answer: reported, but no resend follows
    if (!s.Silent(s.transfer, 300)) s.failures_ += "resent after a wrong answer; ";
    s.Send(s.transfer, Ack(1));
    s.Expect(s.transfer, Data(2, content.substr(512)));
    s.Send(s.transfer, Ack(2));
  });
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "b.bin");
  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, file);
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_PUT_FILE), 0) << client.LastError();
  EXPECT_EQ(server.Finish(), "");
  EXPECT_EQ(counts, (std::vector<int64_t>{512, 1000}));
  EXPECT_EQ(percents, (std::vector<int>{51, 100}));
  ASSERT_EQ(client.Count(ZK_TFTP_EVENT_ERROR), 1);
  EXPECT_EQ(client.Last(ZK_TFTP_EVENT_ERROR)->Int(0), ZK_TFTP_ERR_INVALID_RESPONSE);
  EXPECT_EQ(client.Last(ZK_TFTP_EVENT_TRANSFER_ENDED)->Int(0), 0);
}

TEST_F(TftpTest, PutOfAnEmptyFileSendsOneEmptyBlock) {
  { std::ofstream(file, std::ios::binary); }
  server.Run([&](Server& s) {
    s.Expect(s.request, Request(2, "e"));
    s.Send(s.transfer, Ack(0));
    s.Expect(s.transfer, Data(1, ""));
    s.Send(s.transfer, Ack(1));
  });
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "e");
  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, file);
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_PUT_FILE), 0) << client.LastError();
  EXPECT_EQ(server.Finish(), "");
}

TEST_F(TftpTest, BlockNumbersWrapPast65535) {
  constexpr uint64_t kBlocks = 65537;  // the last one empty, numbered 1 on the wire
  const std::string block(512, 'z');
  server.Run([&](Server& s) {
    s.Expect(s.request, Request(1, "big"));
    for (uint64_t b = 1; b <= kBlocks && s.failures_.empty(); ++b) {
      s.Send(s.transfer, Data(b, b == kBlocks ? "" : block));
      s.Expect(s.transfer, Ack(b));
    }
  });
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "big");
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), 0) << client.LastError();
  EXPECT_EQ(server.Finish(), "");
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), static_cast<int64_t>((kBlocks - 1) * 512));
  EXPECT_EQ(client.Count(ZK_TFTP_EVENT_TRANSFER_ENDED), 1);
}

TEST_F(TftpTest, FailuresNeverReportSuccess) {
  struct Case {
    const char* name;
    std::function<void(Server&)> script;
    int method;
    int code;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"server error",
       [](Server& s) {
         s.Expect(s.request, Request(1, "f"));
         s.Send(s.transfer, std::string("\0\5\0\1File not found\0", 19));
       },
       ZK_TFTP_METHOD_GET_FILE, ZK_TFTP_ERR_SERVER_ERROR, "Server error: [1] File not found."},
      {"no answer",
       [](Server& s) {
         s.Expect(s.request, Request(1, "f"));
         s.Expect(s.request, Request(1, "f"));  // one retransmission, then the time-out
       },
       ZK_TFTP_METHOD_GET_FILE, 301, "Timeout."},
      {"put answered with data",
       [](Server& s) {
         s.Expect(s.request, Request(2, "f"));
         s.Send(s.transfer, Data(1, "x"));
       },
       ZK_TFTP_METHOD_PUT_FILE, ZK_TFTP_ERR_INVALID_RESPONSE, "Invalid server response."},
  };
  { std::ofstream(file, std::ios::binary) << "x"; }
  client.SetInt(ZK_TFTP_PROP_MAX_RETRANSMITS, 1);
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "f");
  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, file);
  for (const Case& c : cases) {
    Server s;
    client.SetInt(ZK_TFTP_PROP_REMOTE_PORT, s.request.port());
    s.Run(c.script);
    EXPECT_EQ(client.Call(c.method), c.code) << c.name;
    EXPECT_EQ(client.LastError(), c.text) << c.name;
    EXPECT_EQ(s.Finish(), "") << c.name;
  }
}

TEST_F(TftpTest, RefusalsBeforeAnythingIsSent) {
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, std::string(600, 'n'));
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), ZK_TFTP_ERR_PACKET_TOO_LARGE);
  EXPECT_EQ(client.LastError(), "Packet too large.");
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "x");
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_PUT_FILE), ZK_TFTP_ERR_NO_LOCAL_FILE);
  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, "no/such/dir/file");
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_PUT_FILE), ZK_TFTP_ERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), ZK_TFTP_ERR_CANNOT_OPEN_FILE);
  EXPECT_TRUE(server.Silent(server.request, 50));
}

TEST_F(TftpTest, InterruptFromAnEventEndsTheTransferAtOnce) {
  server.Run([&](Server& s) {
    s.Expect(s.request, Request(1, "i"));
    s.Send(s.transfer, Data(1, std::string(512, 'q')));
  });
  client.OnEvent([this](const Event& e) {
    if (e.id == ZK_TFTP_EVENT_TRANSFER_PROGRESS) client.Call(ZK_TFTP_METHOD_INTERRUPT);
  });
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "i");
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), ZK_TFTP_ERR_NOT_ACTIVE);
  EXPECT_EQ(client.Count(ZK_TFTP_EVENT_TRANSFER_ENDED), 0);
  EXPECT_EQ(server.Finish(), "");
}

TEST_F(TftpTest, DefaultsAndConfig) {
  EXPECT_EQ(client.GetInt(ZK_TFTP_PROP_MAX_RETRANSMITS), 3);
  EXPECT_EQ(client.GetInt(ZK_TFTP_PROP_TIMEOUT), 60);
  EXPECT_EQ(client.Config("TransferMode"), "0");
  EXPECT_EQ(client.Config("TransferMode=1"), "");
  EXPECT_EQ(client.Config("TransferMode"), "1");
  EXPECT_EQ(client.SetInt(ZK_TFTP_PROP_IDLE, 0), -1);
}

}  // namespace
}  // namespace zentrik::test
