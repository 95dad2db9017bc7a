// The login: Connect and the Connected property, the step sequence, the stream features, the
// choice of the login method, resource binding, the session, and the identity's setters.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

constexpr std::string_view kMethodNames[kAuthSlots] = {
    "Automatic",   "AuthIQ/Plaintext",         "AuthIQ/Digest",
    "SASL/PLAIN",  "SASL/DIGEST-MD5",          "SASL/NTLM",
    "SASL/GSSAPI", "SASL/X-FACEBOOK-PLATFORM", "X-MESSENGER-OAUTH2"};

constexpr std::string_view kMechanismNames[kAuthSlots] = {"",
                                                          "",
                                                          "",
                                                          "PLAIN",
                                                          "DIGEST-MD5",
                                                          "NTLM",
                                                          "GSSAPI",
                                                          "X-FACEBOOK-PLATFORM",
                                                          "X-MESSENGER-OAUTH2"};

// Host names of a hosted service whose accounts live in another domain than its servers.
struct HostedService {
  std::string_view host;
  std::string_view domain;
};
constexpr HostedService kHostedServices[] = {
    {"talk.example.com", "example.com"},
    {"xmpp.example.com", "example.com"},
};

const HostedService* FindHostedService(std::string_view host) {
  for (const HostedService& s : kHostedServices)
    if (EqualsNoCase(s.host, host)) return &s;
  return nullptr;
}

}  // namespace

int XmppEngine::Connect(std::string_view user, std::string_view password) {
  ActionScope action(*this);
  if (ConnectionUp()) return Fail(kXmppBusy, "Cannot change User while connected.");
  own_.domain.clear();
  if (const int code = SetUser(user); code != 0) return code;
  password_.assign(password);
  return LoginChecked();
}

int XmppEngine::SetConnectedProperty(bool on) {
  if (!on) return SetConnected(false);
  ActionScope action(*this);
  // Logging in again would rebuild the live connection's own address.
  if (ConnectionUp()) return Fail(kXmppBusy, "Cannot change User while connected.");
  // The node is taken as it stands: parsing it again could turn an escaped '@' into another
  // account.
  own_.domain = user_domain_;
  return LoginChecked();
}

int XmppEngine::LoginChecked() {
  stanza_error_ = pending_receive_error_ = 0;
  ArmDeadline();
  if (const int code = Login(); code != 0) return code;
  if (stanza_error_ != 0 || pending_receive_error_ != 0) {
    const int code = stanza_error_ != 0 ? stanza_error_ : pending_receive_error_;
    const std::string text = last_error_text();
    Disconnect();
    return Fail(code, text);
  }
  return 0;
}

int XmppEngine::Login() {
  stream_ready_ = bind_offered_ = session_offered_ = false;
  stream_version1_ = stream_open_sent_ = stream_open_received_ = awaiting_reply_ = false;
  logged_in_ = false;
  compression_methods_.clear();
  offered_methods_.fill(false);  // a server without features lists none
  offered_mechanisms_.clear();
  incoming_.ResetStream(true, false);
  outgoing_.ResetStream(true, false);
  TraceLine(Trace::kInformation, "Connecting to server.");
  const int port = remote_port();
  if (const int code = SetRemoteHost(im_server_); code != 0) return code;
  SetRemotePort(port);
  if (const int code = ConnectAndWait(); code != 0) return code;
  TraceLine(Trace::kInformation, "Opening XML streams.");
  if (const int code = OpenStream(); code != 0) return code;
  if (const int code = Authenticate(); code != 0) return code;
  logged_in_ = true;
  if (use_compression_) {
    if (const int code = NegotiateCompression(); code != 0) return code;
  }
  if (bind_offered_) {
    TraceLine(Trace::kInformation, "Binding resource.");
    if (const int code = BindResource(); code != 0) return code;
  }
  if (session_offered_) {
    TraceLine(Trace::kInformation, "Initiating IM session.");
    if (const int code = StartSession(); code != 0) return code;
  }
  if (retrieve_roster_) {
    if (const int code = RetrieveRoster(); code != 0) return code;
  }
  TraceLine(Trace::kInformation, "Setting status.");
  if (const int code = AnnounceAvailability(true); code != 0) return code;
  FireConnected(0, "Login Complete.");
  return 0;
}

