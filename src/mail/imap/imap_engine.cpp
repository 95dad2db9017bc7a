#include "mail/imap/imap_engine.h"

#include <limits>

#include "framework/text/string_helpers.h"
#include "mail/common/date_localizer.h"

namespace zentrik::mail {

ImapEngine::ImapEngine() {
  TcpClient::Init();
  SetEol("\r\n");
  SetMaxLineLength(8192);
  BoundReplyLines(kImapProtocolError);
  SetRemotePort(143);
  SetTimeout(60);
  recipients.fold_width = 72;
  recipients.charset_mode = 0;
  mailbox = "Inbox";
}

int ImapEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  struct BoolSetting {
    const char* name;
    bool ImapEngine::*field;
  };
  static constexpr BoolSetting kBools[] = {
      {"AlwaysReturnUIDs", &ImapEngine::always_return_uids},
      {"AutoDecodeSubject", &ImapEngine::auto_decode_subject},
      {"EnableIMAPIDLE", &ImapEngine::enable_idle},
      {"FetchAfterSearch", &ImapEngine::fetch_after_search},
      {"OneStepSortSearch", &ImapEngine::one_step_sort},
      {"EscapeCommand", &ImapEngine::escape_command},
  };
  for (const BoolSetting& s : kBools) {
    if (!request.Is(s.name)) continue;
    if (request.is_query) return AnswerBool(answer, this->*s.field);
    this->*s.field = request.ValueIsTrue();
    return 0;
  }
  if (request.Is("FetchOption")) {
    if (request.is_query) return AnswerText(answer, fetch_option);
    fetch_option = request.value;
    return 0;
  }
  if (request.Is("AuthorizationIdentity")) {
    if (request.is_query) return AnswerText(answer, authorization_identity);
    authorization_identity = request.value;
    return 0;
  }
  if (request.Is("MessageSizeLong")) {
    if (request.is_query) return AnswerInt(answer, message_size_long);
    message_size_long = ParseInt64(request.value);
    return 0;
  }
  if (request.Is("CharsetMode") && !request.is_query)
    recipients.charset_mode = static_cast<uint8_t>(ParseInt(request.value));
  if (request.Is("FetchMessageMIMEPartHeaders")) {
    if (request.is_query) return AnswerText(answer, "");
    const int code = RunAction(kFetchPartHeaders, request.value);
    // A failed fetch answers nothing rather than an earlier part's headers.
    if (code != 0) {
      answer.text = "";
      return code;
    }
    return AnswerText(answer, part_mime_headers);
  }
  return TcpClient::Config(request, answer);
}

// --- Events --------------------------------------------------------------------------------

int ImapEngine::Trace(int direction, std::string_view text) {
  return Raise(kProtocolTrace, {EventArg::Int(direction), EventArg::Text(text)});
}

int ImapEngine::FireError(int code, std::string_view text) {
  return FireErrorEvent(kError, code, text);
}

int ImapEngine::FireStatus(std::string_view text, int code, std::string_view description) {
  return Raise(kConnectionStatus,
               {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
}

// --- Operations of the component -----------------------------------------------------------

int ImapEngine::SendCustomCommand(std::string_view text) {
  if (enable_idle && text == "IDLE") return RunAction(kIdle);
  command.assign(text);
  return RunAction(kCustom);
}

int ImapEngine::FetchMessagePart(std::string_view id) {
  part_id.assign(id);
  if (auto_decode_parts) {
    part_encoding = 0;
    part_charset.clear();
    if (const int code = RunAction(kFetchInfo); code != 0) return code;
  }
  return RunAction(kFetchPart);
}

int ImapEngine::SearchMailbox(std::string_view criteria) {
  search_criteria.assign(criteria);
  return RunAction(kSearch);
}

int ImapEngine::AddMessageFlags(std::string_view flags) {
  message_flags.assign(flags);
  return RunAction(kAddFlags);
}

int ImapEngine::SetMailboxAcl(std::string_view identifier, std::string_view rights) {
  std::string argument(identifier);
  argument.append(" ").append(rights);
  return RunAction(kSetAcl, argument);
}

int ImapEngine::FetchMessageInfo() {
  message_charset.clear();
  part_charset.clear();
  return RunAction(kFetchInfo);
}

int ImapEngine::RenameMailbox(std::string_view new_name) {
  new_mailbox_name.assign(new_name);
  return RunAction(kRename);
}

int ImapEngine::DoEvents() {
  WaitStep();
  return 0;
}

int ImapEngine::LocalizeDateMethod(std::string_view date, std::string* answer) {
  return LocalizeDate(*this, date, answer);
}

int ImapEngine::SetConnectedProperty(bool on) {
  if (on) return RunAction(kConnect);
  return SetConnected(false);
}

int ImapEngine::SetUidMode(bool on) {
  if (current_action_ != 0 && on != uid_mode)
    return Fail(kImapBusy, "UIDMode canot be changed while an action is being performed.");
  uid_mode = on;
  return 0;
}

int ImapEngine::SetEndByte(int value) {
  end_byte = value;
  if (value != 0 && start_byte == 0) start_byte = 1;
  return 0;
}

int ImapEngine::SetMessageSet(std::string_view text) {
  message_set.assign(text);
  set_holds_uids_ = false;
  return 0;
}

int ImapEngine::SetHeaderCount(int n) {
  if (n < 0) return 0;
  // A name and a value for each field.
  if (n > std::numeric_limits<int>::max() / 2) return kOutOfMemory;
  return message_headers.SetCount(2 * n);
}

int ImapEngine::SetHeadersFromText(std::string_view text) {
  message_headers_text.clear();
  message_headers.Clear();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) AddHeaderLine(text.substr(pos, end - pos), false);
    pos = end + 1;
  }
  return 0;
}

std::string ImapEngine::BuildHeadersText() {
  message_headers_text.clear();
  for (int i = 0; i + 1 < message_headers.Count(); i += 2) {
    if (message_headers.Get(i).empty()) continue;
    message_headers_text.append(message_headers.Get(i))
        .append(": ")
        .append(message_headers.Get(i + 1))
        .append("\r\n");
  }
  return message_headers_text;
}

namespace {
int CheckListIndex(EngineBase& e, const PackedStringList& list, int per_item, int index,
                   const char* text) {
  e.ClearError();
  if (index >= 0 && index < list.Count() / per_item) return 0;
  e.mutable_error_text() = text;
  return kIndexOutOfRange;
}
}  // namespace

int ImapEngine::CheckMailboxListIndex(int index) {
  return CheckListIndex(*this, mailbox_list, 3, index, "Invalid index (MailboxListIndex).");
}
int ImapEngine::CheckMessageInfoIndex(int index) {
  return CheckListIndex(*this, message_info_list, 6, index, "Invalid index (MessageInfoIndex).");
}
int ImapEngine::CheckMessagePartIndex(int index) {
  return CheckListIndex(*this, message_part_list, 7, index, "Invalid index (MessagePartIndex).");
}

}  // namespace zentrik::mail
