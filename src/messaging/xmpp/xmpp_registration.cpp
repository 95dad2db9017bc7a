// In-band registration, the password change and the account fields that carry them.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

constexpr int kMaxInfoFields = 13;

}  // namespace

// Starts a fresh connection and stream for an account that may not exist yet. It returns 0 only
// once OpenStream has seen the stream become ready, and it stops at the first step that fails.
int XmppEngine::ConnectForRegistration(std::string_view server) {
  incoming_.ResetStream(true, false);
  outgoing_.ResetStream(true, false);
  // WaitForHeader returns at once while stream_open_received_ is set, so a flag left from an
  // earlier stream would let the code run ahead of the new header.
  stream_open_sent_ = stream_open_received_ = stream_version1_ = false;
  logged_in_ = false;
  ArmDeadline();
  SetIMServer(server);
  if (const int code = SetRemoteHost(server); code != 0) return code;
  SetRemotePort(remote_port());
  if (const int code = ConnectAndWait(); code != 0) return code;
  return OpenStream();
}

// Asks the server which fields it wants for registration. The connection is left as it was found:
// one that was already up stays up, and one opened here is closed again after the reply.
int XmppEngine::QueryRegister(std::string_view server) {
  ActionScope action(*this);
  const bool connected = ConnectionUp();
  if (connected && !server.empty() && !EqualsNoCase(server, im_server_)) {
    return Fail(kXmppAnotherServer,
                "You must disconnect before attempting to query a different IM Server.");
  }
  if (!connected) {
    // WaitForStreamReady loops only while this is false, so a value left from an earlier stream
    // would end the wait before the new stream is set up.
    stream_ready_ = false;
    if (const int code = ConnectForRegistration(server); code != 0) return code;
  }
  // The three lists are parallel: one index gives a field's name, its value and whether the value
  // came from the server. They are cleared, resized and appended to together.
  info_names_.clear();
  info_values_.clear();
  info_received_.clear();
  const std::string id = NextStanzaId();
  if (const int code =
          SendAndWait("<iq type='get' to='" + EscapeMarkup(ServerDomainValue()) + "' id='" + id +
                          "'><query xmlns='" + kRegisterNs + "'/></iq>",
                      "iq", {}, id);
      code != 0) {
    return code;
  }
  return connected ? 0 : Disconnect();
}

// Turns the children of the query element into user info fields, in the server's order. The new
// entries go behind those already in the lists.
int XmppEngine::HandleRegisterForm() {
  if (Select("/iq/query") != 0) {
    return Fail(kXmppInvalidXml, "XML data is invalid: " + stanza_.last_error_text());
  }
  const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
  const uint32_t query = dom.CurrentOrRoot();
  const int count = dom.ChildCountOrZero(query);
  for (int i = 1; i <= count; ++i) {
    // SelectChild works from the current element, and the previous round left that on a child, so
    // the query has to be selected again before each step.
    if (Select("/iq/query") != 0 || SelectChild(i) != 0) {
      return Fail(kXmppInvalidXml, "XML data is invalid: " + stanza_.last_error_text());
    }
    // Instructions for a person and a data form are not fields that can be sent back as a simple
    // element, so neither gets an entry.
    if (IsElement("instructions", {}) || IsElement("x", "jabber:x:data")) continue;
    info_names_.push_back(CurrentName());
    info_values_.push_back(CurrentText());
    // Marks the value as the server's UTF-8 text, which Register converts to the code page before
    // sending it back.
    info_received_.push_back(true);
  }
  return 0;
}

// Sends the user info fields as a registration request, after filling in the user name and
// password from the engine's own properties where the application gave none. As in QueryRegister,
// a connection opened here is closed afterwards.
int XmppEngine::Register(std::string_view server) {
  ActionScope action(*this);
  const bool connected = ConnectionUp();
  if (connected && !server.empty() && !EqualsNoCase(server, im_server_)) {
    return Fail(kXmppAnotherServer,
                "You must disconnect before attempting to register with a different IM Server.");
  }
  if (!connected) {
    if (const int code = ConnectForRegistration(server); code != 0) return code;
  }
  // A field that the server listed but nobody filled has an empty value and counts as missing, so
  // the defaults below are put into that entry.
  auto filled = [&](std::string_view field) {
    for (std::size_t i = 0; i < info_names_.size(); ++i)
      if (info_names_[i] == field) return !info_values_[i].empty();
    return false;
  };
  if (!filled("username")) {
    EscapeNode(own_.node);
    if (const int code = SetUserInfoField("username", own_.node); code != 0) return code;
  }
  if (!filled("password")) {
    if (const int code = SetUserInfoField("password", password_); code != 0) return code;
  }
  const std::string id = NextStanzaId();
  std::string text = "<iq type='set' to='" + EscapeMarkup(ServerDomainValue()) + "' id='" + id +
                     "'><query xmlns='jabber:iq:register'>";
  // Position and length of the password inside the request, so that SendXml can star it out in the
  // trace.
  Secret secret;
  for (std::size_t i = 0; i < info_names_.size(); ++i) {
    if (info_values_[i].empty()) continue;
    // What is sent is in the code page, as every text the application gives.
    const std::string value =
        EscapeMarkup(info_received_[i] ? ToCodePage(info_values_[i]) : info_values_[i]);
    text += "<" + info_names_[i] + ">";
    // Taken after the opening tag and before the value is appended, when the text's size is just
    // the offset at which the value will start. The length is that of the escaped value, since
    // that is what stands in the text.
    if (EqualsNoCase(info_names_[i], "password")) secret = {text.size(), value.size()};
    text += value + "</" + info_names_[i] + ">";
  }
  text += "</query></iq>";
  if (const int code = SendAndWait(text, "iq", {}, id, secret); code != 0) return code;
  return connected ? 0 : Disconnect();
}

