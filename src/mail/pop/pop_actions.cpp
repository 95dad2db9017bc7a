// The POP dispatcher and the exchanges of every action but the login.
#include "framework/text/charsets.h"
#include "framework/text/string_helpers.h"
#include "mail/common/mail_connection.h"
#include "mail/pop/pop_engine.h"
#include "mime/encoded_words.h"
#include "transport/command_trace.h"

namespace zentrik::mail {

int PopEngine::RunAction(Action action) {
  const bool refused = busy_action_ != 0 && action != Action::kInterrupt;
  // A refused call leaves the running retrieve's collecting alone.
  if (!refused) collect_body_ = false;
  ClearError();
  if (refused) return Fail(kPopBusy, "Busy performing current action.");
  ArmDeadline();
  if (action == Action::kInterrupt) {
    if (busy_action_ != 0) Interrupt();
    return 0;
  }
  ActionScope scope(*this);
  if (action != Action::kQuit) set_interrupted(false);
  busy_action_ = static_cast<uint8_t>(action);
  int code = 0;
  switch (action) {
    case Action::kConnect:
      code = Login();
      break;
    case Action::kQuit:
      code = Quit();
      break;
    case Action::kRetrieve:
      code = RetrieveMessage();
      break;
    case Action::kDelete:
      stat_known_ = false;
      listed_number_ = 0;
      code = Command("DELE", std::to_string(message_number_));
      break;
    case Action::kReset:
      stat_known_ = false;
      listed_number_ = 0;
      code = Command("RSET");
      break;
    case Action::kCommand:
      stat_known_ = false;
      listed_number_ = 0;
      // The application may answer a login challenge with it.
      code = Command(command_, {}, IsLoginChallenge(reply()) ? kTraceSecretMask : nullptr);
      break;
    case Action::kList:
      code = List("LIST", false);
      break;
    case Action::kUidl:
      code = List("UIDL", true);
      break;
    case Action::kInterrupt:
      break;
  }
  busy_action_ = 0;
  FinishLocalFile();
  return code;
}

int PopEngine::Command(std::string_view command, std::string_view argument, const char* trace) {
  if (!command.empty()) {
    std::string line(command);
    if (!argument.empty()) line.append(" ").append(argument);
    Trace(0, trace ? std::string(trace) : TracedCommand(line));
  }
  if (const int code = SendCommand(command, argument, "\r\n", kPopProtocolError); code != 0) {
    // An unfinished reply would be read as the next command's.
    if (code == kInterrupted) DropConnection(*this);
    return code;
  }
  ChangeAcceptData(false);
  Trace(1, reply());
  if (!reply().empty() && reply()[0] == '+') return 0;
  mutable_error_text() = reply();
  return kPopProtocolError;
}

int PopEngine::ConnectAndGreet() {
  apop_timestamp_.clear();
  if (const int code = ConnectAndWait(); code != 0) return code;
  if (const int code = Command({}); code != 0) return code;
  // The timestamp runs from "<" to the ">" that closes it; text may follow it.
  const size_t open = reply().find('<');
  const size_t close = open == std::string::npos ? open : reply().find('>', open);
  if (close != std::string::npos) apop_timestamp_ = reply().substr(open, close - open + 1);
  return 0;
}

int PopEngine::WaitForMessage() {
  StartMessage();
  ChangeAcceptData(true);
  int steps = 0;
  while (mode() != Mode::kReplies) {
    // A message that can no longer be kept whole is lost already: reading on to its "." would
    // only wait, for ever if the server never sends it.
    if (store_failure_ == kOutOfMemory) {
      DropConnection(*this);
      return Fail(kOutOfMemory, "Out of memory.");
    }
    // A connection that closed before the final "." never completes the message.
    if (!connected_flag() || !WaitStep()) {
      DropConnection(*this);
      if (line_refused()) return LineRefusedError();
      if (last_error_text().empty()) SetError(kInterrupted);
      return kInterrupted;
    }
    if (++steps > 100) {
      if (!in_receive()) RunReceive(ReceiveMode::kReadNotification);
      steps = 0;
    }
  }
  return 0;
}

int PopEngine::Quit() {
  int code = 0;
  if (interrupted()) {
    Trace(2, "Forcing disconnection from mail server.");
  } else {
    if (!IsConnected()) return 0;
    code = Command("QUIT");
    if (code != 0) Trace(2, "Forcing disconnection from mail server.");
  }
  const std::string text = last_error_text();
  SetConnected(false);
  mutable_error_text() = text;
  set_interrupted(false);
  // Lets the close complete; stops once the socket is gone.
  for (int i = 0; i < 100 && socket_open(); ++i) WaitStep(0, window());
  return code;
}

int PopEngine::RetrieveMessage() {
  headers_.Clear();
  message_text_buffer().clear();
  message_text_is_utf8_ = false;
  recipients_.Clear();
  // An earlier message's Cc, Reply-To or Subject must not show for one without them.
  ResetMessageFields();
  collect_body_ = true;
  int code;
  if (max_lines > 0) {
    code = Command("TOP", std::to_string(message_number_) + " " + std::to_string(max_lines));
  } else {
    if (const int open = OpenLocalFile(); open != 0) return open;
    code = Command("RETR", std::to_string(message_number_));
  }
  if (code == 0) code = WaitForMessage();
  if (code != 0) return code;
  ApplyHeaders();
  if (store_failure_ == kErrorWritingLocalFile)
    return Fail(kErrorWritingLocalFile, "Error writing to LocalFile");
  if (store_failure_ != 0) return Fail(store_failure_, "Out of memory.");
  for (int i = 0; i + 1 < headers_.Count(); i += 2) {
    if (!EqualsNoCase(headers_.Get(i), "Content-Type")) continue;
    if (const int c = ConvertMessageCharset(headers_.Get(i + 1)); c != 0) return c;
  }
  return 0;
}

void PopEngine::ApplyHeaders() {
  const auto set = [this](ReceivedText& field, std::string_view value, bool decode) {
    field.Assign(value, false);
    if (decode && auto_decode_subject_)
      field.utf8 = mime::DecodeHeaderForReading(field.text, static_cast<int>(code_page()));
  };
  for (int i = 0; i + 1 < headers_.Count(); i += 2) {
    const std::string_view name = headers_.Get(i);
    const std::string_view value = headers_.Get(i + 1);
    if (EqualsNoCase(name, "CC")) {
      recipients_.SetAddressesOfType(value, 1);
      set(message_cc_, value, true);
    } else if (EqualsNoCase(name, "FROM")) {
      set(message_from_, value, true);
    } else if (EqualsNoCase(name, "DATE")) {
      set(message_date_, value, false);
    } else if (EqualsNoCase(name, "REPLY-TO")) {
      set(message_reply_to_, value, true);
    } else if (EqualsNoCase(name, "TO")) {
      recipients_.SetAddressesOfType(value, 0);
      set(message_to_, value, true);
    } else if (EqualsNoCase(name, "SUBJECT")) {
      set(message_subject_, value, true);
    }
  }
}

int PopEngine::ConvertMessageCharset(std::string_view content_type) {
  // A second Content-Type field does not convert the text once more.
  if (jis_seen() || message_text().empty() || message_text_is_utf8_) return 0;
  std::string charset;
  CharsetFromContentType(content_type, charset);
  if (charset.empty()) return 0;
  unsigned source = 0;
  CodePageFromCharsetName(charset, &source);
  // Kept in UTF-8, so that the UTF-16 reading is whole; a code page the system cannot convert
  // keeps the text as it came.
  message_text_is_utf8_ = RecodeCharsetToUtf8(message_text_buffer(), source);
  return 0;
}

int PopEngine::List(std::string_view command, bool uids) {
  if (const int code = Command(command); code != 0) return code;
  for (;;) {
    if (const int code = WaitForReply(); code != 0) {
      DropConnection(*this);
      return code;
    }
    const std::string_view line = reply();
    if (!line.empty() && line[0] == '.') break;
    const size_t blank = line.find(' ');
    const int number = ParseInt(line.substr(0, blank));
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    const std::string rest_copy(rest);
    Raise(kMessageList, {EventArg::Int(number), EventArg::Text(uids ? rest_copy : ""),
                         EventArg::Int(uids ? 0 : ParseInt(rest_copy))});
  }
  ChangeAcceptData(false);
  return 0;
}

}  // namespace zentrik::mail
