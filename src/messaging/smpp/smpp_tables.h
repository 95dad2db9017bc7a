// The fixed tables of SMPP: command names, status texts, service types and composed flag bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::smpp {

/// "Submit SM", "Deliver SM Response", "Unrecognized command" and so on.
std::string SmppCommandName(std::uint32_t command_id);

/// The text of a command_status, or "no error description available".
std::string_view SmppStatusText(std::uint32_t command_status);

/// The service_type text of a ServiceType index (0 to 7); empty for any other.
std::string_view SmppServiceType(int index);

/// The interface_version byte of an SMPPVersion setting: 0 for 5.0, 1 for 3.4, 2 for 3.3.
std::uint8_t SmppInterfaceVersion(int smpp_version);

/// registered_delivery from MCReceipt, SMEAcknowledgement and IntermediateNotification.
std::uint8_t ComposeRegisteredDelivery(int mc_receipt, int sme_acknowledgement,
                                       bool intermediate_notification);

/// The four settings read from a received esm_class byte.
struct SmppEsmClass {
  int gsm_specific_features = 0;
  int ansi_specific_features = 0;
  int message_mode = 0;
  int message_type = 0;  // 1 for a delivery receipt
};

SmppEsmClass DecodeEsmClass(std::uint8_t esm_class);

}  // namespace zentrik::smpp
