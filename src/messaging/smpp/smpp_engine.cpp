#include "messaging/smpp/smpp_engine.h"

#include <algorithm>

#include "messaging/smpp/smpp_body_reader.h"
#include "messaging/smpp/smpp_pdu.h"
#include "messaging/smpp/smpp_tables.h"

namespace zentrik::smpp {
namespace {

constexpr int kSmppPort = 2775;
constexpr int kEngineTimeout = 10;
constexpr std::uint32_t kLengthSignBit = 0x80000000u;
// No PDU comes near this (its longest field, message_payload, holds 64 KiB): a peer that
// announces more would have the engine keep whatever it sends, up to 2 GiB.
constexpr std::uint32_t kMaxPduLength = 1u << 20;
constexpr char kInterruptedText[] = "Interrupted.";

std::uint32_t ReadLength(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

SmppEngine::SmppEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  Init();
  // PDUs are framed by their own length, not by lines.
  SetEol({});
  set_pause_after_reply(false);
  Reset();
}

void SmppEngine::Reset() {
  smpp_version_ = service_type_ = 0;
  source_ton_ = source_npi_ = destination_ton_ = destination_npi_ = 0;
  message_mode_ = message_type_ = ansi_specific_features_ = gsm_specific_features_ = 0;
  mc_receipt_ = sme_acknowledgement_ = 0;
  priority_ = 1;
  data_coding_ = protocol_id_ = 0;
  bound_ = intermediate_notification_ = false;
  message_in_data_coding_ = 0;
  for (std::string* text :
       {&sender_address_, &user_id_, &password_, &system_type_, &validity_period_,
        &schedule_delivery_time_, &address_range_, &message_id_, &custom_tlv_}) {
    text->clear();
  }
  recipients_.clear();
  request_counter_ = 0;
  waiting_ = false;
  bind_type_ = SmppBindType::kTransceiver;
  synchronous_send_message_ = synchronous_send_command_ = true;
  decode_hex_strings_ = false;
  SetRemoteHost({});
  SetRemotePort(kSmppPort);
  SetConnected(false);
  SetTimeout(kEngineTimeout);
  ChangeAcceptData(true);
}

// --- Binding ------------------------------------------------------------------------------

int SmppEngine::Connect() {
  const std::string host = remote_host_text();
  if (const int code = SetRemoteHost(host); code != 0) return code;
  if (const int code = SetRemotePort(remote_port()); code != 0) return code;
  broken_code_ = 0;
  inbox_.clear();
  inbox_offset_ = 0;
  ArmDeadline();
  return ConnectAndWait();
}

int SmppEngine::Bind() {
  ActionScope action(*this);
  request_counter_ = 0;
  if (firewall().negotiating() || !connected_flag()) {
    if (const int code = Connect(); code != 0) return code;
  }
  std::string body;
  WriteBindBody(body, {user_id_, password_, system_type_, SmppInterfaceVersion(smpp_version_),
                       static_cast<std::uint8_t>(source_ton_),
                       static_cast<std::uint8_t>(source_npi_), address_range_});
  std::uint32_t command = kBindTransceiver;
  if (bind_type_ == SmppBindType::kTransmitter) command = kBindTransmitter;
  if (bind_type_ == SmppBindType::kReceiver) command = kBindReceiver;
  // The trace must not show the password: its bytes follow system_id and its NUL.
  std::string traced = body;
  std::fill_n(traced.begin() + static_cast<std::ptrdiff_t>(user_id_.size() + 1), password_.size(),
              '*');
  if (const int code = SendRequest(command, body, true, nullptr, traced); code != 0) return code;
  bound_ = true;
  FireConnected(0, "OK.");
  return 0;
}

int SmppEngine::Unbind() {
  ActionScope action(*this);
  bool closed = false;
  const int code = SendRequest(kUnbind, {}, true, nullptr, {}, &closed);
  // A centre may answer an unbind by closing the connection.
  if (code != 0 && !closed) return code;
  bound_ = false;
  ClearError();
  return 0;
}

int SmppEngine::Disconnect() {
  ActionScope action(*this);
  if (IsBound()) {
    if (const int code = Unbind(); code != 0) return code;
  }
  return DisconnectAndWait();
}

int SmppEngine::EnquireLink() {
  ActionScope action(*this);
  return SendRequest(kEnquireLink, {}, true);
}

int SmppEngine::InterruptWaits() {
  const int code = Disconnect();
  for (PendingResponse* p : pending_) p->abandoned = true;
  waiting_ = false;
  // A connect in progress has no response to abandon; its wait step ends instead.
  if (in_action()) Interrupt();
  return code;
}

void SmppEngine::OnDestroyRequested() {
  TcpClient::OnDestroyRequested();
  for (PendingResponse* p : pending_) p->abandoned = true;
}

// --- Requests and responses ---------------------------------------------------------------

void SmppEngine::Trace(int direction, std::string_view pdu, int length, std::uint32_t command_id,
                       std::string_view status, std::uint32_t sequence) {
  const std::string name = SmppCommandName(command_id);
  Raise(kPduTrace, {EventArg::Int(direction), EventArg::Bytes(pdu), EventArg::Int(length),
                    EventArg::Int(static_cast<int>(command_id)), EventArg::Text(name),
                    EventArg::Text(status), EventArg::Int(static_cast<int>(sequence))});
}

int SmppEngine::SendRequest(std::uint32_t command_id, std::string_view body, bool wait,
                            Response* response, std::string_view traced_body, bool* closed) {
  if (response) response->body.clear();
  const std::uint32_t sequence = ++request_counter_;
  std::string pdu;
  AppendSmppPdu(pdu, command_id, sequence, body);
  if (traced_body.empty()) {
    Trace(0, pdu, static_cast<int>(body.size()), command_id, {}, sequence);
  } else {
    std::string traced;
    AppendSmppPdu(traced, command_id, sequence, traced_body);
    Trace(0, traced, static_cast<int>(body.size()), command_id, {}, sequence);
  }
  if (destroying()) return kInterrupted;
  if (const int code = SendAll(pdu, false, false); code != 0) return code;
  if (!wait) {
    waiting_ = false;
    ChangeAcceptData(true);
    return 0;
  }
  Response taken;
  bool was_closed = false;
  const int code = AwaitResponse(sequence, &taken, &was_closed);
  if (closed) *closed = was_closed;
  if (code != 0) return code;
  const std::uint32_t status = taken.status;
  if (response) *response = std::move(taken);
  if (status != 0) return SetSmppError(kSmppProtocolError, SmppStatusText(status));
  return 0;
}

int SmppEngine::AwaitResponse(std::uint32_t sequence, Response* response, bool* closed) {
  PendingResponse slot;
  slot.sequence = sequence;
  pending_.push_back(&slot);
  waiting_ = true;
  ArmDeadline();
  int code = 0;
  for (;;) {
    ProcessInbox();
    if (slot.done) break;
    if (broken_code_ != 0) {
      code = Fail(broken_code_, kTextHeaderMissing);
      break;
    }
    if (slot.abandoned || destroying()) {
      code = Fail(kInterrupted, kInterruptedText);
      break;
    }
    if (firewall().negotiating() || !connected_flag()) {
      *closed = true;
      code = Fail(kInterrupted, kInterruptedText);
      break;
    }
    if (!accept_data()) ChangeAcceptData(true);
    if (!WaitStep()) {
      code = kInterrupted;
      break;
    }
  }
  std::erase(pending_, &slot);
  if (code != 0) return code;
  waiting_ = !pending_.empty();
  response->status = slot.status;
  response->body = std::move(slot.body);
  return 0;
}

void SmppEngine::SendEmptyResponse(std::uint32_t command_id, std::uint32_t sequence) {
  std::string body;
  if (command_id == (kDeliverSm | kResponseBit)) WriteDeliverSmRespBody(body);
  std::string pdu;
  AppendSmppPdu(pdu, command_id, sequence, body);
  Trace(0, pdu, 0, command_id, SmppStatusText(0), sequence);
  if (!destroying()) SendAll(pdu, false, false);
}

int SmppEngine::OnDataIn(std::string_view bytes, bool) {
  inbox_.append(bytes);
  return 0;
}

bool SmppEngine::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  const bool handled = TcpClient::WindowProc(message, wparam, lparam);
  if (!destroying()) ProcessInbox();
  return handled;
}

void SmppEngine::ProcessInbox() {
  while (!destroying() && inbox_.size() - inbox_offset_ >= 4) {
    const std::string_view rest = std::string_view(inbox_).substr(inbox_offset_);
    std::uint32_t length = ReadLength(rest);
    if ((length & kLengthSignBit) != 0) length = 0;
    if (length < kSmppHeaderSize || length > kMaxPduLength) {
      DropConnection(kSmppPduError);
      return;
    }
    if (rest.size() < length) return;
    // Copies: a handler may start a request whose wait appends to the inbox.
    const std::string buffered(rest);
    const std::string pdu(rest.substr(0, length));
    inbox_offset_ += length;
    if (inbox_offset_ == inbox_.size()) {
      inbox_.clear();
      inbox_offset_ = 0;
    }
    SmppHeader header;
    ReadSmppHeader(pdu, header);
    Trace(1, buffered, static_cast<int>(length), header.command_id,
          SmppStatusText(header.command_status), header.sequence_number);
    if (destroying()) return;
    HandlePdu(pdu);
  }
}

void SmppEngine::HandlePdu(std::string_view pdu) {
  SmppHeader header;
  ReadSmppHeader(pdu, header);
  if ((header.command_id & kResponseBit) != 0) {
    // Only the response with a waiting request's own number answers it.
    for (PendingResponse* p : pending_) {
      if (p->sequence != header.sequence_number || p->done) continue;
      p->done = true;
      p->status = header.command_status;
      p->body.assign(pdu.substr(kSmppHeaderSize));
      return;
    }
    return;
  }
  if (header.command_status != 0) return;
  switch (header.command_id) {
    case kDeliverSm:
      HandleDeliverSm(pdu, header.sequence_number);
      break;
    case kEnquireLink:
      SendEmptyResponse(kEnquireLink | kResponseBit, header.sequence_number);
      break;
    case kUnbind:
      SendEmptyResponse(kUnbind | kResponseBit, header.sequence_number);
      bound_ = false;
      SetConnected(false);
      break;
    default:
      break;  // data_sm, alert_notification and the like are traced and dropped
  }
}

void SmppEngine::HandleDeliverSm(std::string_view pdu, std::uint32_t sequence) {
  const SmppDeliverSm message = ReadDeliverSm(pdu.substr(kSmppHeaderSize));
  incoming_destination_address_ = message.destination_addr;
  message_in_data_coding_ = message.data_coding;
  const SmppEsmClass esm = DecodeEsmClass(message.esm_class);
  message_mode_ = esm.message_mode;
  message_type_ = esm.message_type;
  ansi_specific_features_ = esm.ansi_specific_features;
  gsm_specific_features_ = esm.gsm_specific_features;
  // The message is bytes with their count: a UDH, a UCS-2 text or binary data holds NULs.
  Raise(kMessageIn,
        {EventArg::Text(message.source_addr), EventArg::Text(message.schedule_delivery_time),
         EventArg::Text(message.validity_period), EventArg::Bytes(message.message)});
  if (destroying()) return;
  message_mode_ = message_type_ = ansi_specific_features_ = gsm_specific_features_ = 0;
  SendEmptyResponse(kDeliverSm | kResponseBit, sequence);
}

void SmppEngine::DropConnection(int code) {
  inbox_.clear();
  inbox_offset_ = 0;
  broken_code_ = code;
  // A request whose response came in the same read has its result already: the fault is
  // reported as an event unless some request is still waiting to take it as its result.
  const bool taken = std::ranges::any_of(
      pending_, [](const PendingResponse* p) { return !p->done && !p->abandoned; });
  if (!taken) FireError(code, kTextHeaderMissing);
  SetConnected(false);
}

void SmppEngine::OnDisconnectedResult(int code) {
  bound_ = false;
  TcpClient::OnDisconnectedResult(code);
}

}  // namespace zentrik::smpp
