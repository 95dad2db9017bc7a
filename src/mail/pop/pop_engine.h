#pragma once
// The POP3 client: connection and login (USER/PASS, APOP and the SASL mechanisms), message
// retrieval with the header fields parsed, listings, deletion and the mailbox figures read
// on demand.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/received_text.h"
#include "framework/text/packed_string_list.h"
#include "mail/pop/message_reader_engine.h"
#include "mime/address_list.h"

namespace zentrik::mail {

enum PopCode : int {
  kPopProtocolError = 171,
  kPopConnectionError = 172,
  kPopBusy = 174,
  kPopNoApopTimestamp = 175,
};

class PopEngine : public MessageReaderEngine {
 public:
  // Meanings of the events, numbered as the component's events.
  enum Event {
    kConnectionStatus = 1,
    kEndTransfer,
    kError,
    kHeader,
    kMessageList,
    kProtocolTrace,
    kStartTransfer,
    kTransfer
  };
  enum class Action : uint8_t {
    kInterrupt = 0,
    kConnect,
    kQuit,
    kRetrieve,
    kDelete,
    kReset,
    kCommand,
    kList,
    kUidl
  };
  enum class Mechanism { kUserPass = 0, kCramMd5, kNtlm, kApop, kPlain, kDigestMd5, kGssapi };

  PopEngine();

  int RunAction(Action action);
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Properties.
  int auth_mechanism = 0;
  std::string user, password;
  int max_lines = 0;
  bool Idle() const { return busy_action_ == 0; }
  bool ConnectedProperty() { return IsConnected(); }
  int SetConnectedProperty(bool on);
  int SetCommand(std::string_view text);
  int message_number() const { return message_number_; }
  int SetMessageNumber(int n);
  int GetMessageCount();
  int64_t GetTotalSize();
  int GetMessageSize();
  std::string GetMessageUid();
  std::string GetHeadersText() const;
  const PackedStringList& headers() const { return headers_; }
  const mime::AddressList& recipients() const { return recipients_; }
  const ReceivedText& message_cc() const { return message_cc_; }
  const ReceivedText& message_from() const { return message_from_; }
  const ReceivedText& message_date() const { return message_date_; }
  const ReceivedText& message_reply_to() const { return message_reply_to_; }
  const ReceivedText& message_to() const { return message_to_; }
  const ReceivedText& message_subject() const { return message_subject_; }
  // Whether the message text was converted from its charset to UTF-8.
  bool message_text_is_utf8() const { return message_text_is_utf8_; }

  // Methods.
  int Connect() { return RunAction(Action::kConnect); }
  int Delete() { return RunAction(Action::kDelete); }
  int Disconnect() { return RunAction(Action::kQuit); }
  int DoEvents();
  int InterruptMethod() { return RunAction(Action::kInterrupt); }
  int ListMessageSizes() { return RunAction(Action::kList); }
  int ListMessageUids() { return RunAction(Action::kUidl); }
  int LocalizeDateMethod(std::string_view date, std::string* answer);
  int ResetMethod() { return RunAction(Action::kReset); }
  int Retrieve();
  int RetrieveHeaders();

  int FireConnected(int code, std::string_view text) override;
  int FireDisconnected(int code, std::string_view text) override;
  int FireError(int code, std::string_view text) override;
  int FireStatus(std::string_view text, int code, std::string_view description) override;

 protected:
  int ExpectedSize() override { return expected_size_; }
  void StoreHeader(std::string_view name, std::string_view value) override {
    headers_.AddFieldValue(name, value);
  }
  int FireHeader(std::string_view name, std::string_view value) override;
  int FireStartTransfer(int direction) override;
  int FireTransfer(int direction, int64_t bytes, int percent, std::string_view text,
                   bool eol) override;
  int FireEndTransfer(int direction) override;
  void FireOutOfMemory() override;

 private:
  int Trace(int direction, std::string_view text);
  // One exchange: the line (with its argument) is traced and sent, one reply line read.
  // `trace` replaces the traced line when it is not null (a password is never shown).
  int Command(std::string_view command, std::string_view argument = {},
              const char* trace = nullptr);
  int ConnectAndGreet();
  int WaitForMessage();
  int Login();
  int LoginCramMd5();
  int LoginNtlm();
  int LoginApop();
  int LoginPlain();
  int LoginDigestMd5();
  int LoginGssapi();
  int Quit();
  int RetrieveMessage();
  void ApplyHeaders();
  int ConvertMessageCharset(std::string_view content_type);
  int List(std::string_view command, bool uids);
  void ParseStatReply();
  void ResetMessageFields();
  // A figure is asked of the server only while connected and idle.
  bool MayQuery();
  bool Busy() const { return busy_action_ != 0; }
  int RefuseQuery();

  PackedStringList headers_;
  uint8_t busy_action_ = 0;
  bool stat_known_ = false;
  int listed_number_ = 0;
  int message_count_ = 0;
  int message_number_ = 0;
  int message_size_ = 0;
  int64_t total_size_ = 0;
  int expected_size_ = 0;
  std::string authorization_identity_;
  std::string message_uid_;
  std::string command_;
  std::string apop_timestamp_;
  ReceivedText message_cc_, message_from_, message_date_, message_reply_to_, message_to_,
      message_subject_;
  bool message_text_is_utf8_ = false;
  bool auto_decode_subject_ = true;
  bool get_message_size_ = false;
  mime::AddressList recipients_;
};

}  // namespace zentrik::mail
