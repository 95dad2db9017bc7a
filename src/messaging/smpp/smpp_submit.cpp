// Submission, queries, cancel, replace and raw commands of the SMPP engine.
#include <vector>

#include "messaging/smpp/smpp_body_reader.h"
#include "messaging/smpp/smpp_engine.h"
#include "messaging/smpp/smpp_pdu.h"
#include "messaging/smpp/smpp_tables.h"
#include "mime/codec_formats.h"

namespace zentrik::smpp {
namespace {

constexpr std::size_t kMaxMessage = 255;
constexpr std::size_t kMaxData = 65535;
constexpr char kMessageTooLong[] = "message body cannot be longer than 0x0FF";
constexpr char kDataTooLong[] = "data body cannot be longer than 0x0FFFF";

std::string HexDecoded(std::string_view text) {
  std::string out;
  mime::HexDecodeAppend(out, text);
  return out;
}

}  // namespace

std::string SmppEngine::SenderAddressText() {
  return std::string(SmppSourceAddress(
      sender_address_, sender_address_ == "localhost" ? GetLocalHost() : std::string()));
}

SmppAddress SmppEngine::Source(const std::string& address) const {
  return {static_cast<std::uint8_t>(source_ton_), static_cast<std::uint8_t>(source_npi_), address};
}

SmppAddress SmppEngine::FirstDestination() const {
  return {static_cast<std::uint8_t>(destination_ton_), static_cast<std::uint8_t>(destination_npi_),
          recipients_.empty() ? std::string_view() : std::string_view(recipients_[0].address)};
}

std::uint8_t SmppEngine::RegisteredDelivery() const {
  return ComposeRegisteredDelivery(mc_receipt_, sme_acknowledgement_, intermediate_notification_);
}

SmppSubmitBody SmppEngine::SubmitFields(const std::string& source, std::string_view message,
                                        std::string_view tlv) {
  SmppSubmitBody s;
  s.service_type = SmppServiceType(service_type_);
  s.source = Source(source);
  s.destination = FirstDestination();
  s.protocol_id = static_cast<std::uint8_t>(protocol_id_);
  s.priority = static_cast<std::uint8_t>(priority_);
  s.schedule_delivery_time = schedule_delivery_time_;
  s.validity_period = validity_period_;
  s.registered_delivery = RegisteredDelivery();
  s.data_coding = static_cast<std::uint8_t>(data_coding_);
  s.message = message;
  s.custom_tlv = tlv;
  return s;
}

int SmppEngine::EnsureBound(bool* opened) {
  *opened = false;
  if (!firewall().negotiating() && connected_flag() && bound_) return 0;
  if (const int code = Bind(); code != 0) return code;
  *opened = true;
  return 0;
}

int SmppEngine::SubmitMessage(std::string_view message, std::string* message_id, bool decode_hex) {
  ActionScope action(*this);
  message_id->clear();
  if (message.size() > kMaxMessage) return SetSmppError(kSmppTooLong, kMessageTooLong);
  bool opened = false;
  if (const int code = EnsureBound(&opened); code != 0) return code;
  const std::string text = decode_hex ? HexDecoded(message) : std::string(message);
  const std::string tlv = HexDecoded(custom_tlv_);
  const std::string source = SenderAddressText();
  const SmppSubmitBody fields = SubmitFields(source, text, tlv);
  const bool multi = recipients_.size() != 1 || recipients_[0].type != 0;
  std::string body;
  if (multi) {
    std::vector<SmppRecipient> list;
    for (const Recipient& r : recipients_)
      list.push_back({static_cast<SmppRecipientType>(r.type), r.address});
    WriteSubmitMultiBody(body, fields, list);
  } else {
    WriteSubmitSmBody(body, fields);
  }
  const std::uint32_t command = multi ? kSubmitMulti : kSubmitSm;
  if (!synchronous_send_message_) return SendRequest(command, body, false);
  Response response;
  if (const int code = SendRequest(command, body, true, &response); code != 0) return code;
  const SmppSubmitResponse answer = ReadSubmitResponse(response.body, multi);
  message_id_ = answer.message_id;
  for (const SmppUnsuccessfulDestination& d : answer.unsuccessful) {
    SetSmppError(kSmppProtocolError, SmppStatusText(d.error_status));
    const std::string text_copy = last_error_text();
    FireError(kSmppProtocolError, text_copy);
    if (destroying()) return kInterrupted;
  }
  if (opened) {
    if (const int code = Disconnect(); code != 0) return code;
  }
  ClearError();
  *message_id = message_id_;
  return 0;
}

int SmppEngine::SubmitData(std::string_view data, std::string* message_id) {
  ActionScope action(*this);
  message_id->clear();
  if (data.size() > kMaxData) return SetSmppError(kSmppTooLong, kDataTooLong);
  bool opened = false;
  if (const int code = EnsureBound(&opened); code != 0) return code;
  const std::string bytes = decode_hex_strings_ ? HexDecoded(data) : std::string(data);
  const std::string tlv = HexDecoded(custom_tlv_);
  const std::string source = SenderAddressText();
  std::string body;
  WriteDataSmBody(body, SubmitFields(source, bytes, tlv));
  Response response;
  if (const int code = SendRequest(kDataSm, body, true, &response); code != 0) return code;
  message_id_ = ReadSubmitResponse(response.body, false).message_id;
  if (opened) {
    if (const int code = Disconnect(); code != 0) return code;
  }
  *message_id = message_id_;
  return 0;
}

int SmppEngine::QueryMessage(std::string_view message_id) {
  ActionScope action(*this);
  const std::string source = SenderAddressText();
  std::string body;
  WriteQuerySmBody(body, message_id, Source(source));
  Response response;
  if (const int code = SendRequest(kQuerySm, body, true, &response); code != 0) return code;
  const SmppQueryResponse answer = ReadQueryResponse(response.body);
  message_id_ = answer.message_id;
  Raise(kQueryResult, {EventArg::Text(answer.message_id), EventArg::Int(answer.message_state),
                       EventArg::Int(answer.error_code), EventArg::Text(answer.final_date)});
  return 0;
}

int SmppEngine::CancelMessage(std::string_view message_id) {
  ActionScope action(*this);
  const std::string source = SenderAddressText();
  std::string body;
  WriteCancelSmBody(body, SmppServiceType(service_type_), message_id, Source(source),
                    FirstDestination());
  const int code = SendRequest(kCancelSm, body, true);
  // A cancel without a recipient goes out with an empty destination, and says so.
  if (code == 0 && recipients_.empty()) SetSmppError(kSmppBadRecipientIndex, {});
  return code;
}

int SmppEngine::ReplaceMessage(std::string_view message_id, std::string_view text) {
  ActionScope action(*this);
  if (text.size() > kMaxMessage) return SetSmppError(kSmppTooLong, kMessageTooLong);
  const std::string source = SenderAddressText();
  std::string body;
  WriteReplaceSmBody(body, message_id, Source(source), RegisteredDelivery(), text);
  return SendRequest(kReplaceSm, body, true);
}

int SmppEngine::SendRawCommand(int command_id, std::string_view payload, std::string* response) {
  ActionScope action(*this);
  response->clear();
  const std::string body = decode_hex_strings_ ? HexDecoded(payload) : std::string(payload);
  const auto command = static_cast<std::uint32_t>(command_id);
  if (!synchronous_send_command_) return SendRequest(command, body, false);
  Response answer;
  const int code = SendRequest(command, body, true, &answer);
  *response = std::move(answer.body);
  return code;
}

int SmppEngine::ConnectAs(std::string_view user, std::string_view password) {
  if (const int code = SetUserId(user); code != 0) return code;
  if (const int code = SetPassword(password); code != 0) return code;
  return Bind();
}

}  // namespace zentrik::smpp
