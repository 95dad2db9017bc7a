// Tagged commands: the command line with its quoted arguments and literal, the reply loop with
// literals folded in, the untagged dispatch and the SASL continuations of the login.
#include <algorithm>
#include <cstdio>

#include "framework/auth/digest_md5_session.h"
#include "framework/text/string_helpers.h"
#include "mail/common/mail_connection.h"
#include "mail/imap/imap_engine.h"
#include "transport/command_trace.h"
#include "transport/line_break.h"

namespace zentrik::mail {

// Puts a backslash before quotes and backslashes, so a"b becomes a\"b. The surrounding quotes are
// left to the caller.
void AppendImapEscaped(std::string& out, std::string_view text) {
  if (text.find_first_of("\"\\") == std::string_view::npos) {
    out.append(text);
    return;
  }
  for (const char c : text) {
    if (c == '\t' || c == '\v' || c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
}

namespace {

void AppendQuotedMailbox(std::string& out, std::string_view name) {
  // A name that comes with its own quotes loses them first, so both spellings of Sent Items are
  // sent alike. The length test keeps a single quote character from counting as a pair.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  out.push_back('"');
  AppendImapEscaped(out, name);
  out.push_back('"');
}

// How an argument is written: unchanged, with escapes but no added quotes, or as a quoted mailbox
// name.
enum class Form { kAsIs, kEscaped, kMailbox };

void AppendArgument(std::string& out, std::string_view text, Form form) {
  // An empty argument is written as two quotes in every form; left out, it would let the next one
  // move into its place.
  if (text.empty()) {
    out.append("\"\"");
    return;
  }
  switch (form) {
    case Form::kAsIs:
      out.append(text);
      break;
    case Form::kEscaped:
      AppendImapEscaped(out, text);
      break;
    case Form::kMailbox:
      AppendQuotedMailbox(out, text);
      break;
  }
}

constexpr char kArgumentLiteralText[] =
    "An argument must not end in a literal announcement ({n} or {n+}).";

// A line that ends in "{n}" or "{n+}" announces a literal: the server reads the next line
// as its data.
bool EndsInLiteralAnnouncement(std::string_view line) {
  if (line.empty() || line.back() != '}') return false;
  line.remove_suffix(1);
  if (!line.empty() && line.back() == '+') line.remove_suffix(1);
  // Finds the character before the digits. "{12+}" is cut to "{12", where the brace at 0 has
  // digits after it; "{}" has none and does not count.
  const size_t open = line.find_last_not_of("0123456789");
  return open != std::string_view::npos && open + 1 < line.size() && line[open] == '{';
}

// False for an announcement with an unreadable size as well, which CheckLiteralSize has to catch.
bool LiteralAnnounced(std::string_view line, size_t* size, size_t* at) {
  return AnnouncedLiteral(line, size, at) == LiteralAnnouncement::kSize;
}

// The tag carries its trailing blank, so the status starts right after it. "x0001 OK done" and
// "x0001 ok" pass, "x0001 OKAY" does not.
bool IsTaggedOk(std::string_view text, std::string_view tag) {
  if (text.substr(0, tag.size()) != tag) return false;
  const std::string_view status = text.substr(tag.size());
  return status.size() >= 2 && AsciiLower(status[0]) == 'o' && AsciiLower(status[1]) == 'k' &&
         (status.size() == 2 || status[2] == ' ');
}

}  // namespace

std::string ImapEngine::NextTag() {
  // The wrap keeps the number at four digits. It restarts at 1, while a new connection starts at
  // 0.
  if (tag_counter_ >= 9990) tag_counter_ = 1;
  char tag[16];
  // The counter moves on at once, so the tag in use is tag_counter_ - 1, which SaslStep relies on.
  std::snprintf(tag, sizeof tag, "x%04d ", tag_counter_++);
  return tag;
}

std::string ImapEngine::MailboxArgument() const {
  if (!escape_command) return mailbox;
  std::string out;
  AppendQuotedMailbox(out, mailbox);
  return out;
}

// Builds, checks, traces and sends one command, then reads replies to its end. With escape_command
// on, mode picks the forms. The first argument is a mailbox below 0, raw at 0 and escaped above 0;
// the second is a mailbox from -2 down, escaped from 2 up and raw between. So RENAME uses -2,
// APPEND -1, COPY 0, a sorted search 1 and FETCH 2. A second argument counts only when there is a
// first.
int ImapEngine::TaggedCommand(std::string_view command, const std::string* first,
                              const std::string* second, const std::string* literal, int mode,
                              bool check, bool hide_second) {
  std::string arguments;
  size_t traced = 0;
  if (first) {
    const Form f1 = !escape_command ? Form::kAsIs
                    : mode < 0      ? Form::kMailbox
                    : mode == 0     ? Form::kAsIs
                                    : Form::kEscaped;
    const Form f2 = !escape_command ? Form::kAsIs
                    : mode <= -2    ? Form::kMailbox
                    : mode >= 2     ? Form::kEscaped
                                    : Form::kAsIs;
    arguments.push_back(' ');
    AppendArgument(arguments, *first, f1);
    // The length up to the end of the first argument, used to cut the trace before a hidden second
    // one and to tell the two apart in the checks below.
    traced = arguments.size();
    if (second) {
      arguments.push_back(' ');
      AppendArgument(arguments, *second, f2);
    }
  }
  // A line break in the command or an argument would start a command of its own.
  if (check && (HasLineBreak(command) || HasLineBreak(arguments)))
    return Fail(kImapProtocolError, kArgumentLineBreakText);
  // Only the literal this engine sends itself may be announced: one that ends an argument
  // would take the next command as its data once that argument ends the line.
  const std::string_view formed(arguments);
  // Both views skip the blank before their argument. For ' "INBOX" (\Seen)' traced is 8, so the
  // first is '"INBOX"' and the second starts at 9. The bounds cover commands with one argument or
  // none.
  const std::string_view first_formed = formed.substr(0, traced).substr(traced > 0 ? 1 : 0);
  const std::string_view second_formed = formed.substr(std::min(traced + 1, formed.size()));
  if (EndsInLiteralAnnouncement(command) || EndsInLiteralAnnouncement(first_formed) ||
      EndsInLiteralAnnouncement(second_formed))
    return Fail(kImapProtocolError, kArgumentLiteralText);
  const std::string tag = NextTag();
  // An empty command sends nothing and counts as success.
  if (command.empty()) return 0;
  std::string line = tag;
  line.append(command).append(arguments);
  // With hide_second a login is traced as far as the user name.
  Trace(0, hide_second ? line.substr(0, tag.size() + command.size() + traced)
                       : tag + TracedCommand(std::string_view(line).substr(tag.size())));
  // The size counts the bytes of the literal without the line end that follows it.
  if (literal) line.append(" {").append(std::to_string(literal->size())).append("}");
  line.append("\r\n");
  // Leaves the first reply line in reply(), which is where the literal exchange and ReplyLoop
  // begin.
  if (const int code = SendAndWait(line); code != 0) return code;
  if (literal) {
    // Untagged news may come before the server asks for the literal.
    while (reply().starts_with("* ")) {
      ChangeAcceptData(false);
      Trace(1, reply());
      if (const int code = WaitForReply(); code != 0) return code;
    }
    ChangeAcceptData(false);
    Trace(1, reply());
    // The server has to answer "+" before the data may go. Any other answer is a refusal, and the
    // literal is not sent.
    if (reply().empty() || reply()[0] != '+') return Fail(kImapProtocolError, reply());
    set_busy(true);
    reply().clear();
    if (const int code = SendAll(*literal, true, false); code != 0) return code;
    // Ends the command line itself, which goes on after the literal.
    if (const int code = SendAll("\r\n", true, false); code != 0) return code;
    if (const int code = WaitForReply(); code != 0) return code;
  }
  return ReplyLoop(tag);
}

// Waits for a line inside a literal. If that fails, the rest of the literal could still arrive and
// pass for replies, so the connection is given up.
int ImapEngine::NextLine() {
  const int code = WaitForReply();
  if (code != 0 && in_literal_) DropInMidReply();
  return code;
}

// The selection belongs to the connection, so it is dropped with it.
void ImapEngine::DropInMidReply() {
  in_literal_ = false;
  mailbox_selected = false;
  DropConnection(*this);
}

// Returns 0 when the line announces nothing or a readable size. The error is set after the drop,
// since DropConnection puts the older text back.
int ImapEngine::CheckLiteralSize(std::string_view line) {
  size_t n = 0, at = 0;
  if (AnnouncedLiteral(line, &n, &at) != LiteralAnnouncement::kUnreadable) return 0;
  // Whatever follows cannot be read as data or as replies.
  DropInMidReply();
  return Fail(kImapProtocolError, "The server announced a literal whose size cannot be read.");
}

// Expects a line already waiting in reply(). Each pass gathers one response in acc_, hands an
// untagged one to Dispatch, and ends at the line that carries this command's tag. A line with
// another tag is passed over.
int ImapEngine::ReplyLoop(const std::string& tag) {
  for (;;) {
    acc_.Clear();
    StartReply();
    ChangeAcceptData(false);
    std::string line = reply();
    Trace(1, line);
    if (const int code = CheckLiteralSize(line); code != 0) return code;
    // The header, text and part fetches get their literal through their own readers in Dispatch,
    // so it must not be folded before. Other actions see the response whole.
    const bool folds = current_action_ != kConnect && current_action_ != kFetchHeaders &&
                       current_action_ != kFetchText && current_action_ != kFetchPart;
    if (folds && line.starts_with("*")) {
      if (const int code = FoldLiterals(line); code != 0) return code;
    }
    acc_.text.append(line);
    if (acc_.text.starts_with("*")) {
      literal_taken_ = false;
      if (const int code = Dispatch(); code != 0) return code;
      // A literal that the fetch did not ask for is passed over whole, so that its lines
      // are never read as replies.
      size_t n = 0, at = 0;
      if (!folds && current_action_ != kConnect && !literal_taken_ &&
          LiteralAnnounced(acc_.text, &n, &at)) {
        // FoldLiterals adds to acc_ and leaves the tail in line, so the text moves to line first
        // and the tail is appended afterwards. The response is not dispatched a second time.
        line = acc_.text;
        acc_.Clear();
        if (const int code = FoldLiterals(line); code != 0) return code;
        acc_.text.append(line);
      }
    }
    if (current_action_ == kConnect) {
      int outcome = kSaslNotMine;
      const int code = SaslStep(&outcome);
      // A finished PLAIN or DIGEST-MD5 exchange has judged its tagged reply itself.
      if (code != 0 || outcome == kSaslFinished) return code;
      // SaslAnswer has already waited for the next line, and another wait would skip it.
      if (outcome == kSaslAnswered) continue;
    }
    if (acc_.text.compare(0, tag.size(), tag) == 0) {
      if (IsTaggedOk(acc_.text, tag)) return 0;
      return Fail(kImapProtocolError, reply());
    }
    if (const int code = WaitForReply(); code != 0) return code;
  }
}

// Joins a response that literals split over several lines. The announcement is cut off, the data
// goes into acc_.text, and its start and length go into acc_.literals. What follows the last
// literal stays in line for the caller to append.
int ImapEngine::FoldLiterals(std::string& line) {
  size_t n = 0, at = 0;
  while (LiteralAnnounced(line, &n, &at)) {
    // Each literal continues the response: their number is bounded as lines of a reply are.
    if (const int code = CountReplyLine(at); code != 0) return code;
    acc_.text.append(line, 0, at);
    line.clear();
    const size_t start = acc_.text.size();
    in_literal_ = true;
    size_t taken = 0;
    // The announcement ends its line, so after a literal of no bytes the response goes on with the
    // next line.
    bool rest_on_next_line = n == 0;
    while (taken < n) {
      if (const int code = NextLine(); code != 0) return code;
      ChangeAcceptData(false);
      const std::string& l = reply();
      Trace(1, l);
      const size_t missing = n - taken;
      // The literal ends within this line, and what is left continues the response: with 5 bytes
      // missing, "ab cd tail" gives "ab cd" and leaves " tail".
      if (l.size() >= missing) {
        acc_.text.append(l, 0, missing);
        line = l.substr(missing);
        taken = n;
      } else {
        acc_.text.append(l);
        taken += l.size();
        // Only the part of the line end that lies inside the literal belongs to it.
        const size_t eol = std::min<size_t>(2, n - taken);
        acc_.text.append("\r\n", eol);
        taken += eol;
        if (taken == n) rest_on_next_line = true;
      }
      const int64_t so_far = static_cast<int64_t>(taken);
      // Reports the bytes so far and the percentage, 58 for 7 of 12. The loop runs only while
      // taken is below n, so n is not zero in the division.
      Raise(kTransfer,
            {EventArg::Int(1), EventArg::Int64(so_far),
             EventArg::Int(static_cast<int>(so_far * 100 / static_cast<int64_t>(n))),
             EventArg::Text(line.empty() ? std::string_view(l) : std::string_view(line))});
    }
    acc_.literals.emplace_back(start, n);
    in_literal_ = false;
    if (rest_on_next_line) {
      // The reply goes on after the literal on the next line.
      if (const int code = WaitForReply(); code != 0) return code;
      ChangeAcceptData(false);
      Trace(1, reply());
      line = reply();
      if (const int code = CheckLiteralSize(line); code != 0) return code;
    }
  }
  return 0;
}

// Routes the untagged response in acc_ by the running action. The keyword is the second value in
// "* LIST ..." and the third in "* 5 FETCH ...", after the message number. A response that the
// action does not expect is ignored with 0, since servers may send news at any time.
int ImapEngine::Dispatch() {
  ImapReplyReader reader(acc_);
  reader.Next();
  const ImapValue second = reader.Next();
  const ImapValue third = reader.Next();
  const auto word_is = [&](std::string_view w) {
    return EqualsNoCase(second.Str(), w) || EqualsNoCase(third.Str(), w);
  };
  switch (current_action_) {
    case kSelect:
    case kExamine:
    case kIdle:
      ParseSelectReply();
      return 0;
    case kSearch:
      if (EqualsNoCase(second.Str(), "SEARCH") || EqualsNoCase(second.Str(), "SORT"))
        search_reply = acc_.text;
      return 0;
    case kList:
    case kLsub:
      if (EqualsNoCase(second.Str(), "LIST") || EqualsNoCase(second.Str(), "LSUB"))
        return ParseListReply();
      return 0;
    case kFetchInfo:
    case kFetchAfterSearch:
      if (EqualsNoCase(third.Str(), "FETCH")) return ParseFetchReply();
      return 0;
    case kFetchHeaders:
      if (EqualsNoCase(third.Str(), "FETCH")) return ReadHeaderLiteral();
      return 0;
    case kFetchText:
    case kFetchPart:
      if (EqualsNoCase(third.Str(), "FETCH")) return ReceiveTextLiteral();
      return 0;
    case kGetAcl:
      if (EqualsNoCase(second.Str(), "ACL")) return ParseAclReply();
      return 0;
    case kSortSet:
      // Replaces message_set with the sorted numbers; without a SORT reply the set stays as it
      // was.
      if (EqualsNoCase(second.Str(), "SORT")) SetMessageSetFromReply(acc_);
      return 0;
    case kFetchPartHeaders:
      if (word_is("FETCH")) return ParsePartMimeHeaders();
      return 0;
    default:
      return 0;
  }
}

// Sends one answer and waits, so the next line is in reply() on return. The callers pass false,
// which keeps their answers out of this trace.
int ImapEngine::SaslAnswer(const std::string& answer, bool trace) {
  if (trace) Trace(0, answer);
  return SendAndWait(answer + "\r\n");
}

// Reads to the end of a login exchange in place of ReplyLoop, so the caller reports kSaslFinished.
// A refusal returns the server's line after the prefix.
int ImapEngine::AwaitTaggedOk(const std::string& tag, std::string_view failure_prefix) {
  // Untagged news before the completion changes nothing.
  while (reply().starts_with("* ")) {
    ChangeAcceptData(false);
    Trace(1, reply());
    if (const int code = WaitForReply(); code != 0) return code;
  }
  ChangeAcceptData(false);
  Trace(1, reply());
  if (reply().starts_with(tag + "OK")) return 0;
  std::string text(failure_prefix);
  text.append(reply()).append(".");
  return Fail(kImapProtocolError, text);
}

// Answers one login challenge. A line without "+" leaves outcome at the caller's kSaslNotMine, and
// ReplyLoop treats it as a usual reply. kSaslAnswered means another line is waiting, kSaslFinished
// that the return code decides the login.
int ImapEngine::SaslStep(int* outcome) {
  const std::string& line = acc_.text;
  const bool bare = line == "+";
  const bool challenge = line.starts_with("+ ");
  if (!bare && !challenge) return 0;
  const std::string rest = challenge ? line.substr(2) : std::string();
  char tag[16];
  // Rebuilds the tag of the running AUTHENTICATE, since NextTag has already moved the counter on.
  std::snprintf(tag, sizeof tag, "x%04d ", tag_counter_ - 1);
  switch (static_cast<Mechanism>(auth_mechanism)) {
    case Mechanism::kCramMd5:
      if (!challenge) return 0;
      *outcome = kSaslAnswered;
      return SaslAnswer(auth::CramMd5Response(rest, user, password), false);
    case Mechanism::kNtlm: {
      *outcome = kSaslAnswered;
      std::string token;
      // A bare "+" gives an empty rest, which asks for the opening token; later rounds pass the
      // server's challenge.
      if (const int code = MakeAuthToken(token, "NTLM", GetRemoteHost(), rest); code != 0)
        return code;
      return SaslAnswer(token, false);
    }
    case Mechanism::kPlain: {
      if (!challenge) return 0;
      *outcome = kSaslFinished;
      std::string answer;
      if (const int code = auth::SaslPlainResponse(user, password, authorization_identity, answer);
          code != 0)
        return code;
      if (const int code = SendCommand(answer, {}, "\r\n"); code != 0) return code;
      return AwaitTaggedOk(tag, "IMAP protocol error. ");
    }
    case Mechanism::kDigestMd5: {
      if (!challenge) return 0;
      *outcome = kSaslFinished;
      auth::DigestMd5Session session;
      session.SetDigestUri("imap/" + GetRemoteHost());
      // The session writes its failures into the engine's error text, so the return below needs no
      // Fail.
      session.SetErrorTarget(&mutable_error_text());
      std::string answer;
      if (session.ParseChallenge(rest) != 0 ||
          session.BuildResponse(user, password, authorization_identity, answer) != 0)
        return kImapProtocolError;
      // The mask is traced in place of the answer.
      Trace(0, kTraceSecretMask);
      if (const int code = SendCommand(answer, {}, "\r\n"); code != 0) return code;
      while (reply().starts_with("* ")) {
        ChangeAcceptData(false);
        Trace(1, reply());
        if (const int code = WaitForReply(); code != 0) return code;
      }
      ChangeAcceptData(false);
      Trace(1, reply());
      const std::string proof = reply();
      // The server must prove that it knows the password too before the login goes on.
      if (!proof.starts_with("+ ") || session.ParseChallenge(proof.substr(2)) != 0) {
        // After a "+ " the server still waits for an answer, and the next command would be taken
        // for it, so the connection is closed.
        if (proof.starts_with("+ ")) DropConnection(*this);
        return Fail(kImapProtocolError,
                    "IMAP protocol error. SASL DIGEST-MD5 authentication failed. " + proof + ".");
      }
      Trace(0, " ");
      // The blank line acknowledges the server's proof, after which the tagged completion may
      // come.
      if (const int code = SendCommand(" ", {}, "\r\n"); code != 0) return code;
      return AwaitTaggedOk(tag, "IMAP protocol error. ");
    }
    case Mechanism::kGssapi: {
      *outcome = kSaslAnswered;
      std::string token;
      // The bare "+" opens the exchange with a token for the service name, kerberos_spn() when set
      // or else one built from the host. A later challenge settles the security layer.
      if (bare) {
        const std::string target =
            kerberos_spn().empty() ? "IMAP4/" + remote_host_text() : kerberos_spn();
        if (const int code = MakeAuthToken(token, "Kerberos", target, ""); code != 0) return code;
      } else if (const int code =
                     auth().GssapiSecurityLayerReply(token, rest, user, mutable_error_text());
                 code != 0) {
        return code;
      }
      return SaslAnswer(token, false);
    }
    default:
      return 0;
  }
}

// Has the server order message_set by sort_criteria, with Dispatch storing the result back into
// it.
int ImapEngine::SortMessageSet() {
  // Without a set there is nothing to sort, and "ALL" would make the whole mailbox the target.
  if (sort_criteria.empty() || message_set.empty()) return 0;
  const bool uids = uid_mode || set_holds_uids_;
  std::string argument = "(" + sort_criteria + ") UTF-8 ";
  // For UIDs 4 to 9 by date the command becomes "UID SORT (DATE) UTF-8 UID 4:9"; without the UID
  // key the server would read the set as sequence numbers.
  if (uids) argument.append("UID ");
  argument.append(message_set);
  // The sort runs inside another action, whose own replies must find their action again
  // afterwards, so it is restored even when the sort fails.
  const int saved = current_action_;
  current_action_ = kSortSet;
  const int code = TaggedCommand(uids ? "UID SORT" : "SORT", &argument, nullptr, nullptr, 2);
  current_action_ = saved;
  return code;
}

}  // namespace zentrik::mail
