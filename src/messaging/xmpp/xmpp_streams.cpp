// The engine's core: construction, the checked send, the reply wait, stream open and close,
// the receive path and disconnection.
#include <cstdio>

#include "framework/text/string_helpers.h"
#include "framework/wide_text.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

constexpr char kServerDisconnected[] = "Server disconnected.";

}  // namespace

// The outgoing parser gets no owner and only checks what is sent, while the incoming one calls
// back into this engine with headers and stanzas.
XmppEngine::XmppEngine() : outgoing_(nullptr), incoming_(this) {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  Init();
  // Received bytes go to the stream parser as they come, not line by line.
  SetEol({});
  set_pause_after_reply(false);
  stanza_.AttachCore();
  ResetDefaults();
}

XmppEngine::~XmppEngine() { compression_.End(); }

// Puts the engine back to its starting state: stream state first, then the account, message and
// buddy data and the default presence and login methods.
void XmppEngine::ResetDefaults() {
  ResetStreams();
  for (std::string* text :
       {&password_, &user_domain_, &auth_domain_, &server_domain_, &message_other_data_,
        &message_thread_, &message_subject_, &message_html_, &message_text_}) {
    text->clear();
  }
  info_names_.clear();
  info_values_.clear();
  info_received_.clear();
  buddies_.clear();
  presence_ = 1;
  status_ = "Available for Chat.";
  SetLinger(true);
  ParseAuthMethods("AuthIQ/Plaintext,AuthIQ/Digest", default_methods_);
}

void XmppEngine::ResetStreams() {
  stanza_error_ = pending_receive_error_ = 0;
  xml::XmlParserSettings& s = stanza_.Core().Settings();
  s.flags = xml::kIgnoreBadElementPrefixes;
  // The stanza parser builds a tree that the selections walk and keeps the original text. The two
  // stream parsers do without a tree, as they only check and cut.
  s.validate = s.build_dom = s.keep_original_text = true;
  stanza_.ResetCore();
  outgoing_.ResetStream(true, false);
  incoming_.ResetStream(true, false);
  stream_id_.clear();
  stream_version1_ = bind_offered_ = session_offered_ = stream_ready_ = false;
  awaiting_reply_ = stream_open_sent_ = stream_open_received_ = false;
  stanza_counter_ = 0;
  last_stanza_id_.clear();
  last_stanza_text_.clear();
  compression_methods_.clear();
}

void XmppEngine::TraceLine(Trace direction, std::string_view text) {
  Raise(kProtocolTrace, {EventArg::Int(static_cast<int>(direction)), EventArg::Text(text)});
}

// For text from the server, which is UTF-8; TraceLine is for text of the engine and the
// application. Using the wrong one would garble characters beyond ASCII.
void XmppEngine::TraceReceived(std::string_view utf8) {
  Raise(kProtocolTrace, {EventArg::Int(static_cast<int>(Trace::kReceived)), EventArg::Utf8(utf8)});
}

void XmppEngine::FireReceivedError(int code, std::string_view utf8) {
  Raise(kError, {EventArg::Int(code), EventArg::Utf8(utf8)});
}

std::string XmppEngine::ToCodePage(std::string_view utf8) const {
  return NarrowFromUtf8(utf8, code_page());
}

// Gives eight hexadecimal digits from a counter that ResetStreams sets to zero: the first id is
// "00000001" and the twenty-sixth "0000001A". The buffer holds the digits and the terminator.
std::string XmppEngine::NextStanzaId() {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(++stanza_counter_));
  last_stanza_id_.assign(digits);
  return last_stanza_id_;
}

