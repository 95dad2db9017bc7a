#pragma once
// A line client that receives one mail message as header lines and body lines ending at a
// line holding ".", collects it, writes it to the LocalFile, decodes Japanese headers and
// reports progress. The POP engine builds on it.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/tcp_client.h"

namespace zentrik::mail {

class MessageReaderEngine : public TcpClient {
 public:
  enum class Mode : uint8_t { kReplies = 0, kHeaders = 1, kBody = 2 };

  MessageReaderEngine();

  int OnDataIn(std::string_view bytes, bool line_complete) override;
  void OnConnectedResult(int code) override;

  Mode mode() const { return mode_; }
  const std::string& message_text() const { return message_text_; }
  bool jis_seen() const { return jis_seen_; }

 protected:
  virtual int ExpectedSize() { return 0; }
  virtual void StoreHeader(std::string_view, std::string_view) {}
  virtual int FireHeader(std::string_view name, std::string_view value) = 0;
  virtual int FireStartTransfer(int direction) = 0;
  virtual int FireTransfer(int direction, int64_t bytes, int percent, std::string_view text,
                           bool eol) = 0;
  virtual int FireEndTransfer(int direction) = 0;
  virtual void FireOutOfMemory() = 0;

  void StartMessage();
  // Writes what is held for the LocalFile and closes it.
  void FinishLocalFile();
  void set_mode(Mode m) { mode_ = m; }
  std::string& message_text_buffer() { return message_text_; }
  bool collect_body_ = false;
  // The first failure while storing the message (7 or 200), reported once it is complete.
  int store_failure_ = 0;

 private:
  void OnHeaderLine(std::string_view line);
  void EndHeaders();
  void OnBodyPiece(std::string_view piece, bool complete);
  void Store(std::string_view bytes, bool complete);

  Mode mode_ = Mode::kReplies;
  int64_t bytes_received_ = 0;
  std::string header_line_;  // pieces of an over-long header line, joined
  bool at_line_start_ = true;
  bool jis_seen_ = false;
  bool last_header_decoded_ = false;
  std::string message_text_;
  // LocalFile bytes gathered into larger writes.
  std::string file_buffer_;
};

}  // namespace zentrik::mail
