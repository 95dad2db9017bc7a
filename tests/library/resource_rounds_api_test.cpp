// Rounds of create, use and destroy of every component must leave nothing behind: no handle
// (sockets, files and events are handles), no socket window, no USER object and no temporary
// file. Every component's round writes each of its writable properties; the socket components
// also run a short loopback action (a refused connect, a listener with a client, a datagram, a
// request). In the stand-in's build the open file descriptors stand in for the handles.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "library/component_table.h"
#include "support/test_socket.h"
#include "zentrik/filemailer.h"
#include "zentrik/ftp.h"
#include "zentrik/http.h"
#include "zentrik/imap.h"
#include "zentrik/mime.h"
#include "zentrik/nntp.h"
#include "zentrik/pop.h"
#include "zentrik/rudadere.h"
#include "zentrik/ruviza.h"
#include "zentrik/smtp.h"
#include "zentrik/udpport.h"
#include "zentrik/webupload.h"

namespace zentrik::test {
namespace {

constexpr int kRoundsPerComponent = 200;
constexpr int kRoundsPerAction = 100;
// A system may open a few handles of its own on first use (a name-service cache, a socket
// helper library); a leak of one handle a round goes far past this.
constexpr long kHandleSlack = 8;

struct Resources {
  long handles = 0;       // handles, or open file descriptors in the stand-in
  long windows = 0;       // socket windows of this thread
  long user_objects = 0;  // USER objects of the process
  std::set<std::string> temp_files;

  std::string Describe() const {
    return std::to_string(handles) + " handles, " + std::to_string(windows) + " windows, " +
           std::to_string(user_objects) + " USER objects, " + std::to_string(temp_files.size()) +
           " temporary files";
  }
};

std::filesystem::path TempFolder() { return std::filesystem::temp_directory_path(); }

#ifdef _WIN32
// The process's handles. Where GetProcessHandleCount answers nothing (Wine), the system's
// handle table is read and this process's entries counted.
long CountHandles() {
  DWORD count = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0)
    return static_cast<long>(count);
  struct Entry {  // one entry of the system handle table (information class 16)
    ULONG process_id;
    UCHAR object_type;
    UCHAR flags;
    USHORT handle;
    void* object;
    ULONG access;
  };
  using Query = LONG(WINAPI*)(int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  std::vector<unsigned char> buffer(1 << 20);
  ULONG needed = 0;
  LONG status;
  while ((status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         static_cast<LONG>(0xC0000004))  // the buffer is too small
    buffer.resize(buffer.size() * 2);
  if (status != 0) return 0;
  const ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* table = reinterpret_cast<const Entry*>(buffer.data() + sizeof(void*));
  long mine = 0;
  for (ULONG i = 0; i < entries; ++i)
    if (table[i].process_id == GetCurrentProcessId()) ++mine;
  return mine;
}

BOOL CALLBACK CountSocketWindow(HWND window, LPARAM count) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "__zkr_socket_wnd__") ++*reinterpret_cast<long*>(count);
  return TRUE;
}
#endif

Resources Measure() {
  Resources r;
#ifdef _WIN32
  r.handles = CountHandles();
  EnumThreadWindows(GetCurrentThreadId(), &CountSocketWindow, reinterpret_cast<LPARAM>(&r.windows));
  for (HWND w = nullptr; (w = FindWindowExA(HWND_MESSAGE, w, "__zkr_socket_wnd__", nullptr));)
    ++r.windows;
  r.user_objects = static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
#else
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++r.handles;
    closedir(d);
  }
#endif
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(TempFolder(), ignored))
    r.temp_files.insert(e.path().filename().string());
  return r;
}

int ZK_CALL IgnoreEvent(void*, int, int, int64_t*, int*) { return 0; }

const std::vector<ComponentApi>& Components() {
  static const std::vector<ComponentApi> table = LoadComponentTable();
  return table;
}

const ComponentApi& Find(const std::string& name) {
  for (const auto& c : Components())
    if (c.name == name) return c;
  static const ComponentApi none;
  return none;
}

