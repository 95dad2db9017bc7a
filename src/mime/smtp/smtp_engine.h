#pragma once
// The SMTP client engine: the message fields, one action dispatcher through which every
// blocking operation runs, the command-and-reply exchange, the greeting, authentication, the
// mail transaction and queue files. The mailers derive from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/file_handle.h"
#include "mime/address_list.h"
#include "mime/header_folding.h"
#include "transport/tcp_client.h"

namespace zentrik::smtp {

enum SmtpCode : int {
  kQueueNotOpen = 5,
  kQueueReadFailed = 6,
  kQueueWriteFailed = 7,
  kProtocolError = 161,
  kConnectFailed = 162,
  kNoSender = 164,
  kNoRecipient = 165,
  kActionBusy = 166,
  kCannotOpenFile = 302,
};

inline constexpr char kBusyText[] = "Busy performing current action.";

// Event meanings; each component's table gives them their numbers.
enum SmtpEvent : int {
  kEventConnectionStatus = 1,
  kEventEndTransfer = 2,
  kEventError = 3,
  kEventExpand = 4,
  kEventProtocolTrail = 5,
  kEventStartTransfer = 6,
  kEventTransfer = 7,
};

enum class Action : uint8_t {
  kIdle = 0,
  kConnect = 1,
  kDisconnect = 2,
  kSend = 3,
  kReset = 4,
  kExpand = 5,
  kVerify = 6,
  kSendAndMail = 7,
  kSendOrMail = 8,
  kSendToTerminal = 9,
  kCommand = 10,
};

enum class Trail : int { kSent = 0, kReceived = 1, kInformation = 2 };

// How one command is carried out.
struct CommandOptions {
  FileHandle* queue = nullptr;   // write the line to this queue file instead of sending it
  bool secret = false;           // the trail shows a mask in place of the line
  bool need_completion = false;  // only a 2xx reply counts as success
};

class SmtpEngine : public TcpClient {
 public:
  SmtpEngine();
  ~SmtpEngine() override;

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // --- Session (connect, greet, authenticate, commands) ---
  int DoAction(int action);
  bool idle() const { return action_ == Action::kIdle; }
  // One command and its reply; with a queue file the line goes into the file instead. An
  // empty command only waits for a reply.
  int ExecuteCommand(std::string_view command, std::string_view argument = {},
                     CommandOptions options = {});
  int ExecuteCommand(std::string_view command, CommandOptions options) {
    return ExecuteCommand(command, {}, options);
  }

  // --- Message ---
  int SendMessage(std::string_view verb, FileHandle* queue);
  int BuildHeaders();
  // Fails with 161 and its text when OtherHeaders cannot go out as header lines.
  int CheckOtherHeaders();
  int SetMessageText(std::string_view text);
  int ResetHeaders();
  int FormatRecipientHeader(int type, std::string& out) {
    return FormatRecipientHeader(recipients_, type, out);
  }
  static int FormatRecipientHeader(const mime::AddressList& list, int type, std::string& out);

  // --- Queue files ---
  int QueueMessage(std::string_view folder, std::string* name);
  int ProcessQueue(std::string_view folder);

  // --- Fields the components read and write ---
  mime::AddressList& recipients() { return recipients_; }
  std::string& from() { return from_; }
  std::string& reply_to() { return reply_to_; }
  std::string& subject() { return subject_; }
  std::string& date() { return date_; }
  std::string& message_id() { return message_id_; }
  std::string& hello() { return hello_; }
  std::string& return_path() { return return_path_; }
  std::string& command() { return command_; }
  std::string& user() { return user_; }
  std::string& password() { return password_; }
  std::string& disposition_notification_to() { return disposition_notification_to_; }
  std::string& return_receipt_to() { return return_receipt_to_; }
  std::string& other_headers() { return other_headers_; }
  std::string& charset() { return charset_; }
  std::string& body_preamble() { return body_preamble_; }
  const std::string& message_text() const { return message_text_; }
  const std::string& header_block() const { return header_block_; }
  const std::vector<std::string>& header_list() const { return header_list_; }
  DualText& message_file() { return message_file_; }
  std::string& recipient_text(int type) { return recipient_texts_[type]; }
  int use_ehlo = -1;
  int sensitivity = 0;
  int importance = 0;
  int priority = 0;
  int auth_mechanism = 0;
  uint16_t max_header_length() const { return max_header_length_; }

