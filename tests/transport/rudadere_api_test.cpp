// RUDadere as an application sees it: listening, taking and refusing clients, lines in both
// directions, file sends, closes from inside events and the answers for unknown ids.
#include "zentrik/rudadere.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/test_socket.h"

namespace {

using zentrik::test::TestSocket;

// The test's own client: a plain blocking socket whose reads give up after a few seconds.
class BlockingClient {
 public:
  bool Connect(int port) {
    s_ = TestSocket::Connect(static_cast<uint16_t>(port));
    if (s_.valid()) s_.SetReceiveTimeout(5000);
    return s_.valid();
  }
  bool Send(std::string_view bytes) { return s_.SendAll(bytes); }
  // Exactly n bytes, or fewer when the peer closes or the time runs out.
  std::string Receive(size_t n) {
    std::string out(n, '\0');
    size_t got = 0;
    while (got < n) {
      const long r = s_.Receive(out.data() + got, n - got);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    out.resize(got);
    return out;
  }
  // True when the peer has closed (the end of the stream, or a reset).
  bool PeerClosed() {
    char c;
    return s_.Receive(&c, 1) <= 0;
  }
  int LocalPort() const { return s_.port(); }
  void Close() { s_.Close(); }

 private:
  TestSocket s_;
};

int64_t Addr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }
const char* Str(int64_t v) { return reinterpret_cast<const char*>(static_cast<intptr_t>(v)); }

struct Event {
  int id;
  std::vector<int64_t> numbers;  // integer arguments, in order
  std::string text;              // the text or bytes argument
  int eol = -1;                  // DataIn only
};

class RUDadereTest : public testing::Test {
 protected:
  void SetUp() override {
    server_ = RUDadere_Create(&RUDadereTest::OnEvent, this);
    ASSERT_NE(server_, nullptr);
  }
  void TearDown() override {
    if (server_) RUDadere_Destroy(server_);
  }

  static int ZK_CALL OnEvent(void* context, int id, int count, int64_t* values, int* lengths) {
    auto* self = static_cast<RUDadereTest*>(context);
    Event e{id, {}, {}};
    switch (id) {
      case ZK_RUDADERE_EVENT_CONNECTION_REQUEST:
        e.text = Str(values[0]);
        e.numbers = {values[1]};
        if (!self->accept_) values[2] = 0;
        break;
      case ZK_RUDADERE_EVENT_DATA_IN:
        e.numbers = {values[0]};
        e.text.assign(Str(values[1]), static_cast<size_t>(lengths[1]));
        e.eol = static_cast<int>(values[2]);
        break;
      case ZK_RUDADERE_EVENT_ERROR:
        e.numbers = {values[0]};
        e.text = Str(values[1]);
        break;
      default:  // Connected, Disconnected: id, code, text; ReadyToSend: id
        for (int i = 0; i < count && i < 2; ++i) e.numbers.push_back(values[i]);
        if (count > 2) e.text = Str(values[2]);
        break;
    }
    self->events_.push_back(e);
    if (self->on_event_) self->on_event_(self->events_.back());
    return 0;
  }

