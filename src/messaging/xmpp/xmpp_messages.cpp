// Sending a message built from the message properties, and reporting received messages.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

constexpr std::string_view kMessageTypes[] = {"normal", "chat", "groupchat", "headline", "error"};

}  // namespace

int XmppEngine::SendMessage(std::string_view address, std::string* message_id) {
  ActionScope action(*this);
  stanza_error_ = pending_receive_error_ = 0;
  const bool was_connected = ConnectionUp();
  std::string body;
  if (!message_thread_.empty()) AppendElement(body, "thread", EscapeMarkup(message_thread_));
  if (!message_subject_.empty()) AppendElement(body, "subject", EscapeMarkup(message_subject_));
  if (!message_text_.empty()) AppendElement(body, "body", EscapeXmlText(message_text_));
  if (!message_html_.empty()) {
    if (message_text_.empty()) body += "<body/>";
    body += message_html_;
  }
  body += message_other_data_;
  const std::string type =
      (message_type_ >= 0 && message_type_ <= 4) ? std::string(kMessageTypes[message_type_]) : "";
  const std::string id = "XMPPMessage" + NextStanzaId();
  for (std::string* text :
       {&message_text_, &message_html_, &message_subject_, &message_thread_, &message_other_data_})
    text->clear();
  // Without a domain of our own yet, the addresses are built once the login has given one.
  auto build = [&] {
    return "<message to='" + Addressee(address) + "' from='" + EscapeMarkup(OwnAddress()) +
           "' type='" + type + "' id='" + id + "'>" + body + "</message>";
  };
  std::string stanza;
  if (was_connected || !UserDomainValue().empty()) stanza = build();
  if (!was_connected) {
    if (const int code = SetConnectedProperty(true); code != 0) return code;
    if (stanza.empty()) stanza = build();
  }
  if (const int code = SendXml(stanza); code != 0) return code;
  if (message_id) *message_id = id;
  if (!was_connected) {
    WaitStep(200, window());
    return Disconnect();
  }
  return 0;
}

int XmppEngine::HandleMessage() {
  const std::string from = AttrExact("from");
  const std::string type = AttrExact("type");
  const std::string id = AttrExact("id");
  int type_index = 0;
  for (int i = 0; i < 5; ++i) {
    if (EqualsNoCase(type, kMessageTypes[i])) {
      type_index = i;
      break;
    }
  }
  if (type_index == 4) {
    int code = 0;
    std::string inner;
    if (Select("error") == 0) {
      code = ParseInt(AttrExact("code"));
      if (const std::string* contents = stanza_.GetContents()) inner = *contents;
    }
    if (code == 0) code = kXmppNoFailureCode;
    FireReceivedError(code, inner);
    if (FindSubstring(fire_as_message_, "," + std::to_string(code) + ",") == std::string::npos)
      return 0;
    if (Select("/") != 0) return InvalidXml();
  }
  std::string body, html, thread, subject, other;
  const int count = CurrentChildCount();
  for (int i = 1; i <= count; ++i) {
    if (Select("/") != 0 || SelectChild(i) != 0) return InvalidXml();
    const std::string name = CurrentName();
    if (EqualsNoCase(name, "body")) {
      body = CurrentText();
    } else if (EqualsNoCase(name, "thread")) {
      thread = CurrentText();
    } else if (EqualsNoCase(name, "subject")) {
      subject = CurrentText();
    } else if (const std::string* markup = stanza_.GetSubTree()) {
      if (EqualsNoCase(name, "html")) {
        html = *markup;
      } else {
        other += *markup;
      }
    }
  }
  Jid sender;
  ParseJid(sender, from, {}, {});
  UnescapeNode(sender.node, true);
  received_message_xml_ = last_stanza_text_;
  Raise(
      kMessageReceived,
      {EventArg::Utf8(id), EventArg::Utf8(sender.node), EventArg::Utf8(sender.domain),
       EventArg::Utf8(sender.resource), EventArg::Int(type_index), EventArg::Utf8(subject),
       EventArg::Utf8(thread), EventArg::Utf8(body), EventArg::Utf8(html), EventArg::Utf8(other)});
  received_message_xml_.clear();
  return 0;
}

}  // namespace zentrik::xmpp
