#include "messaging/smpp/smpp_tables.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "messaging/smpp/smpp_pdu.h"

namespace zentrik::smpp {
namespace {

struct CodeText {
  std::uint32_t code;
  std::string_view text;
};

constexpr CodeText kCommandNames[] = {
    {0x00, "No Operation"},
    {0x01, "Bind As Receiver"},
    {0x02, "Bind As Transmitter"},
    {0x03, "Query SM"},
    {0x04, "Submit SM"},
    {0x05, "Deliver SM"},
    {0x06, "Unbind"},
    {0x07, "Replace SM"},
    {0x08, "Cancel SM"},
    {0x09, "Bind As Transceiver"},
    {0x15, "Enquire Link"},
    {0x21, "Submit Multi"},
    {0x103, "Data SM"},
};

// The texts are those peers and applications have always been shown, spelling included.
constexpr CodeText kStatusTexts[] = {
    {0x00, "no error"},
    {0x01, "message length is invalid"},
    {0x02, "command length is invalid"},
    {0x03, "command id is invalid"},
    {0x04, "invalid bind status"},
    {0x05, "already bound"},
    {0x06, "invalid priority value"},
    {0x07, "invalid registered delivery value"},
    {0x08, "MC error (system unavailable)"},
    {0x0A, "invalid source address"},
    {0x0B, "invalid desination address"},
    {0x0C, "invalid message id"},
    {0x0D, "bind operation failed"},
    {0x0E, "invalid password"},
    {0x0F, "invalid user id"},
    {0x11, "cancel operation failed"},
    {0x13, "replace operation failed"},
    {0x14, "message queue full"},
    {0x15, "invalid service type"},
    {0x33, "invalid number of recipients"},
    {0x34, "invalid distribution list name"},
    {0x40, "invalid recipient type"},
    {0x42, "submit with replace option invalid"},
    {0x43, "invalid esm class"},
    {0x44, "cannot submit to distribution list"},
    {0x45, "submit operation failed"},
    {0x48, "invalid source TON (Type Of Number)"},
    {0x49, "invalid source NPI (Numbering Plan Indicator)"},
    {0x50, "invalid destination TON (Type Of Number)"},
    {0x51, "invalid destination NPI (Numbering Plan Indicator)"},
    {0x53, "invalid system type"},
    {0x54, "invalid replace if present value"},
    {0x55, "invalid number of messages"},
    {0x58, "message throttled (exceeded message limit)"},
    {0x61, "invalid scheduled delivery value"},
    {0x62, "invalid expiration date"},
    {0x63, "invalid message id"},
    {0x64, "receiver temporary application error (retry message)"},
    {0x65, "receiver permanent application error (do not retry message)"},
    {0x66, "receiver reject errpr (message rejected)"},
    {0x67, "query operation failed"},
    {0xC0, "error in TLV options"},
    {0xC1, "TLV not allowed for this PDU"},
    {0xC2, "invalid TLV length"},
    {0xC3, "missing an expected TLV"},
    {0xC4, "invalid TLV value"},
    {0xFE, "delivery failure"},
    {0xFF, "unknown error"},
    {0x100, "unauthorized use of service type"},
    {0x101, "operation prohibited due to use"},
    {0x102, "service type unavailable"},
    {0x103, "service type denied due to use"},
    {0x104, "invalid data coding scheme"},
    {0x105, "invalid source address sub unit"},
    {0x106, "invalid desination address sub unit"},
    {0x107, "invalid broadcast frequency interval"},
    {0x108, "invalid broadcast alias name"},
    {0x109, "invalid broadcast area format"},
    {0x10A, "invalid number of broadcast areas"},
    {0x10B, "invalid broadcast content type"},
    {0x10C, "invalid broadcast message class"},
    {0x10D, "broadcast operation failed"},
    {0x10E, "query broadcast operation failed"},
    {0x10F, "cancel broadcast operation failed"},
};

constexpr std::string_view kServiceTypes[] = {"", "CMT", "CPT", "VMN", "VMA", "WAP", "USSD", "CBS"};

template <std::size_t N>
const CodeText* Find(const CodeText (&table)[N], std::uint32_t code) {
  auto it = std::find_if(std::begin(table), std::end(table),
                         [code](const CodeText& row) { return row.code == code; });
  return it == std::end(table) ? nullptr : it;
}

}  // namespace

std::string SmppCommandName(std::uint32_t command_id) {
  const CodeText* row = Find(kCommandNames, command_id & ~kResponseBit);
  std::string name(row != nullptr ? row->text : "Unrecognized command");
  if ((command_id & kResponseBit) != 0) name += " Response";
  return name;
}

std::string_view SmppStatusText(std::uint32_t command_status) {
  const CodeText* row = Find(kStatusTexts, command_status);
  return row != nullptr ? row->text : "no error description available";
}

std::string_view SmppServiceType(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kServiceTypes))) return {};
  return kServiceTypes[index];
}

std::uint8_t SmppInterfaceVersion(int smpp_version) {
  switch (smpp_version) {
    case 1:
      return 0x34;
    case 2:
      return 0x33;
    default:
      return 0x50;
  }
}

std::uint8_t ComposeRegisteredDelivery(int mc_receipt, int sme_acknowledgement,
                                       bool intermediate_notification) {
  return static_cast<std::uint8_t>((mc_receipt & 0x03) | ((sme_acknowledgement & 0x03) << 2) |
                                   (intermediate_notification ? 0x10 : 0));
}

SmppEsmClass DecodeEsmClass(std::uint8_t esm_class) {
  SmppEsmClass decoded;
  decoded.gsm_specific_features = (esm_class >> 6) & 0x03;
  decoded.ansi_specific_features = (esm_class >> 3) & 0x03;
  decoded.message_mode = esm_class & 0x03;
  decoded.message_type = (esm_class & 0x04) != 0 && (esm_class & 0x20) == 0 ? 1 : 0;
  return decoded;
}

}  // namespace zentrik::smpp