  int Listen() {
    EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LOCAL_HOST, 0, Addr("127.0.0.1"), 0), 0);
    EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LISTENING, 0, 1, 0), 0);
    return static_cast<int>(RUDadere_Get(server_, ZK_RUDADERE_PROP_LOCAL_PORT, 0, nullptr));
  }
  // Pumps the server until the condition holds (or gives up after a bounded number of steps).
  bool PumpUntil(const std::function<bool()>& done, int steps = 2000) {
    for (int i = 0; i < steps && !done(); ++i) {
      int64_t none[1] = {0};
      RUDadere_Do(server_, ZK_RUDADERE_METHOD_DO_EVENTS, 0, none, nullptr);
    }
    return done();
  }
  int Count(int id) const {
    int n = 0;
    for (const Event& e : events_) n += e.id == id;
    return n;
  }
  bool Has(int id) const { return Count(id) > 0; }
  // Lets whatever is still queued arrive, to show that nothing more does.
  void Settle() {
    PumpUntil([] { return false; }, 25);
  }
  const Event* Last(int id) const {
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
  std::string Data() const {
    std::string all;
    for (const Event& e : events_)
      if (e.id == ZK_RUDADERE_EVENT_DATA_IN) all += e.text + (e.eol ? "|" : "~");
    return all;
  }
  int Config(const char* setting, std::string* answer = nullptr) {
    int64_t args[2] = {Addr(setting), 0};
    const int code = RUDadere_Do(server_, ZK_RUDADERE_METHOD_CONFIG, 2, args, nullptr);
    if (answer) *answer = args[1] ? Str(args[1]) : "";
    return code;
  }
  int Do(int method, std::vector<int64_t> args, std::vector<int> lengths = {}) {
    lengths.resize(args.size() + 1, 0);
    return RUDadere_Do(server_, method, static_cast<int>(args.size()), args.data(), lengths.data());
  }
  // Connects a client and pumps until the server reports it; returns its connection id.
  int Accept(BlockingClient& client, int port) {
    const size_t before = events_.size();
    EXPECT_TRUE(client.Connect(port));
    EXPECT_TRUE(PumpUntil([&] {
      for (size_t i = before; i < events_.size(); ++i)
        if (events_[i].id == ZK_RUDADERE_EVENT_CONNECTED) return true;
      return false;
    }));
    const Event* e = Last(ZK_RUDADERE_EVENT_CONNECTED);
    return e ? static_cast<int>(e->numbers[0]) : 0;
  }

  zk_object* server_ = nullptr;
  std::vector<Event> events_;
  bool accept_ = true;
  std::function<void(const Event&)> on_event_;
};

TEST_F(RUDadereTest, ListeningSettings) {
  std::string answer;
  EXPECT_EQ(Config("MaxConnections", &answer), 0);
  EXPECT_EQ(answer, "1021");
  EXPECT_EQ(Config("MaxConnections=100"), 0);
  EXPECT_EQ(Config("MaxConnections", &answer), 0);
  EXPECT_EQ(answer, "103");
  EXPECT_EQ(Config("InBufferSize=32768"), 0);
  EXPECT_EQ(Config("InBufferSize", &answer), 0);
  EXPECT_EQ(answer, "32768");
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_DEFAULT_MAX_LINE_LENGTH, 0, 0, 0), 10022);
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_BACKLOG, 0, nullptr), 0x7FFFFFFF);
  const int port = Listen();
  EXPECT_GT(port, 0);  // the port the system chose
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_LISTENING, 0, nullptr), 1);
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LISTENING, 0, 1, 0), 104);
  EXPECT_STREQ(RUDadere_GetLastError(server_), "RUDadere is already listening.");
  EXPECT_EQ(Config("MaxConnections=10"), 108);
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LOCAL_PORT, 0, 1234, 0), 106);
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LOCAL_HOST, 0, Addr("127.0.0.1"), 0), 107);
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LISTENING, 0, 0, 0), 0);
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_LISTENING, 0, nullptr), 0);
}

TEST_F(RUDadereTest, ClientsAreAnnouncedAndDescribed) {
  const int port = Listen();
  BlockingClient a, b, c;
  EXPECT_EQ(Accept(a, port), 1);
  const Event* request = Last(ZK_RUDADERE_EVENT_CONNECTION_REQUEST);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->text, "127.0.0.1");
  EXPECT_EQ(request->numbers[0], a.LocalPort());
  const Event* connected = Last(ZK_RUDADERE_EVENT_CONNECTED);
  EXPECT_EQ(connected->numbers, (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(connected->text, "OK");
  EXPECT_EQ(Accept(b, port), 2);
  EXPECT_EQ(Accept(c, port), 3);
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 3);
  EXPECT_STREQ(Str(RUDadere_Get(server_, ZK_RUDADERE_PROP_REMOTE_HOST, 2, nullptr)), "127.0.0.1");
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_REMOTE_PORT, 2, nullptr), b.LocalPort());
  EXPECT_STREQ(Str(RUDadere_Get(server_, ZK_RUDADERE_PROP_LOCAL_ADDRESS, 2, nullptr)), "127.0.0.1");
  EXPECT_STREQ(Str(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_ID, 3, nullptr)), "3");
  std::string answer;
  EXPECT_EQ(Config("ConnectionUID[2]", &answer), 0);
  EXPECT_EQ(answer, "16777217");  // uids count on from 0xFFFFFF
  EXPECT_EQ(Config("ClientSocketHandle[9]", &answer), 0);
  EXPECT_EQ(answer, "0");

  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_DISCONNECT, {2}), 0);
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_DISCONNECTED); }));
  EXPECT_TRUE(b.PeerClosed());
  EXPECT_EQ(Config("ConnectionList", &answer), 0);
  EXPECT_EQ(answer, "1 3");
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 2);
  BlockingClient d;
  EXPECT_EQ(Accept(d, port), 2);  // the lowest free slot is taken again
}

