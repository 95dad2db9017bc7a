#include "mail/nntp/nntp_engine.h"

#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mail/common/date_localizer.h"
#include "mail/common/mail_connection.h"
#include "mime/encoded_words.h"
#include "mime/jis_conversion.h"
#include "transport/command_trace.h"

namespace zentrik::mail {

NntpEngine::NntpEngine() {
  TcpClient::Init();
  UseLfLines(*this);
  BoundReplyLines(kNntpProtocolError);
  SetMaxLineLength(8192);
  SetRemotePort(119);
  SetTimeout(60);
}

int NntpEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  struct IntSetting {
    const char* name;
    int NntpEngine::*field;
  };
  for (const IntSetting& s : {IntSetting{"MaxHeaderLength", &NntpEngine::max_header_length_},
                              IntSetting{"GroupInfoLimit", &NntpEngine::group_info_limit_},
                              IntSetting{"ArticleInfoLimit", &NntpEngine::article_info_limit_}}) {
    if (!request.Is(s.name)) continue;
    if (request.is_query) return AnswerInt(answer, this->*s.field);
    this->*s.field = ParseInt(request.value);
    return 0;
  }
  struct Int64Setting {
    const char* name;
    int64_t NntpEngine::*field;
  };
  // Full values of the numbers that lists and events carry in 31 bits; read only.
  for (const Int64Setting& s :
       {Int64Setting{"ArticleCount", &NntpEngine::count64_},
        Int64Setting{"FirstArticle", &NntpEngine::first64_},
        Int64Setting{"LastArticle", &NntpEngine::last64_},
        Int64Setting{"GroupListFirstArticle", &NntpEngine::list_first_},
        Int64Setting{"GroupListLastArticle", &NntpEngine::list_last_},
        Int64Setting{"GroupOverviewArticleNumber", &NntpEngine::overview_number_},
        Int64Setting{"GroupOverviewArticleSize", &NntpEngine::overview_size_},
        Int64Setting{"GroupOverviewArticleLines", &NntpEngine::overview_lines_},
        Int64Setting{"GroupSearchArticleNumber", &NntpEngine::search_number_}}) {
    if (!request.Is(s.name)) continue;
    return request.is_query ? AnswerInt(answer, this->*s.field) : 0;
  }
  return TcpClient::Config(request, answer);
}

// --- Events --------------------------------------------------------------------------------

int NntpEngine::Trace(int direction, std::string_view text) {
  return Raise(kProtocolTrace, {EventArg::Int(direction), EventArg::Text(text)});
}

int NntpEngine::FireConnected(int code, std::string_view text) {
  if (code == 0) return Trace(2, "Connected.");
  return FireErrorEvent(kError, kNntpConnectionError, std::string("Failed to connect: ") += text);
}

int NntpEngine::FireDisconnected(int code, std::string_view text) {
  if (code == 0) return Trace(2, "Disconnected.");
  return FireErrorEvent(kError, kNntpConnectionError, std::string("Disconnected: ") += text);
}

int NntpEngine::FireError(int code, std::string_view text) {
  return FireErrorEvent(kError, code, text);
}

