#pragma once
// A transcript of one TCP connection, written as a script that plays the server's part:
// what we sent is what the script expects, what we received is what it sends.

#include <string>
#include <string_view>

#include "framework/file_handle.h"

namespace zentrik {

enum class TranscriptDirection { kSent = 0, kReceived = 1 };

class Transcript {
 public:
  // The RecordToFile name; empty means no recording.
  const std::string& name() const { return name_; }
  void set_name(std::string_view name) { name_.assign(name); }

  // Creates the file anew: 0, -1 when no name is set, 4 when it cannot be created.
  int Open();
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  // One entry; 0 without an open file.
  int Record(TranscriptDirection direction, std::string_view bytes);

  // The escaped form of the bytes (exposed for the tests of the format).
  static void AppendEscaped(std::string& out, std::string_view bytes);

 private:
  std::string name_;
  FileHandle file_;
};

}  // namespace zentrik