TEST_F(RUDadereTest, UnknownConnectionIds) {
  Listen();
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTED, 5, nullptr), 0);
  EXPECT_STREQ(RUDadere_GetLastError(server_), "Invalid ConnectionId");
  // A Set for a missing id returns 432 at once: the last error code and text stay.
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_DISCONNECT, {5}), 126);
  for (int property : {ZK_RUDADERE_PROP_EOL, ZK_RUDADERE_PROP_LINE_MODE}) {
    EXPECT_EQ(RUDadere_Set(server_, property, 5, Addr("\n"), 1), 432);
    EXPECT_EQ(RUDadere_GetLastErrorCode(server_), 126);
    EXPECT_STREQ(RUDadere_GetLastError(server_), "Invalid ConnectionId");
  }
  EXPECT_STREQ(Str(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_ID, 5, nullptr)), "");
  EXPECT_EQ(RUDadere_GetLastErrorCode(server_), 432);
  EXPECT_EQ(RUDadere_CheckIndex(server_, ZK_RUDADERE_PROP_ACCEPT_DATA, 5), 280);
  EXPECT_EQ(RUDadere_CheckIndex(server_, ZK_RUDADERE_PROP_TIMEOUT, 5), 280);
  EXPECT_EQ(RUDadere_CheckIndex(server_, ZK_RUDADERE_PROP_DEFAULT_EOL, 5), 0);
  for (int method : {ZK_RUDADERE_METHOD_DISCONNECT, ZK_RUDADERE_METHOD_INTERRUPT}) {
    EXPECT_EQ(Do(method, {5}), 126);
    EXPECT_STREQ(RUDadere_GetLastError(server_), "Invalid ConnectionId");
  }
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_LINE, {5, Addr("x")}), 126);
}

TEST_F(RUDadereTest, LinesBothWays) {
  RUDadere_Set(server_, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, Addr("\r\n"), 2);
  const int port = Listen();
  BlockingClient client;
  const int id = Accept(client, port);
  ASSERT_TRUE(client.Send("one\r\ntwo\r\nthr"));
  EXPECT_TRUE(PumpUntil([&] { return Count(ZK_RUDADERE_EVENT_DATA_IN) == 2; }));
  ASSERT_TRUE(client.Send("ee\r\n"));
  EXPECT_TRUE(PumpUntil([&] { return Count(ZK_RUDADERE_EVENT_DATA_IN) == 3; }));
  EXPECT_EQ(Data(), "one|two|three|");

  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_LINE, {id, Addr("hello")}), 0);
  EXPECT_EQ(client.Receive(7), "hello\r\n");
  const char raw[] = {'a', 0, 'b'};
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND, {id, Addr(raw)}, {0, 3}), 0);
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_BYTES_SENT, id, nullptr), 3);
  EXPECT_EQ(client.Receive(3), std::string(raw, 3));
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_OUTGOING_DATA, id, Addr("xyz"), 3), 0);
  EXPECT_EQ(client.Receive(3), "xyz");

  // Line mode: any CR or LF ends a line.
  EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_LINE_MODE, id, 1, 0), 0);
  events_.clear();
  ASSERT_TRUE(client.Send("a\rb\nc\r\n"));
  EXPECT_TRUE(PumpUntil([&] { return Count(ZK_RUDADERE_EVENT_DATA_IN) == 3; }));
  EXPECT_EQ(Data(), "a|b|c|");
}

