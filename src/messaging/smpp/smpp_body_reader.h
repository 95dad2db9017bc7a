// Reads the bodies of the PDUs the SMPP engine receives. A field cut off by the end of the body
// reads as 0 or as the bytes present, so no read leaves the body.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::smpp {

/// One destination that submit_multi could not reach.
struct SmppUnsuccessfulDestination {
  std::string address;
  std::uint32_t error_status = 0;
};

struct SmppSubmitResponse {
  std::string message_id;
  int no_unsuccess = 0;  // submit_multi_resp only
  std::vector<SmppUnsuccessfulDestination> unsuccessful;
};

struct SmppQueryResponse {
  std::string message_id;
  std::string final_date;
  int message_state = 0;
  int error_code = 0;
};

struct SmppDeliverSm {
  std::string service_type;
  std::string source_addr;
  std::string destination_addr;
  std::uint8_t esm_class = 0;
  std::string schedule_delivery_time;
  std::string validity_period;
  int data_coding = 0;
  std::string message;  // short_message, or the message_payload TLV when that is empty
};

/// submit_sm_resp and data_sm_resp; with `multi`, submit_multi_resp and its failure list.
SmppSubmitResponse ReadSubmitResponse(std::string_view body, bool multi);

SmppQueryResponse ReadQueryResponse(std::string_view body);

SmppDeliverSm ReadDeliverSm(std::string_view body);

}  // namespace zentrik::smpp
