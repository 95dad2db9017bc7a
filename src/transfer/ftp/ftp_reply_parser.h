#pragma once
// The parts of FTP replies that carry data: the address and port of a 227 reply to PASV and
// of a 229 reply to EPSV, and the classification of one reply line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::ftp {

// Six numbers after the first digit of the text, each ended by one non-digit. False when the
// text ends before the sixth, or when a number is above 255.
bool ParsePasvReply(std::string_view text, std::array<uint16_t, 6>* numbers);

// "(|protocol|address|port|)": the address is empty when the protocol field is; the port
// must be above 0.
bool ParseEpsvReply(std::string_view text, std::string* address, int* port);

// How one line of a reply reads, given the code of an open multi-line reply (empty when none).
enum class ReplyLine { kEmpty, kOpensMultiLine, kMiddle, kFinal };
ReplyLine ClassifyReplyLine(std::string_view line, std::string_view open_code);

}  // namespace zentrik::ftp