int NntpEngine::FireStatus(std::string_view text, int code, std::string_view description) {
  return Raise(kConnectionStatus,
               {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
}

// --- Commands and replies ------------------------------------------------------------------

int NntpEngine::Command(std::string_view command, std::string_view argument, const char* trace) {
  ClearError();
  if (!command.empty()) {
    std::string line(command);
    if (!argument.empty()) line.append(" ").append(argument);
    Trace(0, trace ? std::string(trace) : TracedCommand(line));
  }
  const auto unfinished = [this](int code) {
    // Lines still to come would be read as the next command's reply.
    if (code == kInterrupted) DropConnection(*this);
    return code;
  };
  if (const int code = SendCommand(command, argument, "\r\n", kNntpProtocolError); code != 0)
    return unfinished(code);
  for (;;) {
    ChangeAcceptData(false);
    Trace(1, reply());
    if (command.data() != nullptr && command.empty()) return 0;
    const std::string& r = reply();
    if (!((r.size() > 3 && r[3] == '-') || (!r.empty() && r[0] == '1'))) break;
    if (const int code = WaitForReplyContinuation(); code != 0) return unfinished(code);
  }
  const std::string& r = reply();
  if (!r.empty() && (r[0] == '2' || r[0] == '3')) return 0;
  mutable_error_text() = r;
  return kNntpProtocolError;
}

void NntpEngine::OnConnectedResult(int code) {
  // Whatever an unfinished action left must not take the greeting.
  mode_ = Mode::kReplies;
  line_.clear();
  at_line_start_ = true;
  TcpClient::OnConnectedResult(code);
}

int NntpEngine::ConnectAndGreet() {
  mode_ = Mode::kReplies;
  logged_in_ = false;
  if (const int code = ConnectAndWait(); code != 0) return code;
  return Command(std::string_view());
}

int NntpEngine::StartTransfer(Mode mode) {
  mode_ = mode;
  transfer_count_ = 0;
  line_.clear();
  at_line_start_ = true;
  body_started_ = false;
  return WaitForTransfer();
}

int NntpEngine::WaitForTransfer() {
  ChangeAcceptData(true);
  closed_midway_ = false;
  int steps = 0;
  for (;;) {
    if (mode_ == Mode::kReplies) return 0;
    if (!IsConnected()) {
      // A cut article or listing is never a success.
      closed_midway_ = true;
      DropConnection(*this);
      if (line_refused()) return LineRefusedError();
      return SetError(kInterrupted);
    }
    if (!WaitStep()) {
      DropConnection(*this);
      return kInterrupted;
    }
    if (++steps > 10000) {
      if (!in_receive()) RunReceive(ReceiveMode::kReadNotification);
      steps = 0;
    }
  }
}

// --- Received lines ------------------------------------------------------------------------

int NntpEngine::OnDataIn(std::string_view bytes, bool complete) {
  bytes = WithoutTrailingCr(bytes, complete);
  switch (mode_) {
    case Mode::kReplies:
      return TcpClient::OnDataIn(bytes, complete);
    case Mode::kBody:
      return OnBodyPiece(bytes, complete);
    case Mode::kHeaders:
      transfer_count_ += static_cast<int64_t>(bytes.size()) + (complete ? 2 : 0);
      [[fallthrough]];
    default: {
      if (!LineFits(line_.size(), bytes.size())) return 0;
      line_.append(bytes);
      if (!complete) return 0;
      const std::string line = std::move(line_);
      line_.clear();
      return mode_ == Mode::kHeaders ? OnHeaderLine(line) : OnListingLine(line);
    }
  }
}

int NntpEngine::OnHeaderLine(std::string_view line) {
  if (line.empty()) {
    mode_ = Mode::kBody;
    at_line_start_ = true;
    body_started_ = true;
    body_line_count_ = 0;
    return Raise(kStartTransfer, {EventArg::Int(1)});
  }
  if (line == ".") {
    mode_ = Mode::kReplies;
    return 0;
  }
  if (keep_headers_) header_text_.append(line).append("\r\n");
  std::string name(line);
  const std::string value = SplitFieldValue(name).value_or(std::string());
  const bool jis = charset_mode() == 1;
  if (jis && !jis_body_ && (name.empty() || EqualsNoCase(name, "Content-Type")) &&
      (value.find("iso-2022-jp") != std::string::npos ||
       value.find("ISO-2022-JP") != std::string::npos))
    jis_body_ = true;
  std::string stored;
  if (jis && (EqualsNoCase(name, "SUBJECT") || EqualsNoCase(name, "FROM") ||
              EqualsNoCase(name, "REPLY-TO") || (name.empty() && continued_decoding_))) {
    mime::DecodeJisEncodedWords(stored, value);
    continued_decoding_ = true;
  } else {
    stored = value;
    continued_decoding_ = false;
  }
  StoreArticleField(name, stored);
  parsed_headers_.AddFieldValue(name, stored);
  return Raise(kHeader, {EventArg::Text(name), EventArg::Text(value)});
}

void NntpEngine::StoreArticleField(std::string_view name, const std::string& value) {
  struct Field {
    const char* name;
    std::string NntpEngine::*text;
  };
  static const Field kFields[] = {
      {"FROM", &NntpEngine::from},
      {"REPLY-TO", &NntpEngine::reply_to},
      {"NEWSGROUPS", &NntpEngine::newsgroups},
      {"REFERENCES", &NntpEngine::references},
      {"ORGANIZATION", &NntpEngine::organization},
      {"SUBJECT", &NntpEngine::subject},
      {"MESSAGE-ID", &NntpEngine::article_message_id},
      {"DATE", &NntpEngine::article_date},
  };
  if (name.empty()) return;
  for (const Field& f : kFields)
    if (EqualsNoCase(name, f.name)) this->*f.text = value;
}

int NntpEngine::OnBodyPiece(std::string_view piece, bool complete) {
  if (!body_started_) {
    body_started_ = true;
    body_line_count_ = 0;
    if (const int r = Raise(kStartTransfer, {EventArg::Int(1)}); r != 0) return r;
  }
  const bool line_start = at_line_start_;
  at_line_start_ = complete;
  // Only a piece that starts a line is unstuffed or ends the article.
  if (line_start && !piece.empty() && piece[0] == '.') {
    if (piece.size() == 1 && complete) {
      mode_ = Mode::kReplies;
      return Raise(kEndTransfer, {EventArg::Int(1)});
    }
    piece.remove_prefix(1);
  }
  std::string converted;
  if (charset_mode() == 1 && jis_body_) {
    mime::ConvertJisToShiftJis(converted, piece);
    piece = converted;
  }
  if (complete) ++body_line_count_;
  if (keep_body_ && (max_lines == 0 || body_line_count_ <= max_lines)) {
    body_text_.append(piece);
    if (complete) body_text_.append("\r\n");
  }
  transfer_count_ += static_cast<int64_t>(piece.size()) + (complete ? 2 : 0);
  return Raise(kTransfer, {EventArg::Int(1), EventArg::Int64(transfer_count_), EventArg::Int(0),
                           EventArg::Bytes(piece), EventArg::Bool(complete)});
}

int NntpEngine::OnListingLine(std::string_view line) {
  if (line.empty() || line == ".") {
    mode_ = Mode::kReplies;
    return 0;
  }
  switch (mode_) {
    case Mode::kGroups:
      return ParseGroupListLine(line);
    case Mode::kOverview:
      return ParseOverviewLine(line);
    case Mode::kSearch:
      return ParseSearchLine(line);
    default:
      return 0;
  }
}

// --- Small methods -------------------------------------------------------------------------

int NntpEngine::DoEvents() {
  WaitStep();
  return 0;
}

int NntpEngine::LocalizeDateMethod(std::string_view date, std::string* answer) {
  return LocalizeDate(*this, date, answer);
}

}  // namespace zentrik::mail
