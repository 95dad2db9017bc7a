// Plays a hostile message centre: the PDU is read as every body the engine decodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "messaging/smpp/smpp_body_reader.h"
#include "messaging/smpp/smpp_pdu.h"
#include "messaging/smpp/smpp_tables.h"

// Parses the header, extracts the body and hands that one body to each reader in turn, whatever
// command the header names, so a reader also meets bodies of other kinds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view pdu(reinterpret_cast<const char*>(data), size);
  zentrik::smpp::SmppHeader header;
  std::string_view body;
  std::string error;
  // The order matters: the body is loaded only once the header has been read, and a failure of
  // either ends the run.
  if (!zentrik::smpp::ReadSmppHeader(pdu, header) ||
      zentrik::smpp::LoadPduBody(pdu, body, error) != 0) {
    return 0;
  }
  zentrik::smpp::SmppCommandName(header.command_id);
  zentrik::smpp::SmppStatusText(header.command_status);
  zentrik::smpp::ReadSubmitResponse(body, true);
  zentrik::smpp::ReadQueryResponse(body);
  zentrik::smpp::SmppDeliverSm deliver = zentrik::smpp::ReadDeliverSm(body);
  zentrik::smpp::DecodeEsmClass(deliver.esm_class);
  return 0;
}
