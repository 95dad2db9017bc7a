/*
 * Classifies control-connection reply lines and extracts data-connection endpoints from
 * passive-mode replies. The functions keep no state: the caller carries the open code of a
 * multi-line reply from one line to the next.
 */
#include "transfer/ftp/ftp_reply_parser.h"

namespace zentrik::ftp {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Start `text` after the reply code, or its digits become the first number. On false, `numbers`
// may be partly overwritten.
bool ParsePasvReply(std::string_view text, std::array<uint16_t, 6>* numbers) {
  size_t at = 0;
  while (at < text.size() && !IsDigit(text[at])) ++at;
  for (uint16_t& n : *numbers) {
    if (at >= text.size()) return false;
    n = 0;
    while (at < text.size() && IsDigit(text[at])) {
      n = static_cast<uint16_t>(n * 10 + (text[at++] - '0'));
      // Each number is one byte of the address or the port: a larger one would wrap to
      // some other port of the server.
      if (n > 255) return false;
    }
    // May step one past the end, which the `>=` test above catches.
    ++at;  // the character that ended the number
  }
  return true;
}

bool ParseEpsvReply(std::string_view text, std::string* address, int* port) {
  const size_t open = text.find('(');
  if (open == std::string_view::npos) return false;
  const size_t close = text.find(')', open + 1);
  if (close == std::string_view::npos) return false;
  // Without the closing delimiter.
  std::string_view inner = text.substr(open + 1, close - open - 1);
  if (inner.empty()) return false;
  inner.remove_suffix(1);
  if (inner.empty() || inner.front() != '|') return false;
  inner.remove_prefix(1);
  const size_t end_protocol = inner.find('|');
  if (end_protocol == std::string_view::npos) return false;
  const std::string_view protocol = inner.substr(0, end_protocol);
  inner.remove_prefix(end_protocol + 1);
  const size_t end_address = inner.find('|');
  if (end_address == std::string_view::npos) return false;
  // The address counts only when a protocol is named: "(|||6446|)" leaves it empty and gives port
  // 6446.
  address->assign(protocol.empty() ? std::string_view() : inner.substr(0, end_address));
  inner.remove_prefix(end_address + 1);
  int value = 0;
  // Stopping once past 65535 keeps a long digit run from overflowing `value`.
  for (size_t i = 0; i < inner.size() && IsDigit(inner[i]) && value <= 65535; ++i)
    value = value * 10 + (inner[i] - '0');
  *port = value;
  return value > 0 && value <= 65535;
}

ReplyLine ClassifyReplyLine(std::string_view line, std::string_view open_code) {
  if (line.empty()) return ReplyLine::kEmpty;
  if (open_code.empty()) {
    return line.size() > 3 && line[3] == '-' ? ReplyLine::kOpensMultiLine : ReplyLine::kFinal;
  }
  // With "220" open, "220-more" and "230 x" are middle lines; "220 done" or a bare "220" ends the
  // reply.
  if (line.size() < 3 || line.substr(0, 3) != open_code) return ReplyLine::kMiddle;
  return line.size() == 3 || line[3] == ' ' ? ReplyLine::kFinal : ReplyLine::kMiddle;
}

}  // namespace zentrik::ftp