TEST_F(RUDadereTest, RefusedClientSeesTheCloseAndNoEvent) {
  const int port = Listen();
  accept_ = false;
  BlockingClient client;
  ASSERT_TRUE(client.Connect(port));
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_CONNECTION_REQUEST); }));
  EXPECT_TRUE(client.PeerClosed());
  Settle();
  EXPECT_FALSE(Has(ZK_RUDADERE_EVENT_CONNECTED));
  EXPECT_FALSE(Has(ZK_RUDADERE_EVENT_DISCONNECTED));
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 0);
}

TEST_F(RUDadereTest, CloseFromTheRequestEventTurnsTheClientAway) {
  const int port = Listen();
  // The first client takes slot 1; its request handler closes it before it is accepted.
  on_event_ = [&](const Event& e) {
    if (e.id == ZK_RUDADERE_EVENT_CONNECTION_REQUEST) Do(ZK_RUDADERE_METHOD_DISCONNECT, {1});
  };
  BlockingClient client;
  ASSERT_TRUE(client.Connect(port));
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_CONNECTION_REQUEST); }));
  on_event_ = nullptr;
  EXPECT_TRUE(client.PeerClosed());
  Settle();
  EXPECT_FALSE(Has(ZK_RUDADERE_EVENT_CONNECTED));
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 0);
  BlockingClient next;
  EXPECT_EQ(Accept(next, port), 1);
}

TEST_F(RUDadereTest, ClientThatClosesFreesItsSlot) {
  const int port = Listen();
  {
    BlockingClient client;
    EXPECT_EQ(Accept(client, port), 1);
  }
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_DISCONNECTED); }));
  const Event* e = Last(ZK_RUDADERE_EVENT_DISCONNECTED);
  EXPECT_EQ(e->numbers, (std::vector<int64_t>{1, 0}));
  EXPECT_EQ(e->text, "OK");
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 0);
  BlockingClient next;
  EXPECT_EQ(Accept(next, port), 1);
}

TEST_F(RUDadereTest, DisconnectInsideDataInClosesOnceAfterTheLines) {
  RUDadere_Set(server_, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, Addr("\n"), 1);
  const int port = Listen();
  BlockingClient client;
  const int id = Accept(client, port);
  on_event_ = [&](const Event& e) {
    if (e.id == ZK_RUDADERE_EVENT_DATA_IN && e.text == "quit") {
      EXPECT_EQ(Do(ZK_RUDADERE_METHOD_DISCONNECT, {id}), 0);
    }
  };
  ASSERT_TRUE(client.Send("quit\nafter\n"));
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_DISCONNECTED); }));
  Settle();
  EXPECT_EQ(Count(ZK_RUDADERE_EVENT_DISCONNECTED), 1);
  EXPECT_EQ(Data(), "quit|after|");  // what was already read is still delivered
  EXPECT_TRUE(client.PeerClosed());
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTED, id, nullptr), 0);
}

TEST_F(RUDadereTest, LinesReadWithAcceptDataOffSurviveTheClientsClose) {
  RUDadere_Set(server_, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, Addr("\n"), 1);
  const int port = Listen();
  BlockingClient client;
  const int id = Accept(client, port);
  on_event_ = [&](const Event& e) {
    if (e.id == ZK_RUDADERE_EVENT_DATA_IN)
      RUDadere_Set(server_, ZK_RUDADERE_PROP_ACCEPT_DATA, id, 0, 0);  // one line at a time
  };
  ASSERT_TRUE(client.Send("1\n2\n3\n"));
  client.Close();
  for (int line = 1; line <= 3; ++line) {
    EXPECT_TRUE(PumpUntil([&] { return Count(ZK_RUDADERE_EVENT_DATA_IN) == line; }));
    Settle();
    EXPECT_EQ(Count(ZK_RUDADERE_EVENT_DATA_IN), line);
    RUDadere_Set(server_, ZK_RUDADERE_PROP_ACCEPT_DATA, id, 1, 0);
  }
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_DISCONNECTED); }));
  EXPECT_EQ(Data(), "1|2|3|");
}

