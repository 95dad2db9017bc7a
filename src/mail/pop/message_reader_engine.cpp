#include "mail/pop/message_reader_engine.h"

#include "framework/text/kept_text.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mail/common/mail_connection.h"
#include "mime/encoded_words.h"
#include "mime/jis_conversion.h"

namespace zentrik::mail {
namespace {

constexpr size_t kFileWriteBlock = 65536;

bool IsJisHeaderName(std::string_view name) {
  for (std::string_view n : {"Subject", "From", "To", "Cc", "Reply-To"})
    if (EqualsNoCase(name, n)) return true;
  return false;
}

}  // namespace

MessageReaderEngine::MessageReaderEngine() {}

void MessageReaderEngine::OnConnectedResult(int code) {
  mode_ = Mode::kReplies;
  bytes_received_ = 0;
  header_line_.clear();
  at_line_start_ = true;
  TcpClient::OnConnectedResult(code);
}

void MessageReaderEngine::StartMessage() {
  mode_ = Mode::kHeaders;
  bytes_received_ = 0;
  header_line_.clear();
  at_line_start_ = true;
  store_failure_ = 0;
  file_buffer_.clear();
}

int MessageReaderEngine::OnDataIn(std::string_view bytes, bool complete) {
  bytes = WithoutTrailingCr(bytes, complete);
  switch (mode_) {
    case Mode::kReplies:
      jis_seen_ = false;
      return TcpClient::OnDataIn(bytes, complete);
    case Mode::kHeaders:
      if (!LineFits(header_line_.size(), bytes.size())) return 0;
      bytes_received_ += static_cast<int64_t>(bytes.size()) + (complete ? 2 : 0);
      header_line_.append(bytes);
      if (!complete) return 0;
      OnHeaderLine(header_line_);
      header_line_.clear();
      return 0;
    case Mode::kBody:
      OnBodyPiece(bytes, complete);
      return 0;
  }
  return 0;
}

void MessageReaderEngine::OnHeaderLine(std::string_view line) {
  if (line.empty() || line == ".") {
    EndHeaders();
    // A TOP reply without body ends here: the "." also ends the message.
    if (line == ".") OnBodyPiece(line, true);
    return;
  }
  std::string name(line);
  const std::string value = SplitFieldValue(name).value_or(std::string());
  if (charset_mode() == 1 && !jis_seen_ &&
      (value.find("=?iso-2022-jp?") != std::string::npos ||
       value.find("=?ISO-2022-JP?") != std::string::npos))
    jis_seen_ = true;
  std::string decoded;
  if (charset_mode() == 1 && (IsJisHeaderName(name) || (name.empty() && last_header_decoded_))) {
    mime::DecodeJisEncodedWords(decoded, value);
    last_header_decoded_ = true;
  } else {
    decoded = value;
    last_header_decoded_ = false;
  }
  if (include_headers()) Store(line, true);
  StoreHeader(name, decoded);
  FireHeader(name, value);
}

void MessageReaderEngine::EndHeaders() {
  if (include_headers()) Store({}, true);
  mode_ = Mode::kBody;
  at_line_start_ = true;
  FireStartTransfer(1);
}

void MessageReaderEngine::OnBodyPiece(std::string_view piece, bool complete) {
  const bool line_start = at_line_start_;
  at_line_start_ = complete;
  // Only a piece that starts a line is unstuffed or ends the message.
  if (line_start && !piece.empty() && piece[0] == '.') {
    if (piece.size() == 1 && complete) {
      mode_ = Mode::kReplies;
      FinishLocalFile();
      FireEndTransfer(1);
      return;
    }
    piece.remove_prefix(1);
  }
  std::string converted;
  if (charset_mode() == 1 && jis_seen_) {
    mime::ConvertJisToShiftJis(converted, piece);
    piece = converted;
  }
  bytes_received_ += static_cast<int64_t>(piece.size()) + (complete ? 2 : 0);
  Store(piece, complete);
  const int expected = ExpectedSize();
  const int percent = (bytes_received_ > 0 && expected > 0)
                          ? static_cast<int>(bytes_received_ * 100 / expected)
                          : 0;
  FireTransfer(1, bytes_received_, percent, piece, complete);
}

void MessageReaderEngine::Store(std::string_view bytes, bool complete) {
  if (collect_body_) {
    if (!AppendKept(message_text_, bytes, complete)) {
      if (store_failure_ == 0) store_failure_ = kOutOfMemory;
      FireOutOfMemory();
    }
  }
  if (!local_file().IsOpen()) return;
  file_buffer_.append(bytes);
  if (complete) file_buffer_.append("\r\n");
  if (file_buffer_.size() < kFileWriteBlock) return;
  const int code = WriteLocalFile(file_buffer_);
  file_buffer_.clear();
  if (code != 0 && store_failure_ == 0) store_failure_ = code;
}

void MessageReaderEngine::FinishLocalFile() {
  if (!file_buffer_.empty()) {
    const int code = WriteLocalFile(file_buffer_);
    if (code != 0 && store_failure_ == 0) store_failure_ = code;
  }
  file_buffer_.clear();
  CloseLocalFile();
}

}  // namespace zentrik::mail
