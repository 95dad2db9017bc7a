// NetDial with the remote-access service played by a replaced table: dial progress and its
// endings, hanging up, the lists, entries, and a service that lacks parts of itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/message_loop.h"
#include "platform/remote_access.h"
#include "support/component_harness.h"
#include "zentrik/netdial.h"

namespace {

using zentrik::platform::RasHandle;
using zentrik::platform::RemoteAccess;
using zentrik::platform::RemoteAccessCalls;

// The service the tests play.
struct Fake {
  // The progress reports a dial posts: state and error.
  static inline std::vector<std::pair<int, int>> reports;
  static inline int dial_result = 0;
  static inline zentrik::platform::RasDialParams dialled;
  static inline std::vector<RasHandle> hung_up;
  static inline std::vector<int> status_results;  // of the status calls, in turn; then 6
  static inline int status_calls = 0;
  static inline int entry_result = 623;
  static inline zentrik::platform::RasEntry stored_entry;
  static inline int dial_params_result = 0;
  static inline int delete_result = 0;
  static inline int enum_result = 0;

  static void Reset() {
    reports.clear();
    dial_result = 0;
    dialled = {};
    hung_up.clear();
    status_results.clear();
    status_calls = 0;
    entry_result = 623;
    stored_entry = {};
    dial_params_result = 0;
    delete_result = 0;
    enum_result = 0;
  }

  static RemoteAccessCalls Table() {
    RemoteAccessCalls t;
    t.loaded = true;
    t.dial = [](const uint32_t*, const char*, const zentrik::platform::RasDialParams& p,
                zentrik::platform::WindowHandle window, RasHandle* handle) {
      dialled = p;
      *handle = 0x51;
      for (const auto& [state, error] : reports)
        zentrik::platform::PostToWindow(window, zentrik::platform::DialEventMessage(),
                                        static_cast<uintptr_t>(state), error);
      return dial_result;
    };
    t.hang_up = [](RasHandle h) {
      hung_up.push_back(h);
      return 0;
    };
    t.get_connect_status = [](RasHandle, zentrik::platform::RasConnectionStatus* s) {
      const size_t i = static_cast<size_t>(status_calls++);
      if (i >= status_results.size()) return 6;
      if (status_results[i] != 0) return status_results[i];
      s->state = 5;
      s->device_type = "vpn";
      s->device_name = "WAN Miniport";
      return status_results[i];
    };
    t.get_credentials = [](const char*, const char*, zentrik::platform::RasCredentials* c) {
      c->mask = zentrik::platform::kRasCredentialUser | zentrik::platform::kRasCredentialDomain;
      c->user_name = "stored-user";
      c->password = "not returned";
      c->domain = "CORP";
      return 0;
    };
    t.get_entry_properties = [](const char*, const char* entry, zentrik::platform::RasEntry* out) {
      if (std::string(entry) == "Office") {
        out->device_name = "Modem A";
        out->dns_address = {10, 0, 0, 53};
        return 0;
      }
      if (std::string(entry).empty()) {
        out->device_name = "Default device";
        return 0;
      }
      return entry_result;
    };
    t.set_entry_properties = [](const char*, const char*, const zentrik::platform::RasEntry& e) {
      stored_entry = e;
      return 0;
    };
    t.set_entry_dial_params = [](const char*, const zentrik::platform::RasDialParams&) {
      return dial_params_result;
    };
    t.delete_entry = [](const char*, const char*) { return delete_result; };
    t.enum_entries = [](const char*, std::vector<std::string>* names) {
      *names = {"Office", "Home"};
      return enum_result;
    };
    t.enum_devices = [](std::vector<zentrik::platform::RasDevice>* out) {
      *out = {{"modem", "Modem A"}, {"vpn", "WAN Miniport"}};
      return enum_result;
    };
    t.enum_connections = [](std::vector<zentrik::platform::RasConnection>* out) {
      *out = {{0x77, "Office"}, {0x78, "Home"}};
      return enum_result;
    };
    t.dial_dialog = [](const char*, const char*, const char*, int* error) {
      *error = 0;
      return zentrik::platform::DialogResult::kFailed;
    };
    return t;
  }
};

class NetDialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RemoteAccess();
    Fake::Reset();
    RemoteAccess() = Fake::Table();
  }
  void TearDown() override { RemoteAccess() = saved_; }

 private:
  RemoteAccessCalls saved_;
};

