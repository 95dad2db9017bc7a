#pragma once
// The IMAP4 client: tagged commands with their untagged replies, the logins, mailbox and
// message actions, message summaries with envelopes and body structures, and the fetch of
// message texts, parts and headers into memory or the LocalFile.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/packed_string_list.h"
#include "mail/imap/imap_response_parser.h"
#include "mime/address_list.h"
#include "transport/tcp_client.h"

namespace zentrik::mail {

enum ImapCode : int {
  kImapProtocolError = 311,
  kImapBusy = 312,
  kImapInvalidAction = 313,
  kImapNotSelected = 314,
  kImapEmptySet = 315,
};

// Puts a backslash before TAB, VT, double quote and backslash, but only in a text that holds a
// double quote or a backslash; other texts are appended as they are.
void AppendImapEscaped(std::string& out, std::string_view text);

class ImapEngine : public TcpClient {
 public:
  // Meanings of the events, numbered as the component's events.
  enum Event {
    kConnectionStatus = 1,
    kEndTransfer,
    kError,
    kHeader,
    kMailboxAcl,
    kMailboxList,
    kMessageInfo,
    kMessagePart,
    kProtocolTrace,
    kStartTransfer,
    kTransfer
  };
  enum Action : int {
    kInterrupt = 0,
    kNoop = 1,
    kConnect = 2,
    kDisconnect = 3,
    kSelect = 4,
    kExamine = 5,
    kCreate = 6,
    kDelete = 7,
    kRename = 8,
    kSearch = 9,
    kAppend = 10,
    kCopy = 11,
    kCheck = 12,
    kExpunge = 13,
    kClose = 14,
    kList = 15,
    kLsub = 16,
    kSubscribe = 17,
    kUnsubscribe = 18,
    kFetchInfo = 19,
    kFetchHeaders = 20,
    kFetchText = 21,
    kFetchPart = 22,
    kSetFlags = 23,
    kAddFlags = 24,
    kDeleteFlags = 25,
    kCustom = 26,
    kFetchAfterSearch = 27,
    kMove = 28,
    kDeleteMessages = 29,
    kSetAcl = 30,
    kGetAcl = 31,
    kDeleteAcl = 32,
    kSortSet = 33,
    kFetchPartHeaders = 34,
    kIdle = 35,
  };
  enum class Mechanism { kLogin = 0, kCramMd5, kNtlm, kNone, kPlain, kDigestMd5, kGssapi };

  ImapEngine();

  int RunAction(int action, std::string_view argument = {});
  // A method that runs one action with no argument.
  template <int A>
  int Run() {
    return RunAction(A);
  }
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  int FireError(int code, std::string_view text) override;
  int DispatchDataIn(std::string_view bytes, bool line_complete) override;
  bool ReceivingLineData() const override { return in_literal_; }
  int FireStatus(std::string_view text, int code, std::string_view description) override;

  // Operations the component calls.
  int SendCustomCommand(std::string_view text);
  int FetchMessagePart(std::string_view part_id);
  int SearchMailbox(std::string_view criteria);
  int AddMessageFlags(std::string_view flags);
  int SetMailboxAcl(std::string_view identifier, std::string_view rights);
  int FetchMessageInfo();
  int RenameMailbox(std::string_view new_name);
  int DeleteMailboxAcl(std::string_view identifier) { return RunAction(kDeleteAcl, identifier); }
  int SetHeadersFromText(std::string_view text);
  std::string BuildHeadersText();
  int DoEvents();
  int LocalizeDateMethod(std::string_view date, std::string* answer);
  int SetConnectedProperty(bool on);
  int SetUidMode(bool on);
  int SetEndByte(int value);
  int SetMessageSet(std::string_view text);
  int SetHeaderCount(int n);
  bool Idle() const { return current_action_ == 0; }

  int CheckMailboxListIndex(int index);
  int CheckMessageInfoIndex(int index);
  int CheckMessagePartIndex(int index);

  // Fields (Mailbox and the rest), read and written by the component.
  PackedStringList message_headers;
  std::string mailbox, new_mailbox_name, search_criteria, part_id, message_net_id, message_set;
  bool uid_mode = false, peek_mode = false, jis_text = false, enable_idle = false,
       escape_command = true;
  int start_byte = 0, end_byte = 0;
  std::string search_reply, sort_criteria, uid_validity, user, password, authorization_identity;
  int auth_mechanism = 0;
  std::string mailbox_flags;
  int message_count = 0, recent_message_count = 0;
  std::string message_subject, message_content_type, message_content_encoding, message_id,
      message_in_reply_to, message_flags;
  int message_size = 0;
  int64_t message_size_long = 0;
  std::string message_from, message_sender, message_reply_to, message_date, message_internal_date,
      command, fetch_option = "FULL", part_mime_headers;
  bool mailbox_selected = false, auto_decode_parts = false, auto_decode_subject = true,
       fetch_after_search = true, one_step_sort = true, always_return_uids = false;
  int part_encoding = 0;
  std::string part_charset, message_charset, message_text, message_headers_text;
  // Received texts kept in UTF-8 (converted from their charset or encoded words), so that the
  // UTF-16 readings are whole: the subject, the fetched text, each listed message's subject and
  // each listed part's file name.
  bool message_subject_is_utf8 = false, message_text_is_utf8 = false;
  std::vector<bool> info_subjects_utf8, part_files_utf8;
  PackedStringList mailbox_list, message_info_list, message_part_list;
  mime::AddressList recipients;
  int current_action() const { return current_action_; }

