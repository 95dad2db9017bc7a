#include "mail/pop/pop_engine.h"

#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "mail/common/date_localizer.h"
#include "mail/common/mail_connection.h"

namespace zentrik::mail {

namespace {
constexpr char kBusyText[] = "Busy performing current action.";
}

PopEngine::PopEngine() {
  TcpClient::Init();
  UseLfLines(*this);
  BoundReplyLines(kPopProtocolError);
  SetRemotePort(110);
  SetTimeout(60);
  SetMessageNumber(1);
}

int PopEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("MaxLineLength")) {
    if (request.is_query) return AnswerInt(answer, max_line_length());
    return SetMaxLineLength(ParseInt(request.value));
  }
  if (request.Is("AutoDecodeSubject")) {
    if (request.is_query) return AnswerBool(answer, auto_decode_subject_);
    auto_decode_subject_ = request.ValueIsTrue();
    return 0;
  }
  if (request.Is("AuthorizationIdentity")) {
    if (request.is_query) return AnswerText(answer, authorization_identity_);
    authorization_identity_ = request.value;
    return 0;
  }
  if (request.Is("GetMessageSize")) {
    if (request.is_query) return AnswerInt(answer, get_message_size_ ? 1 : 0);
    get_message_size_ = request.ValueIsTrue();
    return 0;
  }
  return TcpClient::Config(request, answer);
}

// --- Events --------------------------------------------------------------------------------

int PopEngine::Trace(int direction, std::string_view text) {
  return Raise(kProtocolTrace, {EventArg::Int(direction), EventArg::Text(text)});
}

int PopEngine::FireConnected(int code, std::string_view text) {
  if (code == 0) return Trace(2, "Connected.");
  return FireErrorEvent(kError, kPopConnectionError, std::string("Failed to connect: ") += text);
}

int PopEngine::FireDisconnected(int code, std::string_view text) {
  if (code == 0) return Trace(2, "Disconnected.");
  return FireErrorEvent(kError, kPopConnectionError, std::string("Disconnected: ") += text);
}

int PopEngine::FireError(int code, std::string_view text) {
  return FireErrorEvent(kError, code, text);
}

int PopEngine::FireStatus(std::string_view text, int code, std::string_view description) {
  return Raise(kConnectionStatus,
               {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
}

int PopEngine::FireHeader(std::string_view name, std::string_view value) {
  return Raise(kHeader, {EventArg::Text(name), EventArg::Text(value)});
}

int PopEngine::FireStartTransfer(int direction) {
  return Raise(kStartTransfer, {EventArg::Int(direction)});
}

int PopEngine::FireTransfer(int direction, int64_t bytes, int percent, std::string_view text,
                            bool eol) {
  return Raise(kTransfer, {EventArg::Int(direction), EventArg::Int64(bytes), EventArg::Int(percent),
                           EventArg::Bytes(text), EventArg::Bool(eol)});
}

int PopEngine::FireEndTransfer(int direction) {
  return Raise(kEndTransfer, {EventArg::Int(direction)});
}

void PopEngine::FireOutOfMemory() {
  FireErrorEvent(kError, kOutOfMemory, "Out of memory while accumulating body text.");
}

// --- Properties ----------------------------------------------------------------------------

int PopEngine::SetConnectedProperty(bool on) {
  if (on) return RunAction(Action::kConnect);
  return SetConnected(false);
}

int PopEngine::SetCommand(std::string_view text) {
  command_.assign(text);
  const int code = RunAction(Action::kCommand);
  return (text.empty() && code == kPopProtocolError) ? 0 : code;
}

void PopEngine::ResetMessageFields() {
  headers_.Clear();
  for (ReceivedText* field : {&message_cc_, &message_from_, &message_date_, &message_reply_to_,
                              &message_to_, &message_subject_})
    field->clear();
}

int PopEngine::SetMessageNumber(int n) {
  message_text_buffer().clear();
  message_text_is_utf8_ = false;
  recipients_.Clear();
  ResetMessageFields();
  message_number_ = n;
  return 0;
}

bool PopEngine::MayQuery() {
  ArmDeadline();
  return IsConnected();
}

int PopEngine::RefuseQuery() {
  Fail(kPopBusy, kBusyText);
  return 0;
}

int PopEngine::GetMessageCount() {
  if (!MayQuery() || stat_known_) return message_count_;
  // A command sent from inside an event would mix its reply with the running one.
  if (Busy()) return RefuseQuery();
  const int code = Command("STAT");
  if (code != 0) {
    set_last_error_code(code);
    return 0;
  }
  stat_known_ = true;
  ParseStatReply();
  return message_count_;
}

int64_t PopEngine::GetTotalSize() {
  if (MayQuery() && !stat_known_) {
    if (Busy()) return RefuseQuery();
    GetMessageCount();
    if (!stat_known_) return 0;
  }
  return total_size_;
}

void PopEngine::ParseStatReply() {
  const std::string_view rest =
      std::string_view(reply()).substr(std::min<size_t>(4, reply().size()));
  const size_t blank = rest.find(' ');
  message_count_ = ParseInt(rest.substr(0, blank));
  total_size_ = blank == std::string_view::npos ? 0 : ParseInt64(rest.substr(blank + 1));
}

int PopEngine::GetMessageSize() {
  if (!MayQuery()) return message_size_;
  if (listed_number_ != 0 && listed_number_ == message_number_) return message_size_;
  if (Busy()) return RefuseQuery();
  const int code = Command("LIST", std::to_string(message_number_));
  if (code != 0) {
    set_last_error_code(code);
    return 0;
  }
  listed_number_ = message_number_;
  const std::string_view rest =
      std::string_view(reply()).substr(std::min<size_t>(4, reply().size()));
  const size_t blank = rest.find(' ');
  message_size_ = blank == std::string_view::npos ? 0 : ParseInt(rest.substr(blank + 1));
  return message_size_;
}

std::string PopEngine::GetMessageUid() {
  if (!MayQuery()) return message_uid_;
  if (Busy()) {
    RefuseQuery();
    return {};
  }
  const int code = Command("UIDL", std::to_string(message_number_));
  if (code != 0) {
    set_last_error_code(code);
    return {};
  }
  std::string_view rest = std::string_view(reply()).substr(std::min<size_t>(4, reply().size()));
  const size_t blank = rest.find(' ');
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
  message_uid_.assign(rest);
  return message_uid_;
}

std::string PopEngine::GetHeadersText() const {
  std::string out;
  for (int i = 0; i + 1 < headers_.Count(); i += 2) {
    if (headers_.Get(i).empty()) continue;
    out.append(headers_.Get(i)).append(": ").append(headers_.Get(i + 1)).append("\r\n");
  }
  return out;
}

// --- Methods -------------------------------------------------------------------------------

int PopEngine::DoEvents() {
  WaitStep();
  return 0;
}

int PopEngine::LocalizeDateMethod(std::string_view date, std::string* answer) {
  return LocalizeDate(*this, date, answer);
}

int PopEngine::Retrieve() {
  if (Busy()) return RunAction(Action::kRetrieve);  // refused; the running one keeps its size
  if (get_message_size_) expected_size_ = GetMessageSize() - 3;
  const int code = RunAction(Action::kRetrieve);
  expected_size_ = 0;
  return code;
}

int PopEngine::RetrieveHeaders() {
  const int saved = max_lines;
  max_lines = 1;
  const int code = RunAction(Action::kRetrieve);
  max_lines = saved;
  return code;
}

}  // namespace zentrik::mail