class Dialer : public zentrik::test::ComponentHarness {
 public:
  Dialer()
      : ComponentHarness(ZK_TEST_ENTRY_POINTS(NetDial), [](int id, int index) {
          switch (id) {
            case ZK_NETDIAL_EVENT_ACTIVE_CONNECTION:
              return index > 0;
            case ZK_NETDIAL_EVENT_DEVICE_FOUND:
            case ZK_NETDIAL_EVENT_ENTRY_FOUND:
              return true;
            case ZK_NETDIAL_EVENT_DIAL_STATUS:
              return index > 1;
            default:
              return index == 1;
          }
        }) {}
};

TEST_F(NetDialTest, DialWithAnEntryUsesItsCredentialsAndConnects) {
  Dialer d;
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_ENTRY_NAME, "Office"), 0);
  d.SetText(ZK_NETDIAL_PROP_PHONE_NUMBER, "555-0100");
  d.SetText(ZK_NETDIAL_PROP_USER_NAME, "ignored");
  Fake::reports = {{1, 0}, {0x2000, 0}};
  int idle_inside = -1;
  int nested = -1;
  d.OnEvent([&](const zentrik::test::Event& e) {
    if (e.id != ZK_NETDIAL_EVENT_DIAL_STATUS || idle_inside >= 0) return;
    idle_inside = d.GetInt(ZK_NETDIAL_PROP_IDLE);
    nested = d.Call(ZK_NETDIAL_METHOD_DIAL);
  });
  ASSERT_EQ(d.Call(ZK_NETDIAL_METHOD_DIAL), 0) << d.LastError();
  EXPECT_EQ(idle_inside, 0);
  EXPECT_EQ(nested, ZK_NETDIAL_ERR_BUSY);
  EXPECT_EQ(Fake::dialled.entry_name, "Office");
  EXPECT_EQ(Fake::dialled.phone_number, "");
  EXPECT_EQ(Fake::dialled.user_name, "stored-user");
  EXPECT_EQ(Fake::dialled.password, "");  // not in the returned mask
  EXPECT_EQ(Fake::dialled.domain, "CORP");
  const auto* connected = d.Last(ZK_NETDIAL_EVENT_DIAL_STATUS);
  ASSERT_NE(connected, nullptr);
  EXPECT_EQ(connected->Int(0), 8192);
  EXPECT_EQ(connected->Int(1), 0);
  EXPECT_EQ(connected->Text(2), "[8192] (no description available)");
  EXPECT_EQ(connected->Text(3), "OK");
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE), 0x51);
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_IDLE), 1);
  EXPECT_TRUE(Fake::hung_up.empty());
}

TEST_F(NetDialTest, DialEndings) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> reports;
    int result;
    const char* text;
    bool hung_up;
  };
  const Case cases[] = {
      {"error", {{1, 0}, {2, 678}}, 678, "There is no answer.", true},
      {"disconnected", {{0x2001, 0}}, 628, "The port was disconnected.", false},
      {"paused", {{0x1000, 0}}, 703, "ERROR INTERACTIVE MODE", true},
      {"error state", {{718, 0}}, 718, "PPP timeout.", true},
  };
  for (const Case& c : cases) {
    Fake::Reset();
    Fake::reports = c.reports;
    Dialer d;
    d.SetText(ZK_NETDIAL_PROP_PHONE_NUMBER, "555-0100");
    d.SetText(ZK_NETDIAL_PROP_PASSWORD, "secret");
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DIAL), c.result) << c.name;
    EXPECT_EQ(d.LastError(), c.text) << c.name;
    EXPECT_EQ(Fake::dialled.phone_number, "555-0100");
    EXPECT_EQ(Fake::dialled.password, "secret");
    EXPECT_EQ(!Fake::hung_up.empty(), c.hung_up) << c.name;
    EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_IDLE), 1);
  }
  // The error report names its text; a start that fails hangs up what it was given.
  Fake::Reset();
  Fake::reports = {{2, 678}};
  Dialer d;
  d.Call(ZK_NETDIAL_METHOD_DIAL);
  EXPECT_EQ(d.Last(ZK_NETDIAL_EVENT_DIAL_STATUS)->Text(3), "There is no answer.");
  Fake::Reset();
  Fake::dial_result = 633;
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DIAL), 633);
  EXPECT_EQ(Fake::hung_up, std::vector<RasHandle>{0x51});
}