// One object for the length of a round.
class Object {
 public:
  explicit Object(const ComponentApi& c) : c_(c), o_(c.create(&IgnoreEvent, nullptr)) {}
  ~Object() { c_.destroy(o_); }
  explicit operator bool() const { return o_ != nullptr; }
  int SetInt(int id, int v) { return c_.set(o_, id, 0, v, 0); }
  int SetText(int id, const std::string& v) { return c_.set(o_, id, 0, Address(v.c_str()), 0); }
  int SetBytes(int id, const std::string& v) {
    return c_.set(o_, id, 0, Address(v.data()), static_cast<int>(v.size()));
  }
  int GetInt(int id) { return static_cast<int>(c_.get(o_, id, 0, nullptr)); }
  int Do(int id, std::vector<int64_t> args = {}, std::vector<int> lengths = {}) {
    lengths.resize(args.size() + 1, 0);
    return c_.run(o_, id, static_cast<int>(args.size()), args.data(), lengths.data());
  }
  std::string LastError() { return c_.last_error(o_); }

  // Every writable property once, with a plausible value of its kind. Some of them act (open
  // a socket, start a listener); the result does not matter here, what is left behind does.
  void WriteEveryProperty() {
    const std::string text = "zentrik", file = "zk-round.txt";
    for (const PropertyRow& r : c_.rows) {
      if (!r.writable) continue;
      int64_t number = 1;
      switch (r.kind) {
        case 'i':
        case 'b':
          c_.set(o_, r.id, 0, 1, 0);
          break;
        case 'l':
          c_.set(o_, r.id, 0, Address(&number), 0);
          break;
        case 't':
        case 'y':
          c_.set(o_, r.id, 0, Address(text.c_str()), static_cast<int>(text.size()));
          break;
        default:
          c_.set(o_, r.id, 0, Address(file.c_str()), 0);
          break;
      }
    }
  }

 private:
  const ComponentApi& c_;
  zk_object* o_;
};

struct Action {
  const char* name;
  std::function<void(int closed_port)> run;
};

// A client's Connect (or Logon) to a port that refuses it.
Action RefusedLogin(const char* component, int timeout, int server, int port_id, int connect) {
  return {component, [=](int port) {
            Object c(Find(component));
            c.SetInt(timeout, 5);
            c.SetText(server, "127.0.0.1");
            c.SetInt(port_id, port);
            EXPECT_NE(c.Do(connect), 0);
          }};
}