TEST_F(RUDadereTest, FileSendsWithAndWithoutTimeout) {
  const std::string name = testing::TempDir() + "rudadere_file.bin";
  std::string content;
  for (int i = 0; i < 20000; ++i) content += static_cast<char>('a' + i % 26);
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name.c_str(), "wb"), &std::fclose);
    ASSERT_TRUE(f);
    std::fwrite(content.data(), 1, content.size(), f.get());
  }
  const int port = Listen();
  BlockingClient client;
  const int id = Accept(client, port);

  // Without a Timeout the first block goes at once and DoEvents sends the rest.
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_FILE, {id, Addr(name.c_str())}), 0);
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_LINE, {id, Addr("x")}), 703);
  EXPECT_STREQ(RUDadere_GetLastError(server_), "Component is busy.");
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_READY_TO_SEND); }));
  EXPECT_EQ(client.Receive(content.size()), content);

  // With one, the call returns when the socket has taken everything.
  RUDadere_Set(server_, ZK_RUDADERE_PROP_TIMEOUT, id, 5, 0);
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_FILE, {id, Addr(name.c_str())}), 0);
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_BYTES_SENT, id, nullptr),
            static_cast<int64_t>(content.size()));
  EXPECT_EQ(client.Receive(content.size()), content);

  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_FILE, {id, Addr("")}), 3);
  EXPECT_STREQ(RUDadere_GetLastError(server_), "You must provide the name of a file to send.");
  const std::string missing = testing::TempDir() + "no_such_file.bin";
  EXPECT_EQ(Do(ZK_RUDADERE_METHOD_SEND_FILE, {id, Addr(missing.c_str())}), 3);
  EXPECT_STREQ(RUDadere_GetLastError(server_), "Cannot open file for reading.");
  std::remove(name.c_str());
}

TEST_F(RUDadereTest, WaitingSendToAClientThatDoesNotReadTimesOut) {
  const int port = Listen();
  const std::string big(32 << 20, 'x');  // more than the sockets can hold
  // Setting the Timeout clears the deadline: each send arms its own.
  for (const bool line : {false, true}) {
    SCOPED_TRACE(line ? "SendLine" : "Send");
    BlockingClient client;
    const int id = Accept(client, port);
    EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_TIMEOUT, id, 1, 0), 0);
    const int code = line ? Do(ZK_RUDADERE_METHOD_SEND_LINE, {id, Addr(big.c_str())})
                          : Do(ZK_RUDADERE_METHOD_SEND, {id, Addr(big.data())},
                               {0, static_cast<int>(big.size())});
    EXPECT_EQ(code, 301);
    EXPECT_STREQ(RUDadere_GetLastError(server_), "Timeout.");
    const int64_t taken = RUDadere_Get(server_, ZK_RUDADERE_PROP_BYTES_SENT, id, nullptr);
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, static_cast<int64_t>(big.size()));
    Do(ZK_RUDADERE_METHOD_DISCONNECT, {id});
    Settle();
  }
}

TEST_F(RUDadereTest, CloseFromAnEventDuringAWaitingSendEndsThatSend) {
  const std::string big(32 << 20, 'x');  // more than the sockets can hold
  const std::string name = testing::TempDir() + "rudadere_big.bin";
  {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name.c_str(), "wb"), &std::fclose);
    ASSERT_TRUE(f);
    std::fwrite(big.data(), 1, big.size(), f.get());
  }
  const int port = Listen();
  // The client's bytes are delivered by a wait step of the send, whose handler closes the
  // connection the send is running in.
  for (const bool file : {false, true}) {
    SCOPED_TRACE(file ? "SendFile" : "Send");
    events_.clear();
    BlockingClient client;
    const int id = Accept(client, port);
    EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_TIMEOUT, id, 10, 0), 0);
    on_event_ = [&](const Event& e) {
      if (e.id == ZK_RUDADERE_EVENT_DATA_IN) Do(ZK_RUDADERE_METHOD_DISCONNECT, {id});
    };
    ASSERT_TRUE(client.Send("bye"));
    const int code = file ? Do(ZK_RUDADERE_METHOD_SEND_FILE, {id, Addr(name.c_str())})
                          : Do(ZK_RUDADERE_METHOD_SEND, {id, Addr(big.data())},
                               {0, static_cast<int>(big.size())});
    EXPECT_EQ(code, 10057);
    on_event_ = nullptr;
    Settle();
    EXPECT_EQ(Count(ZK_RUDADERE_EVENT_DISCONNECTED), 1);
    EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 0);
    EXPECT_EQ(RUDadere_Set(server_, ZK_RUDADERE_PROP_TIMEOUT, id, 1, 0), ZK_ERR_INDEX_RANGE);
  }
  std::remove(name.c_str());
}

