// The mail transaction: envelope, header block and body, sent to the server or written to a
// queue file; and the operations that prepare a message.
#include "mime/header_folding.h"
#include "mime/jis_conversion.h"
#include "mime/smtp/smtp_engine.h"
#include "transport/line_break.h"

namespace zentrik::smtp {
namespace {

constexpr size_t kTextPiece = 8192;
constexpr char kBadEnvelope[] = "The sender and recipients must be single addresses.";

// What may stand between the angle brackets of MAIL FROM and RCPT TO: a blank would end
// the address and start parameters, a bracket would end or open it, a control byte would
// end the line or hide the rest.
bool IsEnvelopeAddress(std::string_view address) {
  for (const char c : address)
    if (IsControlByte(c) || c == ' ' || c == '<' || c == '>') return false;
  return true;
}

}  // namespace

int SmtpEngine::SetMessageText(std::string_view text) {
  std::string converted;
  if (charset_mode() == 1) {
    mime::ConvertShiftJisToJis(converted, text);
    text = converted;
  }
  return mime::DotStuffText(message_text_, text);
}

int SmtpEngine::ResetHeaders() {
  recipients_.Clear();
  from_.clear();
  for (auto& t : recipient_texts_) t.clear();
  reply_to_.clear();
  return_path_.clear();
  subject_.clear();
  other_headers_.clear();
  body_preamble_.clear();
  message_text_.clear();
  message_file_ = DualText();
  header_block_.clear();
  disposition_notification_to_.clear();
  return_receipt_to_.clear();
  sensitivity = importance = priority = 0;
  date_ = "*";
  message_id_ = "*";
  return 0;
}

bool SmtpEngine::HasToRecipient() const {
  for (size_t i = 0; i < recipients_.size(); ++i)
    if (recipients_[i].type == 0) return true;
  return false;
}

int SmtpEngine::EnvelopeSender(std::string& out) {
  std::string from = Unfold(from_);
  std::string_view text(from);
  if (!text.empty() && text.front() == '<') text.remove_prefix(1);
  if (!text.empty() && text.back() == '>') text.remove_suffix(1);
  if (!text.empty() && text.front() == '\x07') {
    // The application gives the whole argument: it may hold parameters, but stays one line.
    out.assign(text.substr(1));
    return HasControlByte(out) ? Fail(kProtocolError, kBadEnvelope) : 0;
  }
  // Read as the header is read, so that the envelope names the sender the From header shows
  // and never an address written inside its display name or a comment.
  const mime::ParsedAddress parsed = mime::ParseAddress(text);
  if (parsed.ambiguous) return Fail(kProtocolError, kBadEnvelope);
  // A text with no brackets, quotes or comments is the address as it stands, blanks and
  // all; so is one with no mailbox outside a comment (the header shows none as the sender).
  // The check below then decides.
  const bool plain = text.find_first_of("<(\"") == std::string_view::npos;
  const bool found = !plain && !parsed.address.empty() && !parsed.from_comment;
  const std::string_view address = found ? std::string_view(parsed.address) : text;
  const std::string_view path = return_path_.empty() ? address : std::string_view(return_path_);
  if (!IsEnvelopeAddress(path)) return Fail(kProtocolError, kBadEnvelope);
  out.assign("<").append(path).append(">");
  return 0;
}

int SmtpEngine::CheckEnvelope() {
  if (!IsEnvelopeAddress(return_path_)) return Fail(kProtocolError, kBadEnvelope);
  for (size_t i = 0; i < recipients_.size(); ++i) {
    const auto& r = recipients_[i];
    // The name goes into the header, where a line break would end the field.
    if (!IsEnvelopeAddress(r.address) || HasControlByte(r.extra) || HasLineBreak(r.name))
      return Fail(kProtocolError, kBadEnvelope);
  }
  return 0;
}

int SmtpEngine::SendMessage(std::string_view verb, FileHandle* queue) {
  ClearError();
  if (from_.empty()) return Fail(kNoSender, "Please specify a sender (From).");
  if (!allow_empty_to_ && !HasToRecipient())
    return Fail(kNoRecipient, "Please specify a recipient (To).");
  std::string sender;
  if (const int code = EnvelopeSender(sender); code != 0) return code;
  if (const int code = CheckEnvelope(); code != 0) return code;
  if (const int code = CheckOtherHeaders(); code != 0) return code;
  if (queue == nullptr) {
    if (const int code = ExecuteCommand("RSET"); code != 0) return code;
  }
  const std::string line = std::string(verb) + " FROM: " + sender;
  if (const int code = ExecuteCommand(line, {.queue = queue}); code != 0) return code;
  if (const int code = SendRecipients(queue); code != 0) return code;
  if (const int code = ExecuteCommand("DATA", {.queue = queue}); code != 0) return code;
  const int code = SendBody(queue);
  // The server reads everything after DATA as message text: after a failure there nothing
  // more may be sent, so the connection is closed. A refusal of the data leaves it open.
  if (code != 0 && code != kProtocolError && queue == nullptr && IsConnected())
    return CloseAfterFailure(code);
  return code;
}

int SmtpEngine::SendRecipients(FileHandle* queue) {
  for (size_t i = 0; i < recipients_.size(); ++i) {
    const auto& r = recipients_[i];
    if (r.address.empty()) continue;
    std::string line = "RCPT TO:<" + r.address + ">";
    if (!r.extra.empty()) line.append(" ").append(r.extra);
    const int type = r.type;
    const int code = ExecuteCommand(line, {.queue = queue});
    if (code == kProtocolError && type == 2 && !stop_on_bcc_errors_) {
      FireError(code, last_error_text());
      continue;
    }
    if (code != 0) return code;
  }
  return 0;
}

int SmtpEngine::SendBody(FileHandle* queue) {
  if (const int code = BuildHeaders(); code != 0) return code;
  if (!date_.empty() && date_[0] == '*') date_ = "*";
  // Handlers may change the fields while the data goes out: send copies.
  std::string headers;
  mime::DotStuffText(headers, header_block_);
  const std::string preamble = body_preamble_;
  const std::string text = message_text_;
  const DualText file = message_file_;
  if (const int code = Output(headers, queue); code != 0) return code;

  transfer_total_ = 0;
  const bool file_named = !file.empty();
  if (file_named) {
    FileHandle probe;
    if (file.OpenForRead(probe) == kFileOk) {
      uint64_t size = 0;
      transfer_total_ = probe.Size(&size) ? static_cast<int64_t>(size) : -1;
    }
  }
  if (!text.empty()) {
    if (queue == nullptr) FireStartTransfer(0);
    if (const int code = Output(preamble, queue); code != 0) return code;
    transfer_total_ += static_cast<int64_t>(preamble.size() + text.size());
    if (transfer_total_ == 0) transfer_total_ = 1;
    for (size_t done = 0; done < text.size();) {
      const size_t n = std::min(kTextPiece, text.size() - done);
      if (const int code = Output(std::string_view(text).substr(done, n), queue); code != 0)
        return code;
      done += n;
      if (queue == nullptr) {
        const int64_t sent = static_cast<int64_t>(preamble.size() + done);
        FireTransfer(0, sent, static_cast<int>(sent * 100 / transfer_total_));
      }
    }
    if (queue == nullptr) FireEndTransfer(0);
  }
  if (transfer_total_ == 0) transfer_total_ = 1;
  if (file_named) {
    if (queue == nullptr) FireStartTransfer(0);
    // The text went out stuffed; when its last line has no line break, the file goes on with it.
    mime::DotStuffer stuffer;
    stuffer.Continue(text);
    if (const int code = SendFileDotStuffed(*this, file, queue, stuffer); code != 0) return code;
    if (queue == nullptr) FireEndTransfer(0);
  }
  if (const int code = Output("\r\n", queue); code != 0) return code;
  return ExecuteCommand(".", {.queue = queue, .need_completion = true});
}

int SendFileDotStuffed(TcpClient& client, const DualText& name, FileHandle* queue,
                       mime::DotStuffer stuffer) {
  FileHandle file;
  if (name.OpenForRead(file) != kFileOk)
    return client.Fail(kCannotOpenFile, "Can't open file for reading.");
  client.set_transfer_state(1);
  uint64_t size = 0;
  if (!file.Size(&size)) size = 0;
  constexpr size_t kBlock = 16384;
  std::string block(kBlock, '\0');
  std::string out;
  int result = 0;
  for (uint64_t done = 0; done < size && result == 0;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, size - done));
    size_t got = 0;
    if (const int code = file.Read(std::span<char>(block.data(), want), &got);
        code != kFileOk || got == 0) {
      result = code != kFileOk ? code : kQueueReadFailed;
      break;
    }
    out.clear();
    stuffer.Append(out, std::string_view(block).substr(0, got));
    if (queue != nullptr) {
      if (!queue->IsOpen()) {
        result = kQueueNotOpen;
      } else if (queue->WriteText(out) != kFileOk) {
        queue->Close();
        result = kQueueWriteFailed;
      }
    } else {
      result = client.SendAll(out, true, true);
    }
    done += got;
    if (result == 0 && queue == nullptr)
      result = client.TransferProgress(static_cast<int64_t>(done), 0);
  }
  file.Close();
  if (result != kInterrupted) client.set_transfer_state(0);
  return result;
}

}  // namespace zentrik::smtp