TEST_F(NetDialTest, AnInterruptedDialFailsAndKeepsItsHandle) {
  Dialer d;
  Fake::reports = {{1, 0}};
  d.OnEvent([&](const zentrik::test::Event&) { d.Call(ZK_NETDIAL_METHOD_INTERRUPT); });
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DIAL), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(d.LastError(), "Interrupted.");
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE), 0x51);
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_IDLE), 1);
}

TEST_F(NetDialTest, HangUpPollsUntilTheConnectionIsGone) {
  Dialer d;
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_HANG_UP), 0);
  EXPECT_TRUE(d.events().empty());
  EXPECT_TRUE(Fake::hung_up.empty());

  ASSERT_EQ(d.SetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE, 0x77), 0);
  Fake::status_results = {0, 0};
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_HANG_UP), 0);
  EXPECT_EQ(Fake::hung_up, std::vector<RasHandle>{0x77});
  ASSERT_EQ(d.Count(ZK_NETDIAL_EVENT_DIAL_STATUS), 3);
  EXPECT_EQ(d.events()[0].Int(0), 5);
  const auto* last = d.Last(ZK_NETDIAL_EVENT_DIAL_STATUS);
  EXPECT_EQ(last->Int(0), 8193);
  EXPECT_EQ(last->Text(2), "Disconnected");
  EXPECT_EQ(last->Text(3), "OK");
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE), 0);

  // A status call that fails otherwise ends the hang-up with its code; the handle stays.
  d.SetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE, 0x78);
  Fake::status_calls = 0;
  Fake::status_results = {5};
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_HANG_UP), 5);
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE), 0x78);

  // An interrupted wait step ends the polling with 301; the handle stays as well.
  d.SetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE, 0x79);
  Fake::status_calls = 0;
  Fake::status_results = std::vector<int>(50, 0);
  d.OnEvent([&](const zentrik::test::Event&) { d.Call(ZK_NETDIAL_METHOD_INTERRUPT); });
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_HANG_UP), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(d.LastError(), "Interrupted.");
  EXPECT_EQ(Fake::status_calls, 1);
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE), 0x79);
}

TEST_F(NetDialTest, Lists) {
  Dialer d;
  ASSERT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_ENTRIES), 0);
  ASSERT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_DEVICES), 0);
  Fake::status_results = {0, 5};
  ASSERT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_CONNECTIONS), 0);
  ASSERT_EQ(d.events().size(), 6u);
  EXPECT_EQ(d.events()[0].Text(0), "Office");
  EXPECT_EQ(d.events()[1].Text(0), "Home");
  EXPECT_EQ(d.events()[2].Text(0), "Modem A");
  EXPECT_EQ(d.events()[2].Text(1), "modem");
  const auto& c = d.events()[4];
  EXPECT_EQ(c.id, ZK_NETDIAL_EVENT_ACTIVE_CONNECTION);
  EXPECT_EQ(c.Int(0), 0x77);
  EXPECT_EQ(c.Text(1), "Office");
  EXPECT_EQ(c.Text(2), "vpn");
  EXPECT_EQ(c.Text(3), "WAN Miniport");
  EXPECT_EQ(c.Text(4), "[5] (no description available)");
  // A status call that fails leaves nothing of the previous connection's status.
  const auto& failed = d.events()[5];
  EXPECT_EQ(failed.Int(0), 0x78);
  EXPECT_EQ(failed.Text(2), "");
  EXPECT_EQ(failed.Text(3), "");
  EXPECT_EQ(failed.Text(4), "[0] (no description available)");
  // A failed call reports nothing.
  d.events().clear();
  Fake::enum_result = 603;
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_ENTRIES), 603);
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_DEVICES), 603);
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_CONNECTIONS), 603);
  EXPECT_TRUE(d.events().empty());
}

