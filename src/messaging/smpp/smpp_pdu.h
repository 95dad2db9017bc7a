// The SMPP PDU header, command ids and result codes shared by the codec's writers and readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::smpp {

enum SmppCommand : std::uint32_t {
  kGenericNack = 0x80000000u,
  kBindReceiver = 0x00000001u,
  kBindTransmitter = 0x00000002u,
  kQuerySm = 0x00000003u,
  kSubmitSm = 0x00000004u,
  kDeliverSm = 0x00000005u,
  kUnbind = 0x00000006u,
  kReplaceSm = 0x00000007u,
  kCancelSm = 0x00000008u,
  kBindTransceiver = 0x00000009u,
  kEnquireLink = 0x00000015u,
  kSubmitMulti = 0x00000021u,
  kDataSm = 0x00000103u,
};

/// Bit 31 of a command id marks a response.
inline constexpr std::uint32_t kResponseBit = 0x80000000u;
inline constexpr std::size_t kSmppHeaderSize = 16;

enum SmppCode : int {
  kSmppOk = 0,
  kSmppPduError = 508,  // a PDU too short for its header, or longer than any PDU
  kSmppTooManyRecipients = 664,
  kSmppBodyTooLong = 667,  // a message longer than its length field can say
};

inline constexpr std::string_view kTextHeaderMissing = "pdu is of invalid length. Header missing.";

/// The four header fields, all unsigned big-endian.
struct SmppHeader {
  std::uint32_t command_length = 0;
  std::uint32_t command_id = 0;
  std::uint32_t command_status = 0;
  std::uint32_t sequence_number = 0;
};

/// Reads the header at the start of `bytes`; false when fewer than 16 bytes are at hand.
bool ReadSmppHeader(std::string_view bytes, SmppHeader& header);

/// Appends a whole PDU: the header (command_length from the body) and the body.
void AppendSmppPdu(std::string& out, std::uint32_t command_id, std::uint32_t sequence_number,
                   std::string_view body, std::uint32_t command_status = 0);

/// The body of a whole PDU; kSmppPduError with `error` set when no header is there.
int LoadPduBody(std::string_view pdu, std::string_view& body, std::string& error);

}  // namespace zentrik::smpp
