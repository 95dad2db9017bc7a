// The client side of an XMPP connection: the stream parsers, the checked send, the reply wait,
// the login with its mechanisms and compression, and the stanza handlers for messages,
// presence, the roster and in-band registration.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/xmpp/xmpp_compression.h"
#include "messaging/xmpp/xmpp_stream_parser.h"
#include "transport/tcp_client.h"
#include "xml/xml_parser.h"

namespace zentrik::xmpp {

enum XmppCode : int {
  kXmppAnotherServer = 101,
  kXmppBadMethodList = 202,
  kXmppProtocolError = 600,
  kXmppServerDisconnected = 601,
  kXmppBusy = 602,
  kXmppInvalidXml = 603,
  kXmppSaslResponse = 604,
  kXmppTlsRequired = 605,
  kXmppAuthFailed = 607,
  kXmppStanzaLimit = 610,
  kXmppDigestFailed = 620,
  kXmppNoFailureCode = 700,
};

inline constexpr char kStreamsNs[] = "http://etherx.jabber.org/streams";
inline constexpr char kSaslNs[] = "urn:ietf:params:xml:ns:xmpp-sasl";
inline constexpr char kBindNs[] = "urn:ietf:params:xml:ns:xmpp-bind";
inline constexpr char kSessionNs[] = "urn:ietf:params:xml:ns:xmpp-session";
inline constexpr char kTlsNs[] = "urn:ietf:params:xml:ns:xmpp-tls";
inline constexpr char kCompressFeatureNs[] = "http://jabber.org/features/compress";
inline constexpr char kCompressNs[] = "http://jabber.org/protocol/compress";
inline constexpr char kRosterNs[] = "jabber:iq:roster";
inline constexpr char kRegisterNs[] = "jabber:iq:register";
inline constexpr char kIqAuthNs[] = "jabber:iq:auth";
inline constexpr char kIqAuthFeatureNs[] = "http://jabber.org/features/iq-auth";

// An address: node@domain/resource, and its text form.
struct Jid {
  std::string full, node, domain, resource;
  void Clear() { full.clear(), node.clear(), domain.clear(), resource.clear(); }
};

struct Buddy {
  std::string jid, real_name, groups, ask, note;  // real_name and groups: UTF-8, as received
  int subscription = 0;
};

// Login methods, in order of preference from the lowest.
enum AuthSlot : int {
  kAutomatic = 0,
  kIqPlain = 1,
  kIqDigest = 2,
  kSaslPlain = 3,
  kSaslDigestMd5 = 4,
  kSaslNtlm = 5,
  kSaslGssapi = 6,
  kSaslFacebook = 7,
  kSaslMessengerOAuth2 = 8,
  kAuthSlots = 9,
};
using MethodSet = std::array<bool, kAuthSlots>;

// Where a secret sits inside an outgoing text, so that its trace can hide it.
struct Secret {
  std::size_t position = 0;
  std::size_t length = 0;
};

class XmppEngine : public TcpClient {
 public:
  enum Event {
    kBuddyUpdated = 1,
    kConnected,
    kConnectionStatus,
    kDisconnected,
    kError,
    kIqReceived,
    kMessageReceived,
    kProtocolTrace,
    kPresenceReceived,
    kSubscriptionRequested,
    kRosterChanged,
  };
  enum class Trace { kSent = 0, kReceived = 1, kInformation = 2 };

  XmppEngine();
  ~XmppEngine() override;

  void ResetDefaults();
  void ResetStreams();

  // Streams (xmpp_streams.cpp).
  int SendXml(std::string_view text, Secret secret = {});
  // Sends and waits for an element of that name (any namespace when `ns` is empty). For an
  // iq, `iq_id` names the request whose result or error ends the wait.
  int SendAndWait(std::string_view text, std::string_view name, std::string_view ns,
                  std::string_view iq_id = {}, Secret secret = {});
  int SendAndWaitForAny(std::string_view text, std::initializer_list<std::string_view> names,
                        std::string_view ns, Secret secret = {});
  int OpenStream();
  int WaitForStreamReady();
  int CloseStream();
  int Disconnect();
  int SendCommand(std::string_view text) { return SendXml(text); }
  int ProbePresence(std::string_view address);
  std::string NextStanzaId();
  int DoEvents() {
    WaitStep();
    return 0;
  }
  int InterruptCall() {
    Interrupt();
    return 0;
  }
  void TraceLine(Trace direction, std::string_view text);
  // Received markup and errors are UTF-8: the application reads them in its code page, or
  // whole in the UTF-16 forms.
  void TraceReceived(std::string_view utf8);
  void FireReceivedError(int code, std::string_view utf8);
  // A received UTF-8 text as the application reads it: in the object's code page.
  std::string ToCodePage(std::string_view utf8) const;

