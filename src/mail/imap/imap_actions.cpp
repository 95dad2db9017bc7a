// The IMAP dispatcher: the busy check, the connection on demand, and the commands of every
// action built from the engine's fields.
#include "framework/text/string_helpers.h"
#include "framework/wide_text.h"
#include "mail/imap/imap_engine.h"
#include "transport/line_break.h"

namespace zentrik::mail {

namespace {

// Sent with mode 0, which leaves the backslash single.
constexpr char kDeletedFlag[] = "+FLAGS (\\Deleted)";

// Text that opens with a parenthesis is taken as a finished list. An empty text gives "()", so
// that a plain FLAGS store leaves the messages with no flags.
std::string FlagList(std::string_view flags) {
  if (flags.empty()) return "()";
  if (flags.front() == '(') return std::string(flags);
  return "(" + std::string(flags) + ")";
}

// A LOGIN argument that holds a blank or a special byte goes as a quoted string, so that it
// stays one argument and never announces a literal.
std::string LoginArgument(const std::string& text, bool escape) {
  // Empty text needs no quotes here, since AppendArgument writes an empty argument as two quotes.
  if (!escape || text.empty()) return text;
  if (text.find_first_of(" (){\"\\") == std::string::npos) return text;
  std::string out = "\"";
  AppendImapEscaped(out, text);
  return out + "\"";
}

}  // namespace

int ImapEngine::RunAction(int action, std::string_view argument) {
  ClearError();
  mailbox_list.Clear();
  message_info_list.Clear();
  info_subjects_utf8.clear();
  // Two kinds of call may enter while an action runs: an Interrupt, and any call during an IDLE,
  // which ends it further down.
  if (current_action_ != 0 && action != kInterrupt && current_action_ != kIdle)
    return Fail(kImapBusy, "Busy performing current action.");
  // An Interrupt while idling ends the IDLE like any other call, so that the server leaves it.
  if (action == kInterrupt && current_action_ != kIdle) {
    // With nothing running an Interrupt has no effect and still returns 0.
    if (current_action_ != 0) Interrupt();
    return 0;
  }
  ActionScope scope(*this);
  ArmDeadline();
  int code = 0;
  // Connects on demand. current_action_ has to be kConnect meanwhile, because ReplyLoop answers
  // login challenges under that action alone. If the connection or login fails, the code is kept
  // and the requested action is skipped.
  if (!IsConnected() && action != kConnect && action != kDisconnect && current_action_ == 0) {
    current_action_ = kConnect;
    code = Connect();
    current_action_ = 0;
  }
  if (code == 0 && current_action_ == kIdle) {
    // Any call while idling ends the IDLE; the idling call receives the completion.
    Trace(0, "DONE");
    // The requested action itself is not run, so the caller has to ask again once the IDLE is
    // over. current_action_ stays kIdle here, because the idling call is still in its reply loop
    // and resets it when the completion arrives.
    return SendAll("DONE\r\n", true, false);
  }
  if (code == 0) {
    // ReplyLoop and Dispatch choose how to treat a reply by current_action_, so it must be set
    // before the command goes out.
    current_action_ = action;
    code = RunCode(action, argument);
    current_action_ = 0;
  }
  if (code == kInterrupted) mutable_error_text() = "Interrupted.";
  return code;
}

// Turns one action into its commands. The number that ends the command calls is the quoting mode,
// explained at TaggedCommand; a wrong one would quote a message set or double a backslash in a
// flag.
int ImapEngine::RunCode(int action, std::string_view argument) {
  const std::string arg(argument);
  const bool uid = uid_mode;
  switch (action) {
    case kNoop:
      return TaggedCommand("NOOP", nullptr, nullptr, nullptr, 2);
    case kConnect:
      return Connect();
    case kDisconnect:
      return Disconnect();
    case kSelect:
    case kExamine: {
      // Emptied first, because the untagged replies to this command are what Dispatch hands to
      // ParseSelectReply.
      mailbox_flags.clear();
      message_count = 0;
      recent_message_count = 0;
      const int code =
          TaggedCommand(action == kSelect ? "SELECT" : "EXAMINE", &mailbox, nullptr, nullptr, -2);
      if (code == 0) mailbox_selected = true;
      return code;
    }
    case kCreate:
      return TaggedCommand("CREATE", &mailbox, nullptr, nullptr, -2);
    case kDelete:
      return TaggedCommand("DELETE", &mailbox, nullptr, nullptr, -2);
    case kRename:
      return TaggedCommand("RENAME", &mailbox, &new_mailbox_name, nullptr, -2);
    case kSearch:
      return Search();
    case kAppend:
      return Append();
    case kCopy:
    case kMove: {
      if (const int code = NeedSelected(true); code != 0) return code;
      // Mode 0 sends both arguments as they are, since a message set must not be quoted, so the
      // mailbox name is quoted beforehand.
      const std::string target = MailboxArgument();
      const int code = TaggedCommand(uid ? "UID COPY" : "COPY", &message_set, &target, nullptr, 0);
      // A move is a copy followed by the \Deleted flag. A failed copy returns here, so the
      // originals stay unflagged; after a good one they stay in the mailbox until it is expunged
      // or closed.
      if (code != 0 || action == kCopy) return code;
      const std::string deleted = kDeletedFlag;
      return TaggedCommand(uid ? "UID STORE" : "STORE", &message_set, &deleted, nullptr, 0);
    }
    case kCheck:
    case kExpunge:
      if (const int code = NeedSelected(false); code != 0) return code;
      return TaggedCommand(action == kCheck ? "CHECK" : "EXPUNGE", nullptr, nullptr, nullptr, 2);
    case kClose: {
      if (const int code = NeedSelected(false); code != 0) return code;
      const int code = TaggedCommand("CLOSE", nullptr, nullptr, nullptr, 2);
      // Cleared whatever the server answered, so later message actions ask for a new selection.
      mailbox_selected = false;
      return code;
    }
    case kList:
    case kLsub:
      // The two quotes in the command are the empty reference name, and mailbox serves as the
      // pattern.
      return TaggedCommand(action == kList ? "LIST \"\"" : "LSUB \"\"", &mailbox, nullptr, nullptr,
                           -2);
    case kSubscribe:
      return TaggedCommand("SUBSCRIBE", &mailbox, nullptr, nullptr, -2);
    case kUnsubscribe:
      return TaggedCommand("UNSUBSCRIBE", &mailbox, nullptr, nullptr, -2);
    case kFetchInfo:
      // UID stands in the item list already, which is why MessageCommand leaves this action alone
      // when it adds UID to the others.
      return MessageCommand(
          "FETCH",
          always_return_uids ? "(FLAGS INTERNALDATE RFC822.SIZE ENVELOPE BODY UID)" : fetch_option,
          2);
    case kFetchHeaders:
      return MessageCommand("FETCH", peek_mode ? "BODY.PEEK[HEADER]" : "RFC822.HEADER", 2);
    case kFetchText: {
      std::string item = "RFC822.TEXT";
      if (peek_mode)
        item = (start_byte != 0 || end_byte != 0) ? "BODY.PEEK[]" + ByteRange() : "BODY.PEEK[TEXT]";
      return MessageCommand("FETCH", item, 2);
    }
    case kFetchPart: {
      if (!mailbox_selected) return Fail(kImapNotSelected, "Please select a mailbox first.");
      if (part_id.empty())
        return Fail(kImapEmptySet, "A valid PartId is required for this Action.");
      std::string item = peek_mode ? "BODY.PEEK[" : "BODY[";
      item.append(part_id).append("]");
      // The range follows the closing bracket, as in "BODY[2]<100.100>".
      if (start_byte != 0 || end_byte != 0) item.append(ByteRange());
      return TaggedCommand(uid ? "UID FETCH" : "FETCH", &message_set, &item, nullptr, 2);
    }
    case kSetFlags:
      return StoreFlags("FLAGS ", message_flags);
    case kAddFlags:
      return StoreFlags("+FLAGS ", message_flags);
    case kDeleteFlags:
      return StoreFlags("-FLAGS ", message_flags);
    case kCustom:
      return TaggedCommand(command, nullptr, nullptr, nullptr, 2);
    case kDeleteMessages: {
      if (const int code = NeedSelected(true); code != 0) return code;
      // This marks the messages; taking them out of the mailbox is left to kExpunge or kClose.
      const std::string deleted = kDeletedFlag;
      return TaggedCommand(uid ? "UID STORE" : "STORE", &message_set, &deleted, nullptr, 0);
    }
    case kSetAcl:
      // Mode -1 quotes the mailbox and sends arg as it is, so the caller provides it in its final
      // form.
      return TaggedCommand("SETACL", &mailbox, &arg, nullptr, -1);
    case kGetAcl:
      return TaggedCommand("GETACL", &mailbox, nullptr, nullptr, -2);
    case kDeleteAcl:
      return TaggedCommand("DELETEACL", &mailbox, &arg, nullptr, -1);
    case kFetchPartHeaders: {
      if (const int code = NeedSelected(true); code != 0) return code;
      // Emptied before the fetch, so a reply without the part leaves no headers of an earlier one.
      part_mime_headers.clear();
      const std::string item = "BODY[" + arg + ".MIME]";
      return TaggedCommand(uid ? "UID FETCH" : "FETCH", &message_set, &item, nullptr, 0);
    }
    case kIdle:
      return RunIdle();
    default:
      return Fail(kImapInvalidAction, "Invalid Action code");
  }
}

// Checks what an action needs before it sends anything. With sorted set, the message set is first
// put in the order of sort_criteria by the server. The test for an empty set comes after that,
// because the sort's reply replaces message_set.
int ImapEngine::NeedSelected(bool sorted) {
  if (!mailbox_selected) return Fail(kImapNotSelected, "Please select a mailbox first.");
  if (!sorted) return 0;
  if (const int code = SortMessageSet(); code != 0) return code;
  if (message_set.empty())
    return Fail(kImapEmptySet, "MessageSet cannot be empty for this Action.");
  return 0;
}

// Turns one-based inclusive positions into the zero-based offset and count that IMAP takes. Bytes
// 101 to 200 give "<100.100>".
std::string ImapEngine::ByteRange() const {
  const int a = start_byte != 0 ? start_byte - 1 : 0;
  const int b = end_byte != 0 ? end_byte - start_byte + 1 : 0;
  return "<" + std::to_string(a) + "." + std::to_string(b) + ">";
}

int ImapEngine::MessageCommand(std::string_view verb, std::string_view items, int mode) {
  if (const int code = NeedSelected(true); code != 0) return code;
  std::string command = uid_mode ? "UID " : "";
  command.append(verb);
  std::string second(items);
  // "RFC822.HEADER" becomes "(RFC822.HEADER UID)", so that the reply names the message by its UID
  // too.
  if (always_return_uids && current_action_ != kFetchInfo) second = "(" + second + " UID)";
  return TaggedCommand(command, &message_set, &second, nullptr, mode);
}

int ImapEngine::StoreFlags(std::string_view how, std::string_view flags) {
  if (const int code = NeedSelected(true); code != 0) return code;
  // Adding \Seen gives "+FLAGS (\Seen)". Mode 0 is needed, since escaping would double the
  // backslash.
  const std::string second = std::string(how) + FlagList(flags);
  return TaggedCommand(uid_mode ? "UID STORE" : "STORE", &message_set, &second, nullptr, 0);
}

// Opens the connection if there is none, takes the server's greeting, then logs in. On an open
// connection it goes straight to Login.
int ImapEngine::Connect() {
  message_part_list.Clear();
  part_files_utf8.clear();
  if (!IsConnected()) {
    // A new connection starts a new tag sequence and cannot be inside a literal of the last one.
    tag_counter_ = 0;
    in_literal_ = false;
    Trace(2, "Connecting to IMAP server.");
    if (const int code = ConnectAndWait(); code != 0) return code;
    if (const int code = WaitForReply(); code != 0) return code;
    ChangeAcceptData(false);
    Trace(1, reply());
  }
  return Login();
}

// LOGIN sends name and password in one command. The AUTHENTICATE commands carry the mechanism name
// alone; SaslStep answers the server's challenges from within the reply loop.
int ImapEngine::Login() {
  switch (static_cast<Mechanism>(auth_mechanism)) {
    case Mechanism::kLogin: {
      const std::string name = LoginArgument(user, escape_command);
      const std::string secret = LoginArgument(password, escape_command);
      // Mode 0, because LoginArgument has already quoted both values. The last argument keeps the
      // password out of the trace.
      return TaggedCommand("LOGIN", &name, &secret, nullptr, 0, true, true);
    }
    case Mechanism::kCramMd5:
      return TaggedCommand("AUTHENTICATE CRAM-MD5", nullptr, nullptr, nullptr, 2);
    case Mechanism::kNtlm:
      // Must come before the command, because the first challenge already asks SaslStep for a
      // token.
      if (const int code = BeginAuth("NTLM", user, password); code != 0) return code;
      return TaggedCommand("AUTHENTICATE NTLM", nullptr, nullptr, nullptr, 2);
    case Mechanism::kPlain:
      return TaggedCommand("AUTHENTICATE PLAIN", nullptr, nullptr, nullptr, 2);
    case Mechanism::kDigestMd5:
      return TaggedCommand("AUTHENTICATE DIGEST-MD5", nullptr, nullptr, nullptr, 2);
    case Mechanism::kGssapi:
      if (const int code = BeginAuth("Kerberos", user, password); code != 0) return code;
      return TaggedCommand("AUTHENTICATE GSSAPI", nullptr, nullptr, nullptr, 2);
    default:
      return 0;  // no login, or a mechanism this client does not know
  }
}

int ImapEngine::Disconnect() {
  if (!IsConnected()) return 0;
  const int code = TaggedCommand("LOGOUT", nullptr, nullptr, nullptr, 2);
  // A failed LOGOUT does not stop the disconnection. Its error is cleared below, so the caller
  // gets the result of the close.
  if (code != 0 && code != kInterrupted) Trace(2, "Forcing disconnection from IMAP server.");
  mailbox_selected = false;
  ClearError();
  return SetConnected(false);
}

// Searches on the server and leaves the hits in message_set, either in the server's sort order at
// once or sorted by a second command. The hits are then fetched or reported, and message_set ends
// empty on success.
int ImapEngine::Search() {
  if (const int code = NeedSelected(false); code != 0) return code;
  search_reply.clear();
  const bool uids = uid_mode || always_return_uids;
  // Criteria may carry quoted strings and literals of their own: they go unchanged.
  if (one_step_sort && !sort_criteria.empty()) {
    // The criteria may stay raw; the sort keys never may.
    if (HasLineBreak(sort_criteria)) return Fail(kImapProtocolError, kArgumentLineBreakText);
    // Mode 1 escapes the keys and leaves the criteria as they are: "SORT (DATE) UTF-8 UNSEEN". The
    // reply is already in order, so this branch needs no SortMessageSet.
    const std::string keys = "(" + sort_criteria + ") UTF-8";
    if (const int code = TaggedCommand(uids ? "UID SORT" : "SORT", &keys, &search_criteria, nullptr,
                                       1, escape_command);
        code != 0)
      return code;
    ImapReply found;
    found.text = search_reply;
    SetMessageSetFromReply(found);
  } else {
    if (const int code = TaggedCommand(uids ? "UID SEARCH" : "SEARCH", &search_criteria, nullptr,
                                       nullptr, 0, escape_command);
        code != 0)
      return code;
    ImapReply found;
    found.text = search_reply;
    SetMessageSetFromReply(found);
    // Tells SortMessageSet that the numbers are UIDs. With always_return_uids and no uid_mode it
    // would otherwise sort them as sequence numbers.
    set_holds_uids_ = uids;
    if (const int code = SortMessageSet(); code != 0) return code;
  }
  set_holds_uids_ = false;
  if (fetch_after_search) {
    if (!message_set.empty()) {
      // A FETCH reply is parsed into message information under this action, while kSearch would
      // ignore it. RunAction resets the action afterwards.
      current_action_ = kFetchAfterSearch;
      const int code =
          TaggedCommand(uids ? "UID FETCH" : "FETCH", &message_set, &fetch_option, nullptr, 2);
      if (code != 0) return code;
    }
    message_set.clear();
    return 0;
  }
  ClearMessageFields();
  message_id.clear();
  if (!message_set.empty()) {
    // Without a fetch the whole set is reported as one entry, with message_id lent to it for the
    // call.
    message_id = message_set;
    AddMessageInfo(message_set, "", false, "", "", "", 0);
  }
  message_id.clear();
  // Emptied so that the hits do not become the target of the next action.
  message_set.clear();
  return 0;
}

int ImapEngine::Append() {
  if (const int code = NeedSelected(false); code != 0) return code;
  std::string message = BuildHeadersText();
  // A fetched text kept in UTF-8 goes back in the code page, as the application reads it.
  message.append("\r\n").append(message_text_is_utf8 ? NarrowFromUtf8(message_text, code_page())
                                                     : message_text);
  const std::string flags = FlagList(message_flags);
  // Mode -1 quotes the mailbox and keeps the backslashes of the flags single. Without flags the
  // argument is left out, and the message goes as the literal.
  return TaggedCommand("APPEND", &mailbox, message_flags.empty() ? nullptr : &flags, &message, -1);
}

// Waits until another call sends DONE and the server completes the command, or until the wait
// fails. The caller's timeout is put back in both cases.
int ImapEngine::RunIdle() {
  const int kept = GetTimeout();
  SetTimeout(0);
  // RunAction armed the deadline under the caller's timeout, so it is armed again under the new
  // one.
  ArmDeadline();
  const int code = TaggedCommand("IDLE", nullptr, nullptr, nullptr, 2);
  SetTimeout(kept);
  return code;
}

}  // namespace zentrik::mail
