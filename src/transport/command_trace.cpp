#include "transport/command_trace.h"

#include <vector>

#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Where each word of the line starts; words are separated by blanks or TABs.
std::vector<size_t> WordStarts(std::string_view line) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < line.size(); ++i)
    if (!IsSeparator(line[i]) && (i == 0 || IsSeparator(line[i - 1]))) starts.push_back(i);
  return starts;
}

std::string_view WordAt(std::string_view line, size_t start) {
  size_t end = start;
  while (end < line.size() && !IsSeparator(line[end])) ++end;
  return line.substr(start, end - start);
}

// The number of the first word that is secret, or 0 when the line holds none: PASS (POP,
// FTP), APOP's digest, AUTHINFO PASS and AUTHINFO SASL's initial response (NNTP), LOGIN
// (IMAP), LOGI (SNPP), and the initial response of AUTH (SMTP, POP) and AUTHENTICATE (IMAP).
size_t FirstSecretWord(std::string_view line, const std::vector<size_t>& starts) {
  if (starts.empty()) return 0;
  const std::string_view verb = WordAt(line, starts[0]);
  const std::string_view second = starts.size() > 1 ? WordAt(line, starts[1]) : "";
  if (EqualsNoCase(verb, "PASS")) return 1;
  if (EqualsNoCase(verb, "AUTHINFO")) {
    if (EqualsNoCase(second, "PASS")) return 2;
    if (EqualsNoCase(second, "SASL")) return 3;
    return 0;
  }
  if (EqualsNoCase(verb, "APOP") || EqualsNoCase(verb, "LOGIN") || EqualsNoCase(verb, "LOGI") ||
      EqualsNoCase(verb, "AUTH") || EqualsNoCase(verb, "AUTHENTICATE"))
    return 2;
  return 0;
}

}  // namespace

std::string TracedCommand(std::string_view line) {
  const std::vector<size_t> starts = WordStarts(line);
  const size_t secret = FirstSecretWord(line, starts);
  if (secret == 0 || secret >= starts.size()) return std::string(line);
  return std::string(line.substr(0, starts[secret])).append(kTraceSecretMask);
}

bool IsLoginChallenge(std::string_view reply) {
  if (reply == "+" || reply.starts_with("+ ")) return true;
  if (!reply.starts_with("334") && !reply.starts_with("383")) return false;
  return reply.size() == 3 || IsSeparator(reply[3]) || reply[3] == '-';
}

}  // namespace zentrik
