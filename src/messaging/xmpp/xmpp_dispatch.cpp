// What the engine does with each received top-level element: the stream header, stream errors,
// the routing of stanzas to their handlers, the iq handler and the end of a reply wait.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"
#include "messaging/xmpp/xmpp_received_text.h"

namespace zentrik::xmpp {

void XmppEngine::OnStreamHeader(std::string_view markup) {
  TraceReceived(markup);
  const xml::XmlPushParser& core = incoming_.Core();
  std::string version;
  stream_id_.clear();
  for (uint32_t i = 0; i < core.AttrCount(); ++i) {
    if (!core.GetAttrPrefix(i).empty()) continue;
    const std::string name = core.GetAttrName(i);
    if (name == "id") stream_id_ = core.GetAttrValue(i);
    if (name == "version") version = core.GetAttrValue(i);
  }
  if (version == "1.0") {
    stream_version1_ = true;
  } else {
    stream_ready_ = true;  // such a server sends no features
  }
  stream_open_received_ = true;
}

void XmppEngine::HandleStanza(std::string_view markup) {
  TraceReceived(markup);
  last_stanza_text_.assign(markup);
  stanza_.ResetCore();
  // Every text then reads as UTF-8, whether its characters came as bytes or as references.
  if (const int code = stanza_.Input(ResolveCharacterReferences(markup)); code != 0) {
    stanza_error_ = Fail(code, stanza_.last_error_text());
    return;
  }
  if (const int code = Select("/"); code != 0) {
    stanza_error_ = Fail(code, stanza_.last_error_text());
    return;
  }
  const std::string name = CurrentName();
  const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
  std::string uri(dom.NamespaceUri(dom.Field(dom.CurrentOrRoot(), xml::kElemNamespace)));
  if (uri.empty() && stanza_.Core().NamespaceCount() >= 1) uri = stanza_.Core().GetNamespaceUri(1);

  int code = 0;
  if (EqualsNoCase(name, "stream:error")) {
    std::string text = "Server-defined error: ";
    if (stanza_.TryXPath("text") && Select("text") == 0) {
      text += CurrentText();
    } else if (Select("/") == 0 && SelectChild(1) == 0) {
      text += CurrentName();
    } else {
      text = "XMPP protocol error.";
    }
    stanza_error_ = Fail(kXmppProtocolError, text);
    FireReceivedError(kXmppProtocolError, text);
    return;
  }
  if (EqualsNoCase(name, "stream:features")) {
    code = ParseFeatures();
  } else if (EqualsNoCase(name, "presence")) {
    code = HandlePresence();
  } else if (EqualsNoCase(name, "message")) {
    code = HandleMessage();
  } else if (EqualsNoCase(name, "iq")) {
    code = HandleIq();
  }
  if (code != 0) {
    stanza_error_ = code;
    return;
  }
  if (!awaiting_reply_) return;
  if (expected_names_.empty()) {
    awaiting_reply_ = false;
    return;
  }
  for (const std::string& expected : expected_names_) {
    if (!expected_ns_.empty() && !EqualsNoCase(expected_ns_, uri)) continue;
    if (!EqualsNoCase(expected, name)) continue;
    if (!expected_iq_id_.empty() && (Select("/") != 0 || !MatchesAwaitedIq())) continue;
    awaiting_reply_ = false;
    return;
  }
}

bool XmppEngine::SenderAllowed(std::string_view from) {
  if (from.empty()) return true;
  std::string_view bare = from.substr(0, from.find('/'));
  Jid own = own_;
  EscapeNode(own.node);
  std::string own_bare = own.node.empty() ? own.domain : own.node + "@" + own.domain;
  if (!user_domain_.empty() && !own.node.empty()) own_bare = own.node + "@" + user_domain_;
  return EqualsNoCase(bare, own_bare) || EqualsNoCase(bare, UserDomainValue()) ||
         EqualsNoCase(bare, ServerDomainValue());
}

// The current root answers the awaited request: a result or error with the request's id, and
// once logged in only from the account's own side.
bool XmppEngine::MatchesAwaitedIq() {
  const std::string type = AttrExact("type");
  if (!EqualsNoCase(type, "result") && !EqualsNoCase(type, "error")) return false;
  if (AttrExact("id") != expected_iq_id_) return false;
  return !logged_in_ || SenderAllowed(AttrExact("from"));
}

int XmppEngine::HandleIq() {
  const std::string type = AttrExact("type");
  const std::string from = AttrExact("from");
  if (EqualsNoCase(type, "error")) {
    // An error that answers another request decides nothing here.
    if (awaiting_reply_ && !expected_iq_id_.empty() && !MatchesAwaitedIq()) return 0;
    return StanzaErrorText();
  }
  const std::string id = AttrExact("id");
  int32_t ignore = 0;
  Raise(kIqReceived, {EventArg::Utf8(last_stanza_text_), EventArg::Utf8(id), EventArg::Text(type),
                      EventArg::IntRef(&ignore)});
  if (ignore != 0) {
    TraceLine(Trace::kInformation, "IQ ignored at user's request.");
    return 0;
  }
  if (Select("/") != 0) return InvalidXml();
  std::string reply = "result";
  if (CurrentChildCount() >= 1) {
    if (SelectChild(1) != 0) {
      reply = "error";
    } else {
      const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
      const std::string_view child_ns =
          dom.NamespaceUri(dom.Field(dom.CurrentOrRoot(), xml::kElemNamespace));
      if (CurrentName() == "query" && !child_ns.empty()) {
        if (EqualsNoCase(child_ns, kRosterNs)) {
          // Only the account's own side may change the roster.
          if (!SenderAllowed(from)) return 0;
          if (const int code = HandleRosterIq(type); code != 0) return code;
        } else if (EqualsNoCase(child_ns, kRegisterNs)) {
          // Nor may anyone else fill in the account's registration fields.
          if (!SenderAllowed(from)) return 0;
          if (const int code = HandleRegisterForm(); code != 0) return code;
        }
      } else if (IsElement("bind", kBindNs)) {
        // Only the answer to our own bind request names our address, and only the account's
        // own side answers it.
        if (EqualsNoCase(type, "result") && !bind_request_id_.empty() && id == bind_request_id_ &&
            SenderAllowed(from)) {
          if (Select("jid") != 0) {
            reply = "error";
          } else {
            own_.Clear();
            ParseJid(own_, CurrentText(), {}, {});
            bind_request_id_.clear();
          }
        }
      }
    }
  }
  if (reply == "result" && EqualsNoCase(type, "result")) return 0;
  if (EqualsNoCase(type, "set") && !id.empty()) {
    return SendXml("<iq from='" + EscapeMarkup(OwnAddress()) + "' to='" +
                   EscapeMarkup(ServerDomainValue()) + "' id='" + EscapeMarkup(id) + "' type='" +
                   reply + "'/>");
  }
  return 0;
}

int XmppEngine::CheckLastStanzaOnClose() {
  if (Select("/") != 0) return InvalidXml();
  const xml::XmlPushParser& core = stanza_.Core();
  std::string type;
  for (uint32_t i = 0; i < core.AttrCount(); ++i) {
    if (EqualsNoCase(core.GetAttrName(i), "type")) type = core.GetAttrValue(i);
  }
  if (EqualsNoCase(type, "error")) return StanzaErrorText();
  return 0;
}

}  // namespace zentrik::xmpp