  // Called by the incoming stream parser.
  void OnStreamHeader(std::string_view markup);
  void OnStreamClosed(std::string_view markup);
  void HandleStanza(std::string_view markup);

  // Login (xmpp_login.cpp).
  int Connect(std::string_view user, std::string_view password);
  int SetConnectedProperty(bool on);
  int SetUser(std::string_view text);
  std::string GetUser();
  int SetResource(std::string_view text);
  int SetIMServer(std::string_view text);
  int SetAuthMethods(std::string_view text) { return ParseAuthMethods(text, wanted_methods_); }
  std::string AuthMethodsText() { return MethodSetText(wanted_methods_); }
  int ParseAuthMethods(std::string_view text, MethodSet& set);
  static std::string MethodSetText(const MethodSet& set);
  int SetIMPort(int port);
  int SetPresenceCode(int code);
  int SetStatus(std::string_view text);
  int ChangePresence(int code, std::string_view status);
  int SetPassword(std::string_view text) {
    password_.assign(text);
    return 0;
  }
  const std::string& ServerDomainValue() const {
    return server_domain_.empty() ? im_server_ : server_domain_;
  }
  const std::string& UserDomainValue() const {
    return user_domain_.empty() ? own_.domain : user_domain_;
  }

  // Messages, presence, roster, registration.
  int SendMessage(std::string_view address, std::string* message_id);
  int SendPresence();
  int AnnounceAvailability(bool available);
  int SubscribeTo(std::string_view address);
  int UnsubscribeTo(std::string_view address);
  int Cancel(std::string_view address);
  int RetrieveRoster();
  int Add(std::string_view address, std::string_view name, std::string_view groups);
  int Remove(std::string_view address, std::string_view name, std::string_view groups);
  int BuddyCount() const { return static_cast<int>(buddies_.size()); }
  bool IsBuddyIndex(int i) const { return i >= 0 && i < BuddyCount(); }
  std::string BuddyField(int i, std::string Buddy::*field);
  int BuddySubscription(int i);
  int SetBuddyGroup(int i, std::string_view groups);
  int SetBuddyNote(int i, std::string_view note);
  int QueryRegister(std::string_view server);
  int Register(std::string_view server);
  int Unregister();
  int ChangePassword(std::string_view new_password);
  int SetUserInfoField(std::string_view field, std::string_view value);
  int UserInfoCount() const { return static_cast<int>(info_names_.size()); }
  int SetUserInfoCount(int n);
  bool IsUserInfoIndex(int i) const { return i >= 0 && i < UserInfoCount(); }
  std::string UserInfoAt(int i, bool value);
  bool UserInfoReceived(int i) const {
    return IsUserInfoIndex(i) && info_received_[static_cast<std::size_t>(i)];
  }
  int SetUserInfoAt(int i, bool value, std::string_view text);

  // Addresses and texts (xmpp_addresses.cpp).
  static void ParseJid(Jid& jid, std::string_view text, std::string_view default_domain,
                       std::string_view default_resource);
  static void EscapeNode(std::string& node);
  // `strict` decodes only the sequences that escaping writes, as for a sender's address.
  static void UnescapeNode(std::string& node, bool strict);
  static const std::string& JidToText(Jid& jid, bool escape);
  std::string Addressee(std::string_view address);
  void PlainAuthenticationId(std::string& out);
  std::string EscapeXmlText(std::string_view text) const;
  // Writes '<' and the apostrophe as references, and '&' too unless it starts one, so that a
  // value can add no markup and a value escaped beforehand stays as it was.
  static std::string EscapeMarkup(std::string_view text);
  static void AppendElement(std::string& out, std::string_view name, std::string_view text);
  std::string OwnAddress() { return JidToText(own_, true); }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int OnDataIn(std::string_view bytes, bool line_complete) override;
  void OnDisconnectedResult(int code) override;