TEST_F(NetDialTest, EntriesAndTheirFields) {
  Dialer d;
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_DEVICE_NAME), "Default device");
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_ENTRY_NAME, "Office"), 0);
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_DEVICE_NAME), "Modem A");
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_DNS_SERVER), "10.0.0.53");
  // An unknown name keeps the previous entry's fields.
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_ENTRY_NAME, "Nowhere"), 0);
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_DEVICE_NAME), "Modem A");
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_IP_ADDRESS), "");
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_IP_ADDRESS, "10.1.2"), 0);
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_IP_ADDRESS), "10.1.2.0");
  d.SetText(ZK_NETDIAL_PROP_DOMAIN, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_DOMAIN), "ABCDEFGHIJKLMNO");

  d.Config("VPNType=2");
  ASSERT_EQ(d.Call(ZK_NETDIAL_METHOD_CREATE_ENTRY), 0) << d.LastError();
  EXPECT_EQ(Fake::stored_entry.options, 0x200u | 0x10 | 0x4 | 0x2);
  EXPECT_EQ(Fake::stored_entry.net_protocols, 4u);
  EXPECT_EQ(Fake::stored_entry.framing_protocol, 1u);
  EXPECT_EQ(Fake::stored_entry.vpn_strategy, 3u);
  // Credentials that cannot be stored fail the action.
  Fake::dial_params_result = 5;
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_CREATE_ENTRY), 5);
  d.SetText(ZK_NETDIAL_PROP_ENTRY_NAME, "Office");
  Fake::stored_entry = {};
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_CREATE_ENTRY), ZK_NETDIAL_ERR_ENTRY_EXISTS);
  EXPECT_EQ(d.LastError(), "Entry already exists.");
  EXPECT_EQ(Fake::stored_entry.options, 0u);

  Fake::delete_result = 123;
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DELETE_ENTRY), 0);
  Fake::delete_result = 623;
  EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DELETE_ENTRY), 623);
  EXPECT_EQ(d.LastError(), "Cannot find the phone book entry.");
}

TEST_F(NetDialTest, MissingPartsOfTheService) {
  {
    Dialer d;
    EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_RAS_AVAILABLE), 1);
    RemoteAccess().delete_entry = nullptr;
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DELETE_ENTRY), ZK_NETDIAL_ERR_NO_LIBRARY);
    EXPECT_EQ(d.LastError(), "Can't load the RAS library.");

    // The dialog: a cancelled one fails; a missing function leaves the engine idle.
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DIAL_WITH_DIALOG), 631);
    EXPECT_EQ(d.Config("InteractiveDial"), "False");
    RemoteAccess().dial_dialog = [](const char*, const char*, const char*, int*) {
      return zentrik::platform::DialogResult::kNoFunction;
    };
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_DIAL_WITH_DIALOG), ZK_NETDIAL_ERR_NO_LIBRARY);
    EXPECT_EQ(d.LastError(), "Can't load the RasDialDlg function.");
    EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_IDLE), 1);
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_LIST_ENTRIES), 0);
  }
  RemoteAccess() = RemoteAccessCalls();
  Dialer d;
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_RAS_AVAILABLE), 0);
  for (int method : {ZK_NETDIAL_METHOD_DIAL, ZK_NETDIAL_METHOD_HANG_UP,
                     ZK_NETDIAL_METHOD_LIST_ENTRIES, ZK_NETDIAL_METHOD_CREATE_ENTRY}) {
    EXPECT_EQ(d.Call(method), ZK_NETDIAL_ERR_NO_LIBRARY) << method;
    EXPECT_EQ(d.LastError(), "Can't load the RAS library.");
  }
}

TEST_F(NetDialTest, DialOptionSettings) {
  Dialer d;
  EXPECT_EQ(d.Config("UsePrefixSuffix"), "True");
  EXPECT_EQ(d.Config("PausedStates"), "False");
  d.Config("UsePrefixSuffix=False");
  d.Config("PauseOnScript=yes");
  EXPECT_EQ(d.Config("UsePrefixSuffix"), "False");
  EXPECT_EQ(d.Config("PauseOnScript"), "True");
  EXPECT_EQ(d.Config("UseRemoteDefaultGateway"), "True");
  EXPECT_EQ(d.Config("VPNType"), "0");
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_TIMEOUT), 60);
}

}  // namespace