// Checks the text, traces it, compresses it if compression is active, and sends it. Text that
// fails the check is neither traced nor sent.
int XmppEngine::SendXml(std::string_view text, Secret secret) {
  // Results of an earlier exchange would otherwise end the next wait at once, since the wait loops
  // test these two codes first.
  stanza_error_ = pending_receive_error_ = 0;
  last_stanza_text_.clear();
  const int checked = outgoing_.Feed(text);
  const std::string check_text = outgoing_.last_error_text();
  // Each text is checked as a document of its own, so the parser starts over. The validate setting
  // is carried across, which keeps the checks off once CloseStream has turned them off.
  outgoing_.ResetStream(outgoing_.Core().Settings().validate, false);
  if (checked != 0) return Fail(checked, check_text);
  if (secret.length == 0) {
    TraceLine(Trace::kSent, text);
  } else {
    std::string traced(text);
    // Puts one star in place of each byte of the secret, so the traced text keeps its length. The
    // position and length must refer to this exact text.
    traced.replace(secret.position, secret.length, secret.length, '*');
    TraceLine(Trace::kSent, traced);
  }
  // The trace event runs application code, which may have begun to destroy the engine.
  if (destroying()) return kInterrupted;
  std::string_view bytes = text;
  if (compression_.active()) {
    if (const int code = compression_.Deflate(text, bytes); code != 0) return SetError(code);
  }
  const int code = SendAll(bytes, false, false);
  if (code == 0) RearmDeadlineAfterActivity();
  return code;
}

void XmppEngine::ExpectReplies(std::initializer_list<std::string_view> names, std::string_view ns,
                               std::string_view iq_id) {
  expected_names_.assign(names.begin(), names.end());
  expected_ns_.assign(ns);
  expected_iq_id_.assign(iq_id);
  awaiting_reply_ = true;
}

// Sends a request and waits for the element with this name, namespace and iq id. The return value
// is 0, the error the reply brought, or the reason why the wait ended.
int XmppEngine::SendAndWait(std::string_view text, std::string_view name, std::string_view ns,
                            std::string_view iq_id, Secret secret) {
  ActionScope action(*this);
  // Set up before the send, so that a reply is recognised however early it is read.
  ExpectReplies({name}, ns, iq_id);
  if (const int code = SendXml(text, secret); code != 0) {
    awaiting_reply_ = false;
    return code;
  }
  return AwaitReply();
}

int XmppEngine::SendAndWaitForAny(std::string_view text,
                                  std::initializer_list<std::string_view> names,
                                  std::string_view ns, Secret secret) {
  ActionScope action(*this);
  ExpectReplies(names, ns, {});
  if (const int code = SendXml(text, secret); code != 0) {
    awaiting_reply_ = false;
    return code;
  }
  return AwaitReply();
}

// Runs wait steps until the receive path clears awaiting_reply_ or records an error. A stanza
// error is preferred to a receive error, and each way out leaves awaiting_reply_ false.
int XmppEngine::AwaitReply() {
  for (;;) {
    // Tested before the connection, so that a reply which arrived just before the server closed
    // still counts.
    if (!awaiting_reply_ || stanza_error_ != 0 || pending_receive_error_ != 0) {
      awaiting_reply_ = false;
      return stanza_error_ != 0 ? stanza_error_ : pending_receive_error_;
    }
    if (!ConnectionUp()) break;
    if (!WaitStep()) {
      awaiting_reply_ = false;
      return kInterrupted;
    }
  }
  awaiting_reply_ = false;
  // A more specific error found in the last stanza goes before the general message about the lost
  // connection.
  if (const int code = CheckLastStanzaOnClose(); code != 0) return code;
  return Fail(kXmppServerDisconnected, kServerDisconnected);
}

int XmppEngine::WaitForHeader() {
  while (!stream_open_received_ && stanza_error_ == 0 && pending_receive_error_ == 0) {
    if (!ConnectionUp()) return Fail(kXmppServerDisconnected, kServerDisconnected);
    if (!WaitStep()) return kInterrupted;
  }
  if (stanza_error_ != 0) return stanza_error_;
  return pending_receive_error_;
}

