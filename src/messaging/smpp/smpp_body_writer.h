// Writes the bodies of the PDUs the SMPP engine sends, field by field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentrik::smpp {

/// An address with its type of number and numbering plan.
struct SmppAddress {
  std::uint8_t ton = 0;
  std::uint8_t npi = 0;
  std::string_view address;
};

struct SmppBindBody {
  std::string_view system_id;
  std::string_view password;
  std::string_view system_type;
  std::uint8_t interface_version = 0x50;
  std::uint8_t addr_ton = 0;
  std::uint8_t addr_npi = 0;
  std::string_view address_range;
};

/// The fields shared by submit_sm, submit_multi and data_sm.
struct SmppSubmitBody {
  std::string_view service_type;
  SmppAddress source;
  SmppAddress destination;  // the first recipient; submit_multi takes only its ton and npi
  std::uint8_t protocol_id = 0;
  std::uint8_t priority = 0;
  std::string_view schedule_delivery_time;
  std::string_view validity_period;
  std::uint8_t registered_delivery = 0;
  std::uint8_t data_coding = 0;
  std::string_view message;     // short_message, or data_sm's message_payload
  std::string_view custom_tlv;  // bytes already decoded from hexadecimal
};

enum class SmppRecipientType { kSmeAddress = 0, kDistributionList = 1 };

struct SmppRecipient {
  SmppRecipientType type = SmppRecipientType::kSmeAddress;
  std::string_view address;
};

/// The source address sent: `local_host` when SenderAddress is exactly "localhost".
std::string_view SmppSourceAddress(std::string_view sender_address, std::string_view local_host);

/// Body of bind_transceiver, bind_transmitter and bind_receiver.
void WriteBindBody(std::string& body, const SmppBindBody& bind);

/// kSmppBodyTooLong for a message of 256 bytes or more.
int WriteSubmitSmBody(std::string& body, const SmppSubmitBody& submit);

/// kSmppTooManyRecipients beyond 255 recipients, kSmppBodyTooLong as for submit_sm.
int WriteSubmitMultiBody(std::string& body, const SmppSubmitBody& submit,
                         std::span<const SmppRecipient> recipients);

/// kSmppBodyTooLong for a payload of 65536 bytes or more.
int WriteDataSmBody(std::string& body, const SmppSubmitBody& submit);

void WriteQuerySmBody(std::string& body, std::string_view message_id, const SmppAddress& source);

void WriteCancelSmBody(std::string& body, std::string_view service_type,
                       std::string_view message_id, const SmppAddress& source,
                       const SmppAddress& destination);

/// kSmppBodyTooLong for a message of 256 bytes or more.
int WriteReplaceSmBody(std::string& body, std::string_view message_id, const SmppAddress& source,
                       std::uint8_t registered_delivery, std::string_view message);

/// deliver_sm_resp carries an empty message_id.
void WriteDeliverSmRespBody(std::string& body);

}  // namespace zentrik::smpp