// The socket takes only part of a large send to a client that is not reading yet: once the
// client reads, ReadyToSend comes, the application sends the rest, and every byte arrives.
TEST_F(RUDadereTest, ANonBlockingSendGoesOnAtEachReadyToSend) {
  std::string big(16 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  const int port = Listen();
  BlockingClient client;
  const int id = Accept(client, port);
  ASSERT_GT(id, 0);
  size_t done = 0;
  int last = -1;
  auto send_rest = [&] {
    const std::string rest = big.substr(done);
    last = Do(ZK_RUDADERE_METHOD_SEND, {id, Addr(rest.data())}, {0, static_cast<int>(rest.size())});
    done += static_cast<size_t>(RUDadere_Get(server_, ZK_RUDADERE_PROP_BYTES_SENT, id, nullptr));
  };
  send_rest();
  EXPECT_EQ(last, 10035);
  EXPECT_GT(done, 0u);
  EXPECT_LT(done, big.size());
  on_event_ = [&](const Event& e) {
    if (e.id == ZK_RUDADERE_EVENT_READY_TO_SEND && done < big.size()) send_rest();
  };
  std::string arrived;
  std::thread reader([&] { arrived = client.Receive(big.size()); });
  const bool all_taken = PumpUntil([&] { return done == big.size(); });
  reader.join();
  on_event_ = nullptr;
  EXPECT_TRUE(all_taken) << done << " of " << big.size();
  EXPECT_EQ(last, 0);
  EXPECT_EQ(arrived.size(), big.size());
  EXPECT_TRUE(arrived == big);
}

TEST_F(RUDadereTest, OutOfSlotsClosesTheNewClient) {
  Config("MaxConnections=1");  // 103 slots
  const int port = Listen();
  std::vector<std::unique_ptr<BlockingClient>> clients;
  for (int i = 0; i < 103; ++i) {
    clients.push_back(std::make_unique<BlockingClient>());
    ASSERT_TRUE(clients.back()->Connect(port));
  }
  EXPECT_TRUE(PumpUntil([&] { return Count(ZK_RUDADERE_EVENT_CONNECTED) == 103; }));
  BlockingClient extra;
  ASSERT_TRUE(extra.Connect(port));
  EXPECT_TRUE(PumpUntil([&] { return Has(ZK_RUDADERE_EVENT_ERROR); }));
  EXPECT_EQ(Last(ZK_RUDADERE_EVENT_ERROR)->numbers[0], 200);
  EXPECT_EQ(Last(ZK_RUDADERE_EVENT_ERROR)->text, "Out of connection slots.");
  EXPECT_TRUE(extra.PeerClosed());
}

TEST_F(RUDadereTest, DestroyFromInsideAnEvent) {
  RUDadere_Set(server_, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, Addr("\n"), 1);
  const int port = Listen();
  BlockingClient client;
  Accept(client, port);
  on_event_ = [&](const Event& e) {
    if (e.id == ZK_RUDADERE_EVENT_DATA_IN) {
      RUDadere_Destroy(server_);
      server_ = nullptr;
    }
  };
  ASSERT_TRUE(client.Send("a\nb\nc\n"));
  // The object is gone once the dispatch that raised the event returns; pump the thread's
  // queue through a second object.
  zk_object* other = RUDadere_Create(nullptr, nullptr);
  for (int i = 0; i < 200 && server_; ++i) {
    int64_t none[1] = {0};
    RUDadere_Do(other, ZK_RUDADERE_METHOD_DO_EVENTS, 0, none, nullptr);
  }
  RUDadere_Destroy(other);
  EXPECT_EQ(server_, nullptr);
  EXPECT_EQ(Count(ZK_RUDADERE_EVENT_DATA_IN), 1);  // no event after the Destroy
}

// Closing, sending, interrupting and destroying from inside each event of a connection.
enum class Action { kDisconnect, kSendLine, kInterrupt, kDestroy };

struct InsideEventCase {
  int event;
  Action action;
};

class RUDadereInsideEventTest : public RUDadereTest,
                                public testing::WithParamInterface<InsideEventCase> {};

TEST_P(RUDadereInsideEventTest, ActsCleanly) {
  const InsideEventCase c = GetParam();
  RUDadere_Set(server_, ZK_RUDADERE_PROP_DEFAULT_EOL, 0, Addr("\n"), 1);
  const int port = Listen();
  bool acted = false;
  size_t events_at_destroy = 0;
  on_event_ = [&](const Event& e) {
    if (acted || e.id != c.event) return;
    acted = true;
    switch (c.action) {
      case Action::kDisconnect:
        Do(ZK_RUDADERE_METHOD_DISCONNECT, {1});
        break;
      case Action::kSendLine:
        Do(ZK_RUDADERE_METHOD_SEND_LINE, {1, Addr("x")});
        break;
      case Action::kInterrupt:
        Do(ZK_RUDADERE_METHOD_INTERRUPT, {1});
        break;
      case Action::kDestroy:
        RUDadere_Destroy(server_);
        server_ = nullptr;
        events_at_destroy = events_.size();
        break;
    }
  };
  // The object is gone once the dispatch that raised the event returns; the thread's queue
  // is then pumped through a second object.
  zk_object* other = RUDadere_Create(nullptr, nullptr);
  const auto pump_until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i)
      RUDadere_Do(server_ ? server_ : other, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  };
  BlockingClient client;
  ASSERT_TRUE(client.Connect(port));
  ASSERT_TRUE(client.Send("a\nb\n"));
  // A client turned away in its request event is never connected; an interrupt given to a
  // connection holds its delivery back, its close included, until the application ends the
  // connection itself.
  const bool stuck =
      (c.event == ZK_RUDADERE_EVENT_CONNECTION_REQUEST && c.action == Action::kDisconnect) ||
      c.action == Action::kInterrupt;
  pump_until([&] {
    return !server_ || Has(ZK_RUDADERE_EVENT_DISCONNECTED) || Data() == "a|b|" || (acted && stuck);
  });
  client.Close();
  if (!stuck) pump_until([&] { return !server_ || Has(ZK_RUDADERE_EVENT_DISCONNECTED); });
  for (int i = 0; i < 25; ++i)
    RUDadere_Do(server_ ? server_ : other, ZK_RUDADERE_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  if (server_ && c.action == Action::kInterrupt) {
    Do(ZK_RUDADERE_METHOD_DISCONNECT, {1});
    pump_until([&] { return Has(ZK_RUDADERE_EVENT_DISCONNECTED); });
  }
  RUDadere_Destroy(other);
  if (c.event != ZK_RUDADERE_EVENT_READY_TO_SEND) {
    EXPECT_TRUE(acted);
  }
  if (!server_) {
    EXPECT_EQ(events_.size(), events_at_destroy);  // no event after the Destroy
    return;
  }
  EXPECT_LE(Count(ZK_RUDADERE_EVENT_DISCONNECTED), 1);
  EXPECT_EQ(RUDadere_Get(server_, ZK_RUDADERE_PROP_CONNECTION_COUNT, 0, nullptr), 0);
  if (c.action == Action::kSendLine) {
    EXPECT_EQ(Data(), "a|b|");
  }
}

std::vector<InsideEventCase> AllInsideEventCases() {
  std::vector<InsideEventCase> cases;
  for (int event :
       {ZK_RUDADERE_EVENT_CONNECTION_REQUEST, ZK_RUDADERE_EVENT_CONNECTED,
        ZK_RUDADERE_EVENT_DATA_IN, ZK_RUDADERE_EVENT_READY_TO_SEND, ZK_RUDADERE_EVENT_DISCONNECTED})
    for (Action a : {Action::kDisconnect, Action::kSendLine, Action::kInterrupt, Action::kDestroy})
      cases.push_back({event, a});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEventAndAction, RUDadereInsideEventTest,
                         testing::ValuesIn(AllInsideEventCases()));

}  // namespace