// Sends the opening tag, which stays open for the life of the stream, then waits first for the
// server's header and then for the stream to become ready.
int XmppEngine::OpenStream() {
  ActionScope action(*this);
  const std::string header =
      "<?xml version='1.0'?><stream:stream to='" + EscapeMarkup(ServerDomainValue()) +
      "' xmlns='jabber:client' xmlns:stream='" + kStreamsNs + "' version='1.0'>";
  if (const int code = SendXml(header); code != 0) return code;
  // Set only after a successful send, because CloseStream and Disconnect take it to mean that a
  // closing tag is owed.
  stream_open_sent_ = true;
  if (const int code = WaitForHeader(); code != 0) return code;
  return WaitForStreamReady();
}

// Lasts until something on the receive path sets stream_ready_. Once it is set, errors are not
// looked at and the result is 0.
int XmppEngine::WaitForStreamReady() {
  ActionScope action(*this);
  while (!stream_ready_) {
    if (stanza_error_ != 0) return stanza_error_;
    if (pending_receive_error_ != 0) return pending_receive_error_;
    if (!ConnectionUp()) return Fail(kXmppServerDisconnected, kServerDisconnected);
    if (!WaitStep()) return kInterrupted;
  }
  return 0;
}

int XmppEngine::CloseStream() {
  // The closing tag is sent as a text of its own and has no opening tag in the outgoing parser,
  // which was reset after the last send. With the checks on it would be refused.
  outgoing_.SetChecks(false, false);
  incoming_.SetChecks(false, false);
  int code = 0;
  if (ConnectionUp() && stream_open_sent_) code = SendXml("</stream:stream>");
  stream_open_sent_ = false;
  // Ended only after the closing tag has gone out, since that tag must still pass through the
  // compressor the server is reading from.
  if (compression_.active()) compression_.End();
  return code;
}

// Answers the server's closing tag with our own, unless ours went out first; in that case
// CloseStream finds stream_open_sent_ false and sends nothing.
void XmppEngine::OnStreamClosed(std::string_view markup) {
  TraceReceived(markup);
  stream_open_received_ = false;
  // Sending can overwrite the error text, so the text from before the close is put back for the
  // caller that reads it later.
  const std::string kept = last_error_text();
  CloseStream();
  mutable_error_text() = kept;
}

// Clears the stream state before the base class handles the result, so that code run from there
// finds the engine logged out.
void XmppEngine::OnDisconnectedResult(int code) {
  stream_open_sent_ = stream_open_received_ = false;
  logged_in_ = false;
  if (compression_.active()) compression_.End();
  TcpClient::OnDisconnectedResult(code);
}

// Announces unavailability, closes the stream and drops the connection, in that order, as the
// first two still need the socket. A failed step does not stop the later ones, and the first error
// is returned. Without an open stream only the flags are cleared and the socket is left alone.
int XmppEngine::Disconnect() {
  ActionScope action(*this);
  if (stream_open_sent_ && ConnectionUp()) {
    ArmDeadline();
    int result = AnnounceAvailability(false);
    const int closed = CloseStream();
    if (result == 0) result = closed;
    const int dropped = DisconnectAndWait();
    if (result == 0) result = dropped;
    logged_in_ = false;
    return result;
  }
  stream_open_sent_ = stream_open_received_ = false;
  return 0;
}

int XmppEngine::ProbePresence(std::string_view address) {
  return SendXml("<presence type='probe' to='" + Addressee(address) + "'/>");
}

// Passes received bytes to the stream parser, inflating them first when compression is active. It
// returns 0 even on failure: errors go into pending_receive_error_, where the wait loops find
// them.
int XmppEngine::OnDataIn(std::string_view bytes, bool) {
  if (!compression_.active()) {
    FeedIncoming(bytes);
    return 0;
  }
  const int code = compression_.InflateEach(bytes, [this](std::string_view piece) {
    FeedIncoming(piece);
    return pending_receive_error_;
  });
  // An error from the parser says more than the inflater's code, so it is kept if there is one.
  if (code != 0 && pending_receive_error_ == 0) pending_receive_error_ = code;
  return 0;
}