std::vector<Action> LoopbackActions() {
  return {
      {"TCP client refused",
       [](int port) {
         Object c(Find("RUViza"));
         c.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 5);
         const std::string host = "127.0.0.1";
         EXPECT_NE(c.Do(ZK_RUVIZA_METHOD_CONNECT, {Address(host.c_str()), port}), 0);
       }},
      {"TCP server with a client",
       [](int) {
         Object server(Find("RUDadere"));
         server.SetText(ZK_RUDADERE_PROP_LOCAL_HOST, "127.0.0.1");
         server.SetInt(ZK_RUDADERE_PROP_LOCAL_PORT, 0);
         ASSERT_EQ(server.SetInt(ZK_RUDADERE_PROP_LISTENING, 1), 0) << server.LastError();
         Object client(Find("RUViza"));
         client.SetInt(ZK_RUVIZA_PROP_TIMEOUT, 5);
         const std::string host = "127.0.0.1";
         // The client's wait pumps this thread's messages, which lets the server accept.
         EXPECT_EQ(client.Do(ZK_RUVIZA_METHOD_CONNECT,
                             {Address(host.c_str()), server.GetInt(ZK_RUDADERE_PROP_LOCAL_PORT)}),
                   0)
             << client.LastError();
         const std::string line = "hello";
         client.Do(ZK_RUVIZA_METHOD_SEND_LINE, {Address(line.c_str())});
         for (int i = 0; i < 5; ++i) server.Do(ZK_RUDADERE_METHOD_DO_EVENTS);
         client.Do(ZK_RUVIZA_METHOD_DISCONNECT);
         server.Do(ZK_RUDADERE_METHOD_SHUTDOWN);
       }},
      {"UDP datagram",
       [](int port) {
         Object u(Find("UDPPort"));
         u.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
         ASSERT_EQ(u.SetInt(ZK_UDPPORT_PROP_ACTIVE, 1), 0) << u.LastError();
         u.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.1");
         u.SetInt(ZK_UDPPORT_PROP_REMOTE_PORT, port);
         const std::string data = "datagram";
         u.Do(ZK_UDPPORT_METHOD_SEND, {Address(data.data())}, {static_cast<int>(data.size())});
         u.SetInt(ZK_UDPPORT_PROP_ACTIVE, 0);
       }},
      {"HTTP request refused",
       [](int port) {
         Object h(Find("HTTP"));
         h.SetInt(ZK_HTTP_PROP_TIMEOUT, 5);
         const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/file";
         EXPECT_NE(h.Do(ZK_HTTP_METHOD_GET, {Address(url.c_str())}), 0);
       }},
      RefusedLogin("SMTP", ZK_SMTP_PROP_TIMEOUT, ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT,
                   ZK_SMTP_METHOD_CONNECT),
      RefusedLogin("POP", ZK_POP_PROP_TIMEOUT, ZK_POP_PROP_MAIL_SERVER, ZK_POP_PROP_MAIL_PORT,
                   ZK_POP_METHOD_CONNECT),
      RefusedLogin("IMAP", ZK_IMAP_PROP_TIMEOUT, ZK_IMAP_PROP_MAIL_SERVER, ZK_IMAP_PROP_MAIL_PORT,
                   ZK_IMAP_METHOD_CONNECT),
      RefusedLogin("NNTP", ZK_NNTP_PROP_TIMEOUT, ZK_NNTP_PROP_NEWS_SERVER, ZK_NNTP_PROP_NEWS_PORT,
                   ZK_NNTP_METHOD_CONNECT),
      RefusedLogin("FTP", ZK_FTP_PROP_TIMEOUT, ZK_FTP_PROP_REMOTE_HOST, ZK_FTP_PROP_REMOTE_PORT,
                   ZK_FTP_METHOD_LOGON),
      {"mail with an attachment refused",
       [](int port) {
         Object m(Find("FileMailer"));
         m.SetInt(ZK_FILEMAILER_PROP_TIMEOUT, 5);
         m.SetText(ZK_FILEMAILER_PROP_MAIL_SERVER, "127.0.0.1");
         m.SetInt(ZK_FILEMAILER_PROP_MAIL_PORT, port);
         m.SetText(ZK_FILEMAILER_PROP_FROM, "a@example.test");
         m.SetText(ZK_FILEMAILER_PROP_TO, "b@example.test");
         const std::string file = "attachment.txt";
         ASSERT_EQ(m.Do(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, {Address(file.c_str())}), 0);
         EXPECT_NE(m.Do(ZK_FILEMAILER_METHOD_SEND), 0);
       }},
      {"upload refused",
       [](int port) {
         Object u(Find("WebUpload"));
         u.SetInt(ZK_WEBUPLOAD_PROP_TIMEOUT, 5);
         const std::string var = "file", file = "attachment.txt";
         ASSERT_EQ(
             u.Do(ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR, {Address(var.c_str()), Address(file.c_str())}),
             0)
             << u.LastError();
         const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/up";
         EXPECT_NE(u.Do(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, {Address(url.c_str())}), 0);
       }},
      {"MIME decode with an attachment",
       [](int) {
         Object m(Find("MIME"));
         m.SetBytes(ZK_MIME_PROP_MESSAGE,
                    "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                    "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n--b\r\n"
                    "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: "
                    "base64\r\nContent-Disposition: attachment; filename=\"a.bin\"\r\n\r\n"
                    "YWJjZGVm\r\n--b--\r\n");
         EXPECT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << m.LastError();
       }},
  };
}

