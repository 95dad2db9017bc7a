/*
 * Appends each block of connection data to an open file as one Expect command, with the bytes
 * escaped for a double-quoted Tcl string.
 */
#include "transport/transcript.h"

namespace zentrik {

int Transcript::Open() {
  // Closed even when no name is set, so an emptied name ends a running recording at the next Open.
  file_.Close();
  if (name_.empty()) return -1;
  return file_.OpenForWriteA(name_, 0) == kFileOk ? 0 : kFileCannotWrite;
}

void Transcript::AppendEscaped(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    switch (b) {
      case '\\':
      case '$':
      case '"':
      case '{':
      case '}':
      case '[':
      case ']':
        out += '\\';
        out += c;
        continue;
      default:
        break;
    }
    if (b == '\r' || b == '\n' || (b >= 32 && b <= 126)) {
      out += c;
    } else {
      // Always three digits, so a digit that follows is not read as part of the code: a tab
      // becomes \011 and 0xFF becomes \377.
      out += '\\';
      out += static_cast<char>('0' + (b >> 6));
      out += static_cast<char>('0' + ((b >> 3) & 7));
      out += static_cast<char>('0' + (b & 7));
    }
  }
}

int Transcript::Record(TranscriptDirection direction, std::string_view bytes) {
  if (!file_.IsOpen()) return 0;
  // One buffer and one write an entry, so an entry is never left half written.
  std::string entry =
      direction == TranscriptDirection::kSent ? "\r\nexpect -exact \"" : "\r\nsend -nonewline \"";
  entry.reserve(entry.size() + bytes.size() + 4);
  AppendEscaped(entry, bytes);
  entry += "\"\r\n";
  const int code = file_.WriteText(entry);
  if (code != kFileOk) {
    // After one failed write, Record returns 0 for later entries until Open succeeds again.
    file_.Close();
    return kFileWriteFailed;
  }
  return 0;
}

}  // namespace zentrik