void XmppEngine::FeedIncoming(std::string_view bytes) {
  // Each piece overwrites the last result. An error that must last is held by the parser, which
  // returns it again until it is reset.
  pending_receive_error_ = incoming_.Feed(bytes);
  if (pending_receive_error_ == 0) return;
  SetErrorText(incoming_.last_error_text());
  if (incoming_.limit_reached() && ConnectionUp()) EndStreamAfterLimit();
}

// A stanza past a bound ends the stream: what follows it could not be read in step.
void XmppEngine::EndStreamAfterLimit() {
  // Copied first, because the event handler and the SendXml inside CloseStream can both change the
  // code and the text.
  const int code = pending_receive_error_;
  const std::string text = last_error_text();
  FireErrorEvent(kError, code, text);
  // The handler may have disconnected or begun to destroy the engine, and then nothing is left to
  // close.
  if (destroying() || !ConnectionUp()) return;
  CloseStream();
  SetConnected(false);
  // Restored after the close, so that a loop such as AwaitReply ends with the limit error and not
  // with a plain disconnect.
  pending_receive_error_ = Fail(code, text);
}

// --- The stanza parser's current element ---------------------------------------------------

int XmppEngine::SelectChild(int n) { return Select("[" + std::to_string(n) + "]"); }

std::string XmppEngine::CurrentName() {
  const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
  return dom.QualifiedName(dom.CurrentOrRoot());
}

std::string XmppEngine::CurrentText() {
  const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
  return std::string(dom.ElementText(dom.CurrentOrRoot()));
}

int XmppEngine::CurrentChildCount() {
  const xml::XmlDomBuffer& dom = stanza_.Core().Dom();
  return dom.ChildCountOrZero(dom.CurrentOrRoot());
}

// Matches the name exactly and skips prefixed attributes. An absent attribute gives an empty
// string, the same as an empty one.
std::string XmppEngine::AttrExact(std::string_view name) {
  const xml::XmlPushParser& core = stanza_.Core();
  const uint32_t count = core.AttrCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (core.GetAttrName(i) == name && core.GetAttrPrefix(i).empty()) return core.GetAttrValue(i);
  }
  return {};
}

bool XmppEngine::IsElement(std::string_view name, std::string_view ns) {
  const xml::XmlPushParser& core = stanza_.Core();
  // An empty namespace argument accepts any element. The comparison is also passed over when the
  // core reports fewer than two namespaces.
  if (!ns.empty() && core.NamespaceCount() >= 2 && core.GetNamespaceUri(1) != ns) return false;
  return CurrentName() == name;
}

// Moves the selection to the root of the last stanza, so a caller that was on another element has
// to select it again.
bool XmppEngine::LastIs(std::string_view name, std::string_view ns) {
  if (Select("/") != 0) return false;
  return IsElement(name, ns);
}

// Builds the error from the "error" child of the current element, so the stanza must be selected
// first. Code 404 with the text "Not found" gives "XMPP protocol error(404): Not found"; with
// neither, the text is "XMPP protocol error.".
int XmppEngine::StanzaErrorText() {
  if (Select("error") != 0) {
    return Fail(kXmppInvalidXml, "XML data is invalid: " + stanza_.last_error_text());
  }
  std::string text = "XMPP protocol error";
  if (const std::string code = AttrExact("code"); !code.empty()) text += "(" + code + ")";
  // The text element is optional, so its presence is tried before it is selected. Without it the
  // selection stays on the error element, whose own text is then used.
  if (stanza_.TryXPath("text") && Select("text") != 0) {
    return Fail(kXmppInvalidXml, "XML data is invalid: " + stanza_.last_error_text());
  }
  const std::string content = CurrentText();
  text += content.empty() ? std::string(".") : ": " + content;
  return Fail(kXmppProtocolError, text);
}

}  // namespace zentrik::xmpp