 private:
  // --- Commands (imap_commands.cpp) ---
  struct Args {
    const std::string* first = nullptr;
    const std::string* second = nullptr;
  };
  // Sends one tagged command and reads its replies up to the tagged completion. With `check`
  // a CR or LF in the command (a raw one too) or its arguments sends nothing; `hide_second`
  // keeps the second argument (a password) out of the trace.
  int TaggedCommand(std::string_view command, const std::string* first, const std::string* second,
                    const std::string* literal, int mode, bool check = true,
                    bool hide_second = false);
  int ReplyLoop(const std::string& tag);
  // 0, or 311 with the connection dropped when the line announces a literal whose size
  // cannot be read.
  int CheckLiteralSize(std::string_view line);
  int FoldLiterals(std::string& line);
  int Dispatch();
  enum { kSaslNotMine = 0, kSaslAnswered, kSaslFinished };
  int SaslStep(int* outcome);
  int SaslAnswer(const std::string& answer, bool trace);
  int AwaitTaggedOk(const std::string& tag, std::string_view failure_prefix);
  int SortMessageSet();
  std::string MailboxArgument() const;
  std::string NextTag();
  int Trace(int direction, std::string_view text);
  // Reads the next reply line; a failure while a literal is unfinished drops the connection.
  int NextLine();
  void DropInMidReply();

  // --- Replies (imap_replies.cpp) ---
  void ParseSelectReply();
  int ParseListReply();
  void SetMessageSetFromReply(const ImapReply& reply);
  int ParseAclReply();
  int ParseFetchReply();
  void ClearMessageFields();
  void ParseEnvelope(const ImapValue& envelope);
  void FormatAddressList(const ImapValue& list, std::string& text, int type);
  void ParseBodyStructure(const ImapValue& body);
  void ParseBodyPart(const ImapValue& part, const std::string& id, const std::string& subtype);
  void AddMessagePart(const std::string& id, int size, const std::string& type,
                      const std::string& file, bool file_is_utf8, const std::string& encoding,
                      std::string_view parameters, const std::string& subtype);
  void AddMessageInfo(const std::string& id, const std::string& subject, bool subject_is_utf8,
                      const std::string& date, const std::string& from, const std::string& flags,
                      int size);
  void NotePart(const std::string& id, const std::string& encoding, const std::string& charset);
  int ParsePartMimeHeaders();

  // --- Message text (imap_message_text.cpp) ---
  struct FetchItem {
    enum class Kind { kLiteral, kQuoted, kNil } kind = Kind::kNil;
    size_t size = 0;
    std::string data;
  };
  bool FindFetchItem(FetchItem& item);
  bool TextPart() const;
  int ReceiveTextLiteral();
  int DeliverTextPiece(std::string piece, int64_t so_far, int64_t total, size_t line_end, bool last,
                       bool jis);
  int FlushLocalFile();
  int ReadTextLiteral(size_t size, bool jis);
  int ReadHeaderLiteral();
  void AddHeaderLine(std::string_view line, bool raise);

  // --- Actions (imap_actions.cpp) ---
  int RunCode(int action, std::string_view argument);
  int Connect();
  int Login();
  int Disconnect();
  int Search();
  int Append();
  int MessageCommand(std::string_view verb, std::string_view items, int mode);
  int StoreFlags(std::string_view how, std::string_view flags);
  int RunIdle();
  std::string ByteRange() const;
  int NeedSelected(bool sorted);

  int tag_counter_ = 0;
  int current_action_ = 0;
  ImapReply acc_;               // the reply being read, literals folded in
  bool in_literal_ = false;     // a literal of the reply is not yet read whole
  bool literal_taken_ = false;  // the running fetch read the reply's literal itself
  bool set_holds_uids_ = false;
  std::string base64_carry_;
  std::string file_buffer_;  // LocalFile bytes gathered into larger writes
  // A text or part literal being read straight from the receive loop.
  struct LiteralSink {
    bool active = false;
    bool jis = false;
    size_t size = 0;
    size_t count = 0;
    int code = 0;
    std::string pending;  // pieces of a line longer than the buffer
  };
  LiteralSink sink_;
  bool jis_converted_ = false;
  bool text_part_ = true;
};

}  // namespace zentrik::mail
