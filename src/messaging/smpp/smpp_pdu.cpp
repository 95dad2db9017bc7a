#include "messaging/smpp/smpp_pdu.h"

#include "framework/codec/byte_cursor.h"

namespace zentrik::smpp {

bool ReadSmppHeader(std::string_view bytes, SmppHeader& header) {
  codec::ByteCursor cursor(bytes);
  SmppHeader read;
  if (!cursor.ReadU32(read.command_length) || !cursor.ReadU32(read.command_id) ||
      !cursor.ReadU32(read.command_status) || !cursor.ReadU32(read.sequence_number)) {
    return false;
  }
  header = read;
  return true;
}

void AppendSmppPdu(std::string& out, std::uint32_t command_id, std::uint32_t sequence_number,
                   std::string_view body, std::uint32_t command_status) {
  codec::ByteWriter writer(out);
  writer.PutU32(static_cast<std::uint32_t>(kSmppHeaderSize + body.size()));
  writer.PutU32(command_id);
  writer.PutU32(command_status);
  writer.PutU32(sequence_number);
  writer.PutBytes(body);
}

int LoadPduBody(std::string_view pdu, std::string_view& body, std::string& error) {
  body = {};
  if (pdu.size() < kSmppHeaderSize) {
    error.assign(kTextHeaderMissing);
    return kSmppPduError;
  }
  body = pdu.substr(kSmppHeaderSize);
  return kSmppOk;
}

}  // namespace zentrik::smpp