// Runs in a folder of its own, which is also the temporary folder, so that the files other
// tests make at the same time are not counted and files a round names stay inside it.
class ResourceRounds : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    home_ = fs::current_path();
    // Named for this process: two checkouts' runs may share the machine's temporary folder.
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    dir_ = SystemTemp() / ("zk-resource-rounds-" + std::to_string(process));
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    fs::create_directories(dir_ / "temp");
    fs::current_path(dir_);
    std::FILE* f = std::fopen("attachment.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("an attachment\r\n", f);
    std::fclose(f);
    SetTemp((dir_ / "temp").string());
    ASSERT_EQ((TempFolder() / "").lexically_normal(), (dir_ / "temp" / "").lexically_normal());
  }
  void TearDown() override {
    SetTemp(SystemTemp().string());
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static const std::filesystem::path& SystemTemp() {
    static const std::filesystem::path path = TempFolder();
    return path;
  }
  static void SetTemp(const std::string& folder) {
#ifdef _WIN32
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
#else
    setenv("TMPDIR", folder.c_str(), 1);
#endif
  }

  // Runs `round` a few times to let the system settle, then `rounds` times, and compares.
  void ExpectNothingLeft(const std::string& what, int rounds, const std::function<void()>& round) {
    SCOPED_TRACE(what);
    for (int i = 0; i < 3; ++i) round();
    const Resources before = Measure();
    for (int i = 0; i < rounds && !HasFatalFailure(); ++i) round();
    const Resources after = Measure();
    total_rounds_ += rounds + 3;
    EXPECT_LE(after.handles, before.handles + kHandleSlack)
        << what << ": before " << before.Describe() << "; after " << after.Describe();
    EXPECT_EQ(after.windows, 0) << what;
    EXPECT_LE(after.user_objects, before.user_objects) << what;
    std::vector<std::string> left;
    for (const auto& f : after.temp_files)
      if (!before.temp_files.count(f)) left.push_back(f);
    EXPECT_TRUE(left.empty()) << what << " left " << left.size() << " temporary files, the first "
                              << (left.empty() ? "" : left.front());
  }

  std::filesystem::path home_, dir_;
  int total_rounds_ = 0;
};

// The measures see what is open: a listener's socket and window, a temporary file.
TEST_F(ResourceRounds, MeasuresSeeWhatIsOpen) {
  const Resources before = Measure();
  EXPECT_GT(before.handles, 0);
  {
    Object server(Find("RUDadere"));
    server.SetText(ZK_RUDADERE_PROP_LOCAL_HOST, "127.0.0.1");
    ASSERT_EQ(server.SetInt(ZK_RUDADERE_PROP_LISTENING, 1), 0) << server.LastError();
    const std::string temp = (TempFolder() / "probe.tmp").string();
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const Resources open = Measure();
    std::fclose(f);
    std::remove(temp.c_str());
    EXPECT_GT(open.handles, before.handles) << open.Describe();
#ifdef _WIN32
    EXPECT_EQ(open.windows, before.windows + 1) << open.Describe();
#endif
    EXPECT_EQ(open.temp_files.size(), before.temp_files.size() + 1) << open.Describe();
  }
  EXPECT_EQ(Measure().windows, before.windows);
}

TEST_F(ResourceRounds, EveryComponentLeavesNothingBehind) {
  ASSERT_EQ(Components().size(), 44u) << "rows from " << EnvText("ZENTRIK_COMPONENT_ROWS");
  for (const auto& c : Components()) {
    ASSERT_TRUE(Complete(c)) << c.name;
    ExpectNothingLeft(c.name, kRoundsPerComponent, [&c] {
      Object o(c);
      ASSERT_TRUE(o);
      o.WriteEveryProperty();
    });
  }
  // A port on the loopback that refuses every connection. It stays bound for all the rounds,
  // so a listener of a test running beside this one cannot be given it.
  const TestSocket closed = TestSocket::Bound();
  ASSERT_TRUE(closed.valid());
  const int port = closed.port();
  for (const auto& a : LoopbackActions())
    ExpectNothingLeft(a.name, kRoundsPerAction, [&a, port] { a.run(port); });
  EXPECT_GE(total_rounds_, 10000);
  std::printf("%d rounds\n", total_rounds_);
}

}  // namespace
}  // namespace zentrik::test