int XmppEngine::ParseFeatures() {
  TraceLine(Trace::kInformation, "Parsing features.");
  session_offered_ = bind_offered_ = false;
  offered_methods_.fill(false);
  offered_mechanisms_.clear();
  if (!stream_version1_) {
    stream_ready_ = true;
    return 0;
  }
  const int count = CurrentChildCount();
  for (int i = 1; i <= count; ++i) {
    if (Select("/") != 0 || SelectChild(i) != 0) return InvalidXml();
    if (IsElement("mechanisms", kSaslNs)) {
      const int n = CurrentChildCount();
      for (int j = 1; j <= n; ++j) {
        if (SelectChild(j) != 0) return InvalidXml();
        const std::string name = CurrentText();
        offered_mechanisms_.push_back(name);
        for (int slot = kSaslPlain; slot < kAuthSlots; ++slot)
          if (EqualsNoCase(name, kMechanismNames[slot])) offered_methods_[slot] = true;
        if (Select("..") != 0) return InvalidXml();
      }
    } else if (IsElement("auth", kIqAuthNs) || IsElement("auth", kIqAuthFeatureNs)) {
      offered_methods_[kIqPlain] = offered_methods_[kIqDigest] = true;
    } else if (IsElement("bind", kBindNs)) {
      bind_offered_ = true;
    } else if (IsElement("session", kSessionNs)) {
      session_offered_ = true;
    } else if (IsElement("starttls", kTlsNs)) {
      const int n = CurrentChildCount();
      for (int j = 1; j <= n; ++j) {
        if (SelectChild(j) != 0) return InvalidXml();
        if (CurrentName() == "required") return Fail(kXmppTlsRequired, "TLS required");
        if (Select("..") != 0) return InvalidXml();
      }
    } else if (IsElement("compression", kCompressFeatureNs)) {
      compression_methods_.clear();
      const int n = CurrentChildCount();
      for (int j = 1; j <= n; ++j) {
        if (SelectChild(j) != 0) return InvalidXml();
        if (CurrentName() == "method") compression_methods_.push_back(CurrentText());
        if (Select("..") != 0) return InvalidXml();
      }
    }
  }
  if (Select("/") != 0) return InvalidXml();
  stream_ready_ = true;
  return 0;
}

int XmppEngine::Authenticate() {
  bool offered = false;
  for (int slot = kIqPlain; slot < kAuthSlots; ++slot) offered = offered || offered_methods_[slot];
  if (!offered && offered_mechanisms_.empty()) {
    FireErrorEvent(kError, kXmppAuthFailed,
                   "Server did not respond with a list of supported auth methods. Attempting to "
                   "authenticate using DefaultAuthMethods.");
    for (int slot = kIqPlain; slot < kAuthSlots; ++slot)
      offered_methods_[slot] = default_methods_[slot];
    // The legacy login sends the password in clear: a server with stream features names it
    // there when it takes it. Only an old server, which has no features, is assumed to.
    if (stream_version1_) offered_methods_[kIqPlain] = offered_methods_[kIqDigest] = false;
  }
  for (int slot = kAuthSlots - 1; slot >= kIqPlain; --slot) {
    if (!wanted_methods_[slot] || !offered_methods_[slot]) continue;
    if (slot <= kIqDigest) return IqAuthenticate();
    return SaslAuthenticate(slot);
  }
  std::string offer;
  for (const std::string& name : offered_mechanisms_) offer += (offer.empty() ? "" : ", ") + name;
  if (offered_methods_[kIqPlain]) offer += offer.empty() ? "AuthIQ" : ", AuthIQ";
  return Fail(kXmppAuthFailed,
              "Server does not support any of the current AuthMethods. " +
                  (offer.empty() ? std::string("The server offers no login method.")
                                 : "The server offers: " + offer + "."));
}

