// The client side (ESME) of an SMPP connection: binds, numbers and sends requests, waits for
// the response that carries the request's number, answers the centre's deliver_sm,
// enquire_link and unbind by itself, reports delivered messages, and unbinds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/smpp/smpp_body_writer.h"
#include "transport/tcp_client.h"

namespace zentrik::smpp {

enum SmppEngineCode : int {
  kSmppProtocolError = 660,
  kSmppUserIdBusy = 661,
  kSmppPasswordBusy = 662,
  kSmppVersionBusy = 663,
  kSmppOutOfRange = 664,
  kSmppUnsupportedVersion = 665,
  kSmppBadRecipientIndex = 666,
  kSmppTooLong = 667,
};

enum class SmppBindType { kTransceiver = 0, kTransmitter = 1, kReceiver = 2 };

class SmppEngine : public TcpClient {
 public:
  /// The events of the engine, by meaning.
  enum Event {
    kConnected = 1,
    kConnectionStatus,
    kDisconnected,
    kError,
    kMessageIn,
    kQueryResult,
    kPduTrace
  };
  static constexpr int kMaxRecipients = 255;

  SmppEngine();

  /// Every setting back to its initial value; closes any connection.
  void Reset();

  // Binding (smpp_engine.cpp).
  int Connect();
  int Bind();
  int Unbind();
  int Disconnect();
  int EnquireLink();
  /// Disconnect, then every running wait ends.
  int InterruptWaits();

  // Submission, queries and raw commands (smpp_submit.cpp).
  int SubmitMessage(std::string_view message, std::string* message_id, bool decode_hex);
  int SubmitText(std::string_view text, std::string* message_id) {
    return SubmitMessage(text, message_id, decode_hex_strings_);
  }
  int SubmitData(std::string_view data, std::string* message_id);
  int QueryMessage(std::string_view message_id);
  int CancelMessage(std::string_view message_id);
  int ReplaceMessage(std::string_view message_id, std::string_view text);
  int SendRawCommand(int command_id, std::string_view payload, std::string* response);
  int ConnectAs(std::string_view user, std::string_view password);

  // Recipients (smpp_recipients.cpp).
  int recipient_count() const { return static_cast<int>(recipients_.size()); }
  int SetRecipientCount(int n);
  int AddRecipient(int type, std::string_view address);
  int CheckRecipientIndex(int index);
  bool IsRecipientIndex(int index) { return CheckRecipientIndex(index) == 0; }
  int SetRecipientAddress(int index, std::string_view text);
  int SetRecipientType(int index, int type);
  std::string GetRecipientAddress(int index);
  int GetRecipientType(int index);

  // Settings with range checks.
  int SetUserId(std::string_view text);
  int SetPassword(std::string_view text);
  int SetSmppVersion(int value);
  int SetMcReceipt(int value);
  int SetSmeAcknowledgement(int value);
  int SetPriority(int value);
  int SetServiceType(int value);
  int SetSystemType(std::string_view text);
  /// The error text "message (detail)." for one of the 66x codes; returns the code.
  int SetSmppError(int code, std::string_view detail);

  bool IsBound() { return IsConnected() && bound_; }
  bool IsIdle() const { return !waiting_; }
  const std::string& message_id() const { return message_id_; }
  std::string SenderAddressText();
  void SetBindType(SmppBindType type) { bind_type_ = type; }

  int DoEvents() {
    WaitStep();
    return 0;
  }

  /// Takes every complete PDU received. It runs outside the transport's receive loop, so that
  /// a request started from an event can receive in its own wait.
  void ProcessInbox();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  void OnDestroyRequested() override;
  int OnDataIn(std::string_view bytes, bool line_complete) override;
  void OnDisconnectedResult(int code) override;

  // Plain settings, public for the component's and the Config tables.
  int smpp_version_ = 0;
  int service_type_ = 0;
  int source_ton_ = 0;
  int source_npi_ = 0;
  int destination_ton_ = 0;
  int destination_npi_ = 0;
  int mc_receipt_ = 0;
  int sme_acknowledgement_ = 0;
  int priority_ = 1;
  int data_coding_ = 0;
  int protocol_id_ = 0;
  bool intermediate_notification_ = false;
  bool synchronous_send_message_ = true;
  bool synchronous_send_command_ = true;
  bool decode_hex_strings_ = false;
  SmppBindType bind_type_ = SmppBindType::kTransceiver;
  std::string sender_address_;
  std::string user_id_;
  std::string password_;
  std::string system_type_;
  std::string validity_period_;
  std::string schedule_delivery_time_;
  std::string address_range_;
  std::string custom_tlv_;
  // What describes the message being delivered (MessageIn only), and the last one.
  int message_mode_ = 0;
  int message_type_ = 0;
  int ansi_specific_features_ = 0;
  int gsm_specific_features_ = 0;
  int message_in_data_coding_ = 0;
  std::string incoming_destination_address_;

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

 private:
  struct Recipient {
    std::string address;
    int type = 0;
  };
  // One request waiting for its response; nested waits each have their own.
  struct PendingResponse {
    std::uint32_t sequence = 0;
    bool done = false;
    bool abandoned = false;
    std::uint32_t status = 0;
    std::string body;
  };
  // A response as the waiting request takes it.
  struct Response {
    std::uint32_t status = 0;
    std::string body;
  };

  // Sends a request; with `wait` returns once its own response has arrived.
  // `traced_body` replaces the body in the trace; `closed` tells that the wait ended with
  // the connection.
  int SendRequest(std::uint32_t command_id, std::string_view body, bool wait,
                  Response* response = nullptr, std::string_view traced_body = {},
                  bool* closed = nullptr);
  int AwaitResponse(std::uint32_t sequence, Response* response, bool* closed);
  void SendEmptyResponse(std::uint32_t command_id, std::uint32_t sequence);
  void HandlePdu(std::string_view pdu);
  void HandleDeliverSm(std::string_view pdu, std::uint32_t sequence);
  void DropConnection(int code);
  void Trace(int direction, std::string_view pdu, int length, std::uint32_t command_id,
             std::string_view status, std::uint32_t sequence);
  SmppSubmitBody SubmitFields(const std::string& source, std::string_view message,
                              std::string_view tlv);
  SmppAddress Source(const std::string& address) const;
  SmppAddress FirstDestination() const;
  std::uint8_t RegisteredDelivery() const;
  // Binds when needed; `opened` tells whether this call bound.
  int EnsureBound(bool* opened);

  std::vector<Recipient> recipients_;
  std::vector<PendingResponse*> pending_;
  std::string message_id_;
  std::string inbox_;
  std::size_t inbox_offset_ = 0;
  std::uint32_t request_counter_ = 0;
  int broken_code_ = 0;  // a PDU that could not be framed closed the connection
  bool bound_ = false;
  bool waiting_ = false;
};

}  // namespace zentrik::smpp
