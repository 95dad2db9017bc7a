#include "messaging/smpp/smpp_body_writer.h"

#include "framework/codec/byte_cursor.h"
#include "messaging/smpp/smpp_pdu.h"

namespace zentrik::smpp {
namespace {

constexpr std::size_t kMaxShortMessage = 255;
constexpr std::size_t kMaxPayload = 65535;
constexpr std::size_t kMaxRecipients = 255;
constexpr std::uint16_t kMessagePayloadTag = 0x0424;
constexpr std::uint8_t kDataSmCoding = 0x10;
constexpr std::uint8_t kDestSmeAddress = 1;
constexpr std::uint8_t kDestDistributionList = 2;

void PutAddress(codec::ByteWriter& w, const SmppAddress& address) {
  w.PutU8(address.ton);
  w.PutU8(address.npi);
  w.PutCString(address.address);
}

void PutSubmitHead(codec::ByteWriter& w, const SmppSubmitBody& s) {
  w.PutCString(s.service_type);
  PutAddress(w, s.source);
}

// esm_class to the end, as submit_sm and submit_multi share it.
void PutSubmitTail(codec::ByteWriter& w, const SmppSubmitBody& s) {
  w.PutU8(0);  // esm_class
  w.PutU8(s.protocol_id);
  w.PutU8(s.priority);
  w.PutCString(s.schedule_delivery_time);
  w.PutCString(s.validity_period);
  w.PutU8(s.registered_delivery);
  w.PutU8(0);  // replace_if_present_flag
  w.PutU8(s.data_coding);
  w.PutU8(0);  // sm_default_msg_id
  w.PutU8(static_cast<std::uint8_t>(s.message.size()));
  w.PutBytes(s.message);
  w.PutBytes(s.custom_tlv);
}

}  // namespace

std::string_view SmppSourceAddress(std::string_view sender_address, std::string_view local_host) {
  return sender_address == "localhost" ? local_host : sender_address;
}

void WriteBindBody(std::string& body, const SmppBindBody& bind) {
  codec::ByteWriter w(body);
  w.PutCString(bind.system_id);
  w.PutCString(bind.password);
  w.PutCString(bind.system_type);
  w.PutU8(bind.interface_version);
  w.PutU8(bind.addr_ton);
  w.PutU8(bind.addr_npi);
  w.PutCString(bind.address_range);
}

int WriteSubmitSmBody(std::string& body, const SmppSubmitBody& submit) {
  if (submit.message.size() > kMaxShortMessage) return kSmppBodyTooLong;
  codec::ByteWriter w(body);
  PutSubmitHead(w, submit);
  PutAddress(w, submit.destination);
  PutSubmitTail(w, submit);
  return kSmppOk;
}

int WriteSubmitMultiBody(std::string& body, const SmppSubmitBody& submit,
                         std::span<const SmppRecipient> recipients) {
  if (recipients.size() > kMaxRecipients) return kSmppTooManyRecipients;
  if (submit.message.size() > kMaxShortMessage) return kSmppBodyTooLong;
  codec::ByteWriter w(body);
  PutSubmitHead(w, submit);
  w.PutU8(static_cast<std::uint8_t>(recipients.size()));
  for (const SmppRecipient& r : recipients) {
    if (r.type == SmppRecipientType::kDistributionList) {
      w.PutU8(kDestDistributionList);
      w.PutCString(r.address);
    } else {
      w.PutU8(kDestSmeAddress);
      PutAddress(w, {submit.destination.ton, submit.destination.npi, r.address});
    }
  }
  PutSubmitTail(w, submit);
  return kSmppOk;
}

int WriteDataSmBody(std::string& body, const SmppSubmitBody& submit) {
  if (submit.message.size() > kMaxPayload) return kSmppBodyTooLong;
  codec::ByteWriter w(body);
  PutSubmitHead(w, submit);
  PutAddress(w, submit.destination);
  w.PutU8(0);  // esm_class
  w.PutU8(submit.registered_delivery);
  w.PutU8(kDataSmCoding);
  w.PutBytes(submit.custom_tlv);
  w.PutU16(kMessagePayloadTag);
  w.PutU16(static_cast<std::uint16_t>(submit.message.size()));
  w.PutBytes(submit.message);
  return kSmppOk;
}

void WriteQuerySmBody(std::string& body, std::string_view message_id, const SmppAddress& source) {
  codec::ByteWriter w(body);
  w.PutCString(message_id);
  PutAddress(w, source);
}

void WriteCancelSmBody(std::string& body, std::string_view service_type,
                       std::string_view message_id, const SmppAddress& source,
                       const SmppAddress& destination) {
  codec::ByteWriter w(body);
  w.PutCString(service_type);
  w.PutCString(message_id);
  PutAddress(w, source);
  PutAddress(w, destination);
}

int WriteReplaceSmBody(std::string& body, std::string_view message_id, const SmppAddress& source,
                       std::uint8_t registered_delivery, std::string_view message) {
  if (message.size() > kMaxShortMessage) return kSmppBodyTooLong;
  codec::ByteWriter w(body);
  w.PutCString(message_id);
  PutAddress(w, source);
  w.PutCString("");  // schedule_delivery_time
  w.PutCString("");  // validity_period
  w.PutU8(registered_delivery);
  w.PutU8(0);  // sm_default_msg_id
  w.PutU8(static_cast<std::uint8_t>(message.size()));
  w.PutBytes(message);
  return kSmppOk;
}

void WriteDeliverSmRespBody(std::string& body) { codec::ByteWriter(body).PutCString(""); }

}  // namespace zentrik::smpp