int XmppEngine::ParseAuthMethods(std::string_view text, MethodSet& set) {
  if (text.empty()) {
    return Fail(kXmppBadMethodList,
                "Invalid argument: authentication method list contained no recognizable "
                "methods.");
  }
  if (text == "*") {
    set.fill(true);
    return 0;
  }
  set.fill(false);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
    const std::string_view piece = text.substr(i, end - i);
    int found = -1;
    for (int slot = 0; slot < kAuthSlots; ++slot)
      if (EqualsNoCase(piece, kMethodNames[slot])) found = slot;
    if (found < 0) {
      return Fail(kXmppBadMethodList,
                  "Invalid argument: authentication method list contained an unrecognizable "
                  "method: '" +
                      std::string(piece) + "'.");
    }
    // "Automatic" leaves the choice to the server's offer.
    if (found == kAutomatic) {
      set.fill(true);
    } else {
      set[found] = true;
    }
    i = end;
  }
  return 0;
}

std::string XmppEngine::MethodSetText(const MethodSet& set) {
  if (set[kAutomatic]) return "*";
  std::string text;
  for (int slot = kIqPlain; slot < kAuthSlots; ++slot) {
    if (!set[slot]) continue;
    if (!text.empty()) text += ",";
    text += kMethodNames[slot];
  }
  return text;
}

int XmppEngine::BindResource() {
  const std::string id = NextStanzaId();
  std::string text = "<iq type='set' id='" + id + "'>";
  if (!own_.resource.empty()) {
    text += std::string("<bind xmlns='") + kBindNs + "'><resource>" + EscapeMarkup(own_.resource) +
            "</resource></bind>";
  } else {
    text += std::string("<bind xmlns='") + kBindNs + "'/>";
  }
  text += "</iq>";
  bind_request_id_ = id;
  const int code = SendAndWait(text, "iq", {}, id);
  bind_request_id_.clear();
  return code;
}

int XmppEngine::StartSession() {
  const std::string id = NextStanzaId();
  return SendAndWait("<iq type='set' id ='" + id + "'><session xmlns='" + kSessionNs + "'/></iq>",
                     "iq", {}, id);
}

int XmppEngine::SetUser(std::string_view text) {
  if (ConnectionUp()) return Fail(kXmppBusy, "Cannot change User while connected.");
  const std::string domain = user_domain_.empty() ? own_.domain : user_domain_;
  const std::string resource = own_.resource;
  own_.Clear();
  ParseJid(own_, text, domain, resource);
  return 0;
}

std::string XmppEngine::GetUser() {
  UnescapeNode(own_.node, false);
  return own_.node;
}

int XmppEngine::SetResource(std::string_view text) {
  if (ConnectionUp()) return Fail(kXmppBusy, "Cannot change Resource while connected.");
  // The node stays as it is: parsing it again could turn an escaped '/' into a resource.
  if (!user_domain_.empty()) own_.domain = user_domain_;
  own_.resource.assign(text);
  return 0;
}

int XmppEngine::SetIMServer(std::string_view text) {
  if (const HostedService* old = FindHostedService(im_server_);
      old && server_domain_ == old->domain) {
    server_domain_.clear();
  }
  im_server_.assign(text);
  if (const HostedService* now = FindHostedService(im_server_)) server_domain_ = now->domain;
  return 0;
}

int XmppEngine::SetIMPort(int port) {
  if (socket_open()) {
    return Fail(100, "You cannot change the RemotePort at this time. A connection is in progress.");
  }
  return SetRemotePort(port);
}

}  // namespace zentrik::xmpp