// Asks the server to delete the account of the current login, connecting first if there is no
// connection, and then ends the connection.
int XmppEngine::Unregister() {
  ActionScope action(*this);
  if (!ConnectionUp()) {
    if (const int code = SetConnectedProperty(true); code != 0) return code;
  }
  const std::string id = NextStanzaId();
  const int code =
      SendAndWait("<iq type='set' to='" + EscapeMarkup(ServerDomainValue()) + "' id='" + id +
                      "'><query xmlns='jabber:iq:register'>" + "<remove/></query></iq>",
                  "iq", {}, id);
  // A lost connection counts as success here unless the wait also left a stanza error or a receive
  // error behind; those are still returned.
  if (code == kXmppServerDisconnected) {
    // A server may answer the removal by closing the connection.
    ClearError();
    if (stanza_error_ != 0) return stanza_error_;
    if (pending_receive_error_ != 0) return pending_receive_error_;
  } else if (code != 0) {
    return code;
  }
  if (!ConnectionUp()) return 0;
  // When the server has ended its stream, OnStreamClosed has already cleared stream_open_sent_.
  // Disconnect then returns 0 without touching the socket, and the check that follows closes it.
  const int closed = Disconnect();
  // A server that ended its stream after the removal leaves the socket to us.
  if (closed == 0 && ConnectionUp()) return DisconnectAndWait();
  return closed;
}

// Sends the new password for the current user over the open stream and waits for the answer. It
// does not change password_.
int XmppEngine::ChangePassword(std::string_view new_password) {
  ActionScope action(*this);
  TraceLine(Trace::kInformation, "Sending change password.");
  EscapeNode(own_.node);
  const std::string id = NextStanzaId();
  // Escaped before it is measured: a "&" in the password takes more than one byte in the request,
  // and the trace mask must cover the text as sent.
  const std::string password = EscapeMarkup(new_password);
  std::string text = "<iq from='" + EscapeMarkup(OwnAddress()) + "' type='set' id='" + id +
                     "'><query xmlns='jabber:iq:register'><username>" + EscapeMarkup(own_.node) +
                     "</username><password>";
  const Secret secret{text.size(), password.size()};
  text += password + "</password></query></iq>";
  return SendAndWait(text, "iq", {}, id, secret);
}

// Overwrites the entry with this name, ignoring case, or appends a new one. Appending fails once
// the list already holds 13 fields.
int XmppEngine::SetUserInfoField(std::string_view field, std::string_view value) {
  for (std::size_t i = 0; i < info_names_.size(); ++i) {
    if (EqualsNoCase(info_names_[i], field)) {
      info_values_[i].assign(value);
      // The value is now the application's own text, already in the code page, and must not be
      // converted again when it is sent.
      info_received_[i] = false;
      return 0;
    }
  }
  if (const int code = SetUserInfoCount(UserInfoCount() + 1); code != 0) return code;
  info_names_.back().assign(field);
  info_values_.back().assign(value);
  return 0;
}

// Resizes the three lists together so that their indexes keep matching. New entries are empty and
// not marked as received, and entries past a smaller count are lost. A negative count changes
// nothing and still returns 0.
int XmppEngine::SetUserInfoCount(int n) {
  if (n > kMaxInfoFields) return Fail(kIndexOutOfRange, "Count must be between 0 and 13");
  if (n < 0) return 0;
  info_names_.resize(static_cast<std::size_t>(n));
  info_values_.resize(static_cast<std::size_t>(n));
  info_received_.resize(static_cast<std::size_t>(n));
  return 0;
}

std::string XmppEngine::UserInfoAt(int i, bool value) {
  if (!IsUserInfoIndex(i)) {
    Fail(kIndexOutOfRange, "Invalid UserInfo index.");
    // The result is a string and cannot carry an error code, so the code is stored for the caller
    // to read.
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  return value ? info_values_[static_cast<std::size_t>(i)]
               : info_names_[static_cast<std::size_t>(i)];
}

int XmppEngine::SetUserInfoAt(int i, bool value, std::string_view text) {
  if (!IsUserInfoIndex(i)) return Fail(kIndexOutOfRange, "Invalid UserInfo index.");
  (value ? info_values_ : info_names_)[static_cast<std::size_t>(i)].assign(text);
  // Only a new value drops the mark. Renaming a field leaves its value, and so the encoding of
  // that value, as it was.
  if (value) info_received_[static_cast<std::size_t>(i)] = false;
  return 0;
}

}  // namespace zentrik::xmpp
