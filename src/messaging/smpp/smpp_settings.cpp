// The SMPP engine's settings: range-checked setters, the recipient list and Config.
#include <string>

#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "messaging/smpp/smpp_engine.h"
#include "mime/codec_formats.h"

namespace zentrik::smpp {
namespace {

constexpr unsigned kMaxTwoBitValue = 3;
constexpr unsigned kMaxServiceType = 7;
constexpr std::size_t kMaxSystemType = 12;

std::string_view SmppErrorMessage(int code) {
  switch (code) {
    case kSmppProtocolError:
      return "SMPP protocol error";
    case kSmppUserIdBusy:
      return "You cannot change UserId while connected";
    case kSmppPasswordBusy:
      return "You cannot change Password while connected";
    case kSmppVersionBusy:
      return "You cannot change SMPPVersion while connected";
    case kSmppOutOfRange:
      return "Field value out of range";
    case kSmppUnsupportedVersion:
      return "Unsupported SMPP Version";
    case kSmppBadRecipientIndex:
      return "Recipient index out of bounds";
    default:
      return "Message parameter too long";
  }
}

std::string Between(std::string_view what, unsigned high) {
  return std::string(what) + " must be between 0 and " + std::to_string(high);
}

}  // namespace

int SmppEngine::SetSmppError(int code, std::string_view detail) {
  std::string text(SmppErrorMessage(code));
  if (!detail.empty()) text.append(" (").append(detail).append(")");
  text.append(".");
  return Fail(code, text);
}

int SmppEngine::SetUserId(std::string_view text) {
  if (IsBound()) return SetSmppError(kSmppUserIdBusy, {});
  user_id_.assign(text);
  return 0;
}

int SmppEngine::SetPassword(std::string_view text) {
  if (IsBound()) return SetSmppError(kSmppPasswordBusy, {});
  password_.assign(text);
  return 0;
}

int SmppEngine::SetSmppVersion(int value) {
  if (IsBound()) return SetSmppError(kSmppVersionBusy, {});
  if (static_cast<unsigned>(value) > 2) return SetSmppError(kSmppUnsupportedVersion, {});
  smpp_version_ = value;
  return 0;
}

int SmppEngine::SetMcReceipt(int value) {
  if (static_cast<unsigned>(value) > kMaxTwoBitValue)
    return SetSmppError(kSmppOutOfRange, Between("MC receipt", kMaxTwoBitValue));
  mc_receipt_ = value;
  return 0;
}

int SmppEngine::SetSmeAcknowledgement(int value) {
  if (static_cast<unsigned>(value) > kMaxTwoBitValue) {
    return SetSmppError(kSmppOutOfRange, Between("SME acknowledgement receipt", kMaxTwoBitValue));
  }
  sme_acknowledgement_ = value;
  return 0;
}

int SmppEngine::SetPriority(int value) {
  if (static_cast<unsigned>(value) > kMaxTwoBitValue)
    return SetSmppError(kSmppOutOfRange, Between("Message Priority", kMaxTwoBitValue));
  priority_ = value;
  return 0;
}

int SmppEngine::SetServiceType(int value) {
  if (static_cast<unsigned>(value) > kMaxServiceType)
    return SetSmppError(kSmppOutOfRange, Between("service type", kMaxServiceType));
  service_type_ = value;
  return 0;
}

int SmppEngine::SetSystemType(std::string_view text) {
  if (text.size() > kMaxSystemType)
    return SetSmppError(kSmppOutOfRange, "system type cannot be longer than 12 bytes");
  system_type_.assign(text);
  return 0;
}

// --- Recipients ---------------------------------------------------------------------------

int SmppEngine::SetRecipientCount(int n) {
  if (static_cast<unsigned>(n) > kMaxRecipients)
    return SetSmppError(kSmppOutOfRange, Between("recipient count", kMaxRecipients));
  recipients_.resize(static_cast<std::size_t>(n));
  return 0;
}

int SmppEngine::AddRecipient(int type, std::string_view address) {
  if (SetRecipientCount(recipient_count() + 1) != 0)
    return SetSmppError(kSmppOutOfRange, "already at max recipient count");
  const int last = recipient_count() - 1;
  SetRecipientAddress(last, address);
  return SetRecipientType(last, type);
}

int SmppEngine::CheckRecipientIndex(int index) {
  if (index >= 0 && index < recipient_count()) return 0;
  return SetSmppError(kSmppBadRecipientIndex, {});
}

int SmppEngine::SetRecipientAddress(int index, std::string_view text) {
  if (const int code = CheckRecipientIndex(index); code != 0) return code;
  recipients_[static_cast<std::size_t>(index)].address.assign(text);
  return 0;
}

int SmppEngine::SetRecipientType(int index, int type) {
  if (const int code = CheckRecipientIndex(index); code != 0) return code;
  if (type != 0 && type != 1)
    return SetSmppError(kSmppOutOfRange, "recipient type can only be 0 or 1");
  recipients_[static_cast<std::size_t>(index)].type = type;
  return 0;
}

std::string SmppEngine::GetRecipientAddress(int index) {
  if (CheckRecipientIndex(index) != 0) return {};
  return recipients_[static_cast<std::size_t>(index)].address;
}

int SmppEngine::GetRecipientType(int index) {
  if (CheckRecipientIndex(index) != 0) return 0;
  return recipients_[static_cast<std::size_t>(index)].type;
}

// --- Config -------------------------------------------------------------------------------

namespace {

using E = SmppEngine;

// A state setting: its value is reported, and a set goes on down the chain as an unknown name.
template <auto Member>
Setting<E> StateSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (!r.is_query) return e.TcpClient::Config(r, a);
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(e.*Member)>, std::string>)
              return e.AnswerText(a, e.*Member);
            else
              return e.AnswerInt(a, e.*Member);
          }};
}