  // Event raisers.
  int FireError(int code, std::string_view text) override;
  int FireStatus(std::string_view text, int code, std::string_view description) override;
  int FireConnected(int code, std::string_view text) override;
  int FireDisconnected(int code, std::string_view text) override;
  int FireExpand(std::string_view text);
  int FireProtocolTrail(Trail direction, std::string_view text);
  int FireStartTransfer(int direction);
  int FireTransfer(int direction, int64_t bytes, int percent);
  int FireEndTransfer(int direction);

 protected:
  // Writes to the queue file, or sends to the server.
  int Output(std::string_view bytes, FileHandle* queue);
  // Closes the connection at once, keeping the error code's text.
  int CloseAfterFailure(int code);

 private:
  struct Settings;
  int Connect();
  int Disconnect();
  int SendAction(Action action, std::string_view verb);
  int ExpandOrVerify(Action action);
  int RawCommand();
  int ConnectAndGreet();
  int SayHello();
  int Authenticate();
  int AuthenticateSsp(std::string_view package, std::string_view command, std::string_view target);
  std::string ReplyAfterBlank(bool whole_when_none) const;

  // 161 when a text that goes into a command line holds a control byte.
  int CheckCommandText(std::string_view text);
  int EnvelopeSender(std::string& out);
  int CheckEnvelope();
  int SendRecipients(FileHandle* queue);
  int SendBody(FileHandle* queue);
  bool HasToRecipient() const;
  int AddHeader(std::string_view name, std::string_view value);
  void AppendEncodedWords(std::string& out, std::string_view value, bool address_field);
  // The caller's header lines, each ending in CR LF; 161 when OtherHeaders holds a blank
  // line, a bare CR or a line that is no header field.
  int OtherHeaderLines(std::string& out) const;
  int AddOtherHeaders();
  std::string DateValue();
  std::string MessageIdValue();

  int SendQueueFile(const std::string& path);
  int ReplayQueueFile(const std::string& path);

  Action action_ = Action::kIdle;
  bool allow_empty_to_ = false;
  uint16_t max_header_length_ = 72;
  std::string from_;
  std::string recipient_texts_[3];
  std::string reply_to_;
  std::string subject_;
  std::string date_ = "*";
  std::string message_id_ = "*";
  DualText message_file_;
  std::string hello_;
  std::string return_path_;
  std::string command_;
  std::string user_;
  std::string password_;
  std::string command_line_;
  std::string queue_file_name_;
  bool keep_queue_ = false;
  std::string disposition_notification_to_;
  std::string return_receipt_to_;
  std::string header_block_;
  bool stop_on_bcc_errors_ = false;
  int64_t transfer_total_ = 0;
  std::string charset_;
  std::string other_headers_;
  std::string body_preamble_;
  std::string message_text_;
  std::vector<std::string> header_list_;  // name, value, name, value ...
  mime::AddressList recipients_;
};

// The message file sent with every line-leading dot doubled, in blocks of at most 16384
// bytes; a queue file receives the bytes instead. `stuffer` carries on from what was sent
// before the file.
int SendFileDotStuffed(TcpClient& client, const DualText& name, FileHandle* queue,
                       mime::DotStuffer stuffer = {});

}  // namespace zentrik::smtp

namespace zentrik::smtp {

// True when every byte is 32 to 126, CR, LF or TAB.
bool IsPlainHeaderText(std::string_view bytes);
// A value for one header line: trailing CR and LF dropped, a fold (CR LF before a blank or
// TAB) kept, any other CR or LF made a blank.
std::string SingleHeaderValue(std::string_view text);
using mime::Unfold;

}  // namespace zentrik::smtp
