#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace zentrik::mime {

// Receives each progress mark, in percent, while a stream's data is read.
using CodecProgress = std::function<void(int percent)>;

enum class CodecAccess { kRead, kWrite };

// A byte source or sink of the codec formats, over memory or over (split) files.
// Text mode turns CR LF into LF when reading lines and LF into CR LF when writing.
class CodecStream {
 public:
  CodecStream(CodecProgress progress, int progress_step);
  CodecStream(const CodecStream&) = delete;
  CodecStream& operator=(const CodecStream&) = delete;
  // Reports the remaining progress marks when the stream's data was read successfully.
  virtual ~CodecStream();

  virtual int Open(std::string_view path, CodecAccess access, bool binary, uint64_t size_hint) = 0;
  // Copies up to out.size() bytes; returns the number read (0 at the end or on error).
  virtual size_t ReadBlock(std::span<char> out) = 0;
  // Replaces `line` with the next line (LF included) of at most about `maximum` bytes.
  virtual size_t ReadLine(std::string& line, size_t maximum) = 0;
  // The next bytes as they stand, at most `maximum`, for a format to which line ends and text
  // mode mean nothing; they stay valid until the next read. Empty at the end or on error.
  virtual std::string_view ReadRaw(std::string& scratch, size_t maximum) {
    ReadLine(scratch, maximum);
    return scratch;
  }
  virtual int NextFile() { return kNoNextFile; }
  virtual int PutByte(uint8_t byte) = 0;
  // Writes all bytes; stops at the first failure and returns it.
  virtual int PutBytes(std::string_view bytes);
  // Writes buffered bytes and returns the pending error.
  virtual int Flush() { return error_; }

  int PutString(std::string_view bytes) { return bytes.empty() ? 0 : PutBytes(bytes); }

  void SetBinary(bool binary) { binary_ = binary; }
  bool binary() const { return binary_; }
  uint64_t total() const { return total_; }
  uint64_t processed() const { return processed_; }
  int error() const { return error_; }
  // Reads and clears the pending error, as a format does when it stops.
  int TakeError() {
    int e = error_;
    error_ = 0;
    return e;
  }
  void SetError(int code) { error_ = code; }
  void SetSucceeded(bool ok) { succeeded_ = ok; }

 protected:
  static constexpr int kNoNextFile = 0;
  void ReportProgress(uint64_t count);

  uint64_t total_ = 0;
  uint64_t processed_ = 0;
  int error_ = 0;
  bool overwrite_ = false;
  bool binary_ = true;

 private:
  CodecProgress progress_;
  int next_mark_ = 0;
  int step_ = 0;
  bool succeeded_ = false;
};

// Copies the input to the output in blocks; 5 when the input fails, else the output's result.
int CodecStreamCopy(CodecStream& input, CodecStream& output);

}  // namespace zentrik::mime
