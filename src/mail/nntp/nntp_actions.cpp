// The NNTP dispatcher and its actions, and the properties that run one.
#include "framework/text/string_helpers.h"
#include "mail/common/mail_connection.h"
#include "mail/nntp/nntp_engine.h"
#include "mime/header_folding.h"
#include "transport/command_trace.h"

namespace zentrik::mail {

int NntpEngine::RunAction(int code) {
  ClearError();
  switch (code) {
    case 0:
    case 2:
    case 3:
    case 4:
      group_list_.Clear();
      overview_list_.Clear();
      break;
    case 5:
    case 11:
      overview_list_.Clear();
      break;
    default:
      parsed_headers_.Clear();
  }
  if (current_action_ != 0 && code != 0) return Fail(kNntpBusy, "Busy performing current action.");
  ArmDeadline();
  if (code == 0) {
    current_action_ = 0;
    Interrupt();
    return 0;
  }
  ActionScope scope(*this);
  int result = 0;
  if (!IsConnected() && code != 1 && code != 2) result = RunAction(Action::kConnect);
  if (result == 0) {
    current_action_ = static_cast<uint8_t>(code);
    closed_midway_ = false;
    result = (code >= 0 && code <= 14) ? Perform(static_cast<Action>(code)) : 0;
  }
  // After a time-out the action stays marked until an interrupt; a closed connection ends it.
  if (result != kInterrupted || closed_midway_) current_action_ = 0;
  return result;
}

int NntpEngine::Perform(Action action) {
  switch (action) {
    case Action::kConnect:
      return Login();
    case Action::kQuit:
      return Quit();
    case Action::kListGroups:
      if (const int c = Command("LIST"); c != 0) return c;
      return StartTransfer(Mode::kGroups);
    case Action::kListNewGroups:
      if (const int c = Command("NEWGROUPS", new_groups_since); c != 0) return c;
      return StartTransfer(Mode::kGroups);
    case Action::kOverview:
      if (const int c = Command("XOVER", overview_range); c != 0) return c;
      return StartTransfer(Mode::kOverview);
    case Action::kArticle:
    case Action::kHead:
    case Action::kBody:
      return Fetch(action);
    case Action::kPost:
      return PostArticle();
    case Action::kResetArticle:
      return ResetArticle();
    case Action::kSearch: {
      const std::string argument = search_header + " " + search_range + " " + search_pattern;
      if (const int c = Command("XPAT", argument); c != 0) return c;
      return StartTransfer(Mode::kSearch);
    }
    case Action::kCommand:
      return RawCommand();
    case Action::kGroup:
      return SelectGroup();
    case Action::kInterrupt:
    case Action::kNone:
      return 0;
  }
  return 0;
}

namespace {

// The codes whose reply goes on with lines up to a "." line. 211 does so only as the answer
// to LISTGROUP; GROUP gets it as a single line.
bool AnnouncesBlock(std::string_view command, std::string_view reply) {
  if (reply.size() < 3) return false;
  const std::string_view code = reply.substr(0, 3);
  for (const char* multi :
       {"100", "101", "215", "220", "221", "222", "224", "225", "230", "231", "282"})
    if (code == multi) return true;
  // Arguments follow a blank or a TAB.
  const std::string_view word = command.substr(0, command.find_first_of(" \t"));
  return code == "211" && EqualsNoCase(word, "LISTGROUP");
}

}  // namespace

int NntpEngine::RawCommand() {
  ClearError();
  // The application may answer a login challenge with it.
  if (!command_.empty())
    Trace(0, IsLoginChallenge(reply()) ? std::string(kTraceSecretMask) : TracedCommand(command_));
  if (const int c = SendCommand(command_, {}, "\r\n", kNntpProtocolError); c != 0) {
    if (c == kInterrupted) DropConnection(*this);
    return c;
  }
  ChangeAcceptData(false);
  Trace(1, reply());
  if (command_.empty()) return 0;
  const std::string status = reply();
  if (AnnouncesBlock(command_, status)) {
    // The block is read here, each line reported as a reply line, so that none of it is
    // taken for the next command's reply.
    for (;;) {
      if (const int c = WaitForReply(); c != 0) {
        DropConnection(*this);
        return c;
      }
      ChangeAcceptData(false);
      Trace(1, reply());
      if (reply() == ".") break;
    }
    reply() = status;
  }
  // Any complete reply, 1xx included, ends the command; only 4xx and 5xx are failures.
  if (!status.empty() && status[0] >= '1' && status[0] <= '3') return 0;
  mutable_error_text() = status;
  return kNntpProtocolError;
}

int NntpEngine::Login() {
  // A connection whose login failed logs in again.
  if (IsConnected() && logged_in_) return 0;
  if (!IsConnected()) {
    Trace(2, "Connecting to news server.");
    if (const int c = ConnectAndGreet(); c != 0) return c;
  }
  if (!user.empty()) {
    if (const int c = Command("AUTHINFO USER", user); c != 0) return c;
  }
  if (!password.empty()) {
    if (const int c = Command("AUTHINFO PASS", password, "AUTHINFO PASS ********"); c != 0)
      return c;
  }
  logged_in_ = true;
  return 0;
}

int NntpEngine::Quit() {
  int result = 0;
  if (IsConnected()) {
    result = Command("QUIT");
    if (result == kInterrupted) {
      result = 0;
    } else if (result != 0) {
      Trace(2, "Forcing disconnection from news server.");
    }
    const std::string text = last_error_text();
    SetConnected(false);
    mutable_error_text() = text;
  }
  logged_in_ = false;
  for (int i = 0; i < 100; ++i) WaitStep(0, window());
  return result;
}

int NntpEngine::SelectGroup() {
  if (const int c = Command("GROUP", current_group); c != 0) return c;
  std::string_view rest = reply();
  int64_t values[3] = {0, 0, 0};
  // Code, count, first, last, name.
  for (int i = -1; i < 3; ++i) {
    while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    const size_t blank = rest.find(' ');
    if (i >= 0) values[i] = ParseInt64(rest.substr(0, blank));
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
  }
  count64_ = values[0];
  first64_ = values[1];
  last64_ = values[2];
  count32_ = Narrow31(count64_);
  first32_ = Narrow31(first64_);
  last32_ = Narrow31(last64_);
  return 0;
}

int NntpEngine::Fetch(Action action) {
  const bool body = action == Action::kBody;
  if (!body) ResetArticle();
  const char* verb = action == Action::kArticle ? "ARTICLE" : body ? "BODY" : "HEAD";
  if (const int c = Command(verb, article_id); c != 0) return c;
  jis_body_ = body;
  continued_decoding_ = false;
  return StartTransfer(body ? Mode::kBody : Mode::kHeaders);
}

int NntpEngine::ResetArticle() {
  for (std::string* text : {&from, &reply_to, &subject, &newsgroups, &references, &organization,
                            &other_headers, &attached_file, &article_message_id, &article_date})
    text->clear();
  body_text_.clear();
  body_stuffed_ = true;
  body_line_count_ = 0;
  return 0;
}

// --- Properties that run actions -----------------------------------------------------------

int NntpEngine::SetConnectedProperty(bool on) {
  if (on) return RunAction(Action::kConnect);
  logged_in_ = false;
  return SetConnected(false);
}

int NntpEngine::SetArticleId(std::string_view text) {
  header_text_.clear();
  body_text_.clear();
  article_id.assign(text);
  return 0;
}

int NntpEngine::SetCurrentGroup(std::string_view text) {
  header_text_.clear();
  body_text_.clear();
  current_group.assign(text);
  if (text.empty()) return 0;
  const int code = RunAction(Action::kGroup);
  if (code != 0 && code != kInterrupted) current_group.clear();
  return code;
}

int NntpEngine::SetCommand(std::string_view text) {
  command_.assign(text);
  return RunAction(Action::kCommand);
}

std::string NntpEngine::GetArticleHeaders() {
  header_text_.clear();
  if (IsConnected() && !article_id.empty()) {
    keep_headers_ = true;
    const int code = RunAction(Action::kHead);
    keep_headers_ = false;
    // The failed fetch's code, so that an empty or cut text is never taken as good.
    set_last_error_code(code);
    if (code != 0) header_text_.clear();
  }
  return header_text_;
}

std::string NntpEngine::GetArticleText() {
  if (IsConnected() && !article_id.empty()) {
    body_text_.clear();
    body_stuffed_ = false;
    keep_body_ = true;
    const int code = RunAction(Action::kBody);
    keep_body_ = false;
    set_last_error_code(code);
  }
  return body_text_;
}

// --- Article fields, encoded as they are set -----------------------------------------------

int NntpEngine::SetArticleText(std::string_view text) {
  body_stuffed_ = true;
  return mime::DotStuffText(body_text_, text);
}

int NntpEngine::SetFrom(std::string_view text) {
  return mime::JisEncodeHeaderValue(from, text, max_header_length_, charset_mode() == 1);
}
int NntpEngine::SetReplyTo(std::string_view text) {
  return mime::JisEncodeHeaderValue(reply_to, text, max_header_length_, charset_mode() == 1);
}
int NntpEngine::SetSubject(std::string_view text) {
  return mime::JisEncodeHeaderText(subject, text, max_header_length_, charset_mode() == 1);
}
int NntpEngine::SetOrganization(std::string_view text) {
  return mime::JisEncodeHeaderText(organization, text, max_header_length_, charset_mode() == 1);
}
int NntpEngine::SetReferences(std::string_view text) {
  return mime::FoldHeaderText(references, text, max_header_length_);
}
int NntpEngine::SetNewsgroups(std::string_view text) {
  return mime::FoldHeaderText(newsgroups, text, max_header_length_);
}

}  // namespace zentrik::mail
