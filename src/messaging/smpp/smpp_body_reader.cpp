#include "messaging/smpp/smpp_body_reader.h"

#include "framework/codec/byte_cursor.h"

namespace zentrik::smpp {
namespace {

constexpr std::uint16_t kMessagePayloadTag = 0x0424;

// Field reads that stop at the end of the body: a missing integer is 0, a C-octet string
// without its NUL runs to the end.
class BodyReader {
 public:
  explicit BodyReader(std::string_view body) : cursor_(body) {}

  bool at_end() const { return cursor_.at_end(); }
  std::size_t remaining() const { return cursor_.remaining(); }

  std::uint32_t Int(std::size_t width) {
    std::uint64_t value = 0;
    if (!cursor_.ReadBigEndian(width, value)) {
      cursor_.Seek(cursor_.data().size());
      return 0;
    }
    return static_cast<std::uint32_t>(value);
  }

  std::string CString() {
    std::string_view text;
    cursor_.ReadUntil('\0', text);
    return std::string(text);
  }

  void Skip(std::size_t count) {
    if (!cursor_.Skip(count)) cursor_.Seek(cursor_.data().size());
  }

  /// Up to `count` bytes, cut at the end of the body.
  std::string Bytes(std::size_t count) {
    std::string_view bytes = cursor_.rest().substr(0, count);
    cursor_.Skip(bytes.size());
    return std::string(bytes);
  }

 private:
  codec::ByteCursor cursor_;
};

std::string FindMessagePayload(BodyReader& reader) {
  std::string payload;
  while (reader.remaining() >= 4) {
    std::uint32_t tag = reader.Int(2);
    std::uint32_t length = reader.Int(2);
    if (tag == kMessagePayloadTag) {
      payload = reader.Bytes(length);
    } else {
      reader.Skip(length);
    }
  }
  return payload;
}

}  // namespace

SmppSubmitResponse ReadSubmitResponse(std::string_view body, bool multi) {
  BodyReader reader(body);
  SmppSubmitResponse response;
  response.message_id = reader.CString();
  if (!multi) return response;
  response.no_unsuccess = static_cast<int>(reader.Int(1));
  for (int i = 0; i < response.no_unsuccess && !reader.at_end(); ++i) {
    reader.Skip(2);  // dest_addr_ton, dest_addr_npi
    SmppUnsuccessfulDestination entry;
    entry.address = reader.CString();
    entry.error_status = reader.Int(4);
    response.unsuccessful.push_back(std::move(entry));
  }
  return response;
}

SmppQueryResponse ReadQueryResponse(std::string_view body) {
  BodyReader reader(body);
  SmppQueryResponse response;
  response.message_id = reader.CString();
  response.final_date = reader.CString();
  response.message_state = static_cast<int>(reader.Int(1));
  response.error_code = static_cast<int>(reader.Int(1));
  return response;
}

SmppDeliverSm ReadDeliverSm(std::string_view body) {
  BodyReader reader(body);
  SmppDeliverSm deliver;
  deliver.service_type = reader.CString();
  reader.Skip(2);  // source_addr_ton, source_addr_npi
  deliver.source_addr = reader.CString();
  reader.Skip(2);  // dest_addr_ton, dest_addr_npi
  deliver.destination_addr = reader.CString();
  deliver.esm_class = static_cast<std::uint8_t>(reader.Int(1));
  reader.Skip(2);  // protocol_id, priority_flag
  deliver.schedule_delivery_time = reader.CString();
  deliver.validity_period = reader.CString();
  reader.Skip(2);  // registered_delivery, replace_if_present_flag
  deliver.data_coding = static_cast<int>(reader.Int(1));
  reader.Skip(1);  // sm_default_msg_id
  std::uint32_t sm_length = reader.Int(1);
  deliver.message = reader.Bytes(sm_length);
  if (deliver.message.empty()) deliver.message = FindMessagePayload(reader);
  return deliver;
}

}  // namespace zentrik::smpp