template <auto Setter, auto Member>
Setting<E> CheckedIntSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return e.AnswerInt(a, e.*Member);
            return (e.*Setter)(ParseInt(r.value));
          }};
}

template <SmppBindType Type>
Setting<E> BindTypeSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return e.AnswerInt(a, e.bind_type_ == Type ? 1 : 0);
            e.SetBindType(r.ValueIsTrue() ? Type : SmppBindType::kTransceiver);
            return 0;
          }};
}

int SenderAddress(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, e.SenderAddressText());
  e.sender_address_ = r.value;
  return 0;
}

int HexString(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, {});
  std::string bytes;
  mime::HexDecodeAppend(bytes, r.value);
  // The value is decoded here, so the submission must not decode it again.
  std::string id;
  const int code = e.SubmitMessage(bytes, &id, false);
  if (code == 0) e.AnswerText(a, id);
  return code;
}

int IntermediateNotification(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerInt(a, e.intermediate_notification_ ? 1 : 0);
  e.intermediate_notification_ = r.ValueIsTrue();
  return 0;
}

const Setting<E> kSettings[] = {
    StateSetting<&E::gsm_specific_features_>("GSMSpecificFeatures"),
    StateSetting<&E::ansi_specific_features_>("ANSISpecificFeatures"),
    StateSetting<&E::message_mode_>("MessageMode"),
    StateSetting<&E::message_type_>("MessageType"),
    StateSetting<&E::message_in_data_coding_>("MessageInDataCoding"),
    StateSetting<&E::incoming_destination_address_>("IncomingDestinationAddress"),
    TextSetting<E, &E::address_range_>("AddressRange"),
    IntSetting<E, &E::source_ton_>("SourceTON"),
    IntSetting<E, &E::source_npi_>("SourceNPI"),
    IntSetting<E, &E::destination_ton_>("DestinationTON"),
    IntSetting<E, &E::destination_npi_>("DestinationNPI"),
    {"SenderAddress", &SenderAddress},
    IntSetting<E, &E::data_coding_>("DataCoding"),
    IntSetting<E, &E::protocol_id_>("ProtocolId"),
    {"HexString", &HexString},
    CheckedIntSetting<&E::SetMcReceipt, &E::mc_receipt_>("MCReceipt"),
    CheckedIntSetting<&E::SetSmeAcknowledgement, &E::sme_acknowledgement_>("SMEAcknowledgement"),
    {"IntermediateNotification", &IntermediateNotification},
    BindTypeSetting<SmppBindType::kTransmitter>("BindAsTransmitter"),
    BindTypeSetting<SmppBindType::kReceiver>("BindAsReceiver"),
    BoolSetting<E, &E::synchronous_send_message_>("SynchronousSendMessage"),
    BoolSetting<E, &E::synchronous_send_command_>("SynchronousSendCommand"),
    BoolSetting<E, &E::decode_hex_strings_>("DecodeHexStrings"),
    TextSetting<E, &E::custom_tlv_>("CustomTLV"),
};

}  // namespace

int SmppEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik::smpp