  // Properties that the component's table binds directly.
  std::string password_;
  std::string user_domain_;
  std::string server_domain_;
  std::string auth_domain_;
  std::string status_ = "Available for Chat.";
  std::string im_server_;
  int presence_ = 1;
  int message_type_ = 0;
  std::string message_other_data_, message_thread_, message_subject_, message_html_, message_text_;
  Jid own_;

 private:
  friend class XmppStreamParser;
  bool ConnectionUp() { return IsConnected() && !firewall().negotiating(); }
  int AwaitReply();
  void FeedIncoming(std::string_view bytes);
  void EndStreamAfterLimit();
  int WaitForHeader();
  void ExpectReplies(std::initializer_list<std::string_view> names, std::string_view ns,
                     std::string_view iq_id);
  bool MatchesAwaitedIq();
  bool SenderAllowed(std::string_view from);
  int CheckLastStanzaOnClose();
  int StanzaErrorText();
  int HandleIq();
  int HandleMessage();
  int HandlePresence();
  int HandleRosterIq(std::string_view type);
  int HandleRegisterForm();
  int ParseFeatures();
  void ApplyRosterPush(const Buddy& buddy);
  int RosterUpdate(std::string_view address, std::string_view name, std::string_view groups);
  int DirectedPresence(std::string_view address, std::string_view type);
  int ConnectForRegistration(std::string_view server);
  int FindBuddy(std::string_view address) const;

  // The login, then a stanza error recorded meanwhile disconnects and fails it.
  int LoginChecked();
  int Login();
  int Authenticate();
  int BindResource();
  int StartSession();
  int NegotiateCompression();
  int SaslAuthenticate(int slot);
  void SaslPlain();
  void SaslDigestMd5();
  void SaslNtlm();
  void SaslGssapi();
  void SaslFacebookPlatform();
  void SaslMessengerOAuth2();
  int IqAuthenticate();
  int IqAuthDigest(std::string& out);

  // The stanza parser's current element.
  int Select(std::string_view path) { return stanza_.SetXPath(path); }
  int SelectChild(int n);
  std::string CurrentName();
  std::string CurrentText();
  int CurrentChildCount();
  // An attribute by its exact, unprefixed name; empty when absent.
  std::string AttrExact(std::string_view name);
  bool IsElement(std::string_view name, std::string_view ns);
  bool LastIs(std::string_view name, std::string_view ns);
  int InvalidXml() { return Fail(kXmppInvalidXml, stanza_.last_error_text()); }

  xml::XmlParser stanza_;
  XmppStreamParser outgoing_;
  XmppStreamParser incoming_;
  StreamCompression compression_;
  bool stream_open_sent_ = false;
  bool stream_open_received_ = false;
  bool stream_version1_ = false;
  bool stream_ready_ = false;
  bool bind_offered_ = false;
  bool session_offered_ = false;
  bool awaiting_reply_ = false;
  bool available_ = false;
  bool logged_in_ = false;
  bool sasl_refused_ = false;
  int stanza_error_ = 0;
  int pending_receive_error_ = 0;
  uint32_t stanza_counter_ = 0;
  std::string last_stanza_id_;
  std::string last_stanza_text_;
  std::string stream_id_;
  std::vector<std::string> expected_names_;
  std::string expected_ns_;
  std::string expected_iq_id_;
  std::string bind_request_id_;
  std::string received_message_xml_;
  std::string digest_server_response_;
  std::vector<std::string> compression_methods_;
  std::vector<Buddy> buddies_;
  std::vector<std::string> info_names_, info_values_;
  // For each account field, whether its value is the server's (kept in UTF-8) rather than one
  // the application set (in its code page).
  std::vector<bool> info_received_;
  MethodSet wanted_methods_{};
  MethodSet default_methods_{};
  MethodSet offered_methods_{};
  std::vector<std::string> offered_mechanisms_;  // every SASL name the server listed
  std::string wanted_text_, default_text_;
  // Settings.
  bool ignore_subscription_requests_ = false;
  bool send_subscription_response_ = true;
  bool use_compression_ = false;
  bool escape_name_and_group_ = false;
  bool retrieve_roster_ = true;
  bool ignore_presence_ = false;
  std::string authorization_identity_;
  std::string fire_as_message_;
  std::string access_token_;
  std::string client_id_;
};

}  // namespace zentrik::xmpp
