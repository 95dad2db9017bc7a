#pragma once

#include <cstdint>
#include <string>

#include "mime/codec_error.h"
#include "mime/codec_stream.h"

namespace zentrik::mime {

// The bookkeeping every format shares: the input is marked as read successfully at the
// start, and the end result is the input's error, else the output's, else 0.
class CodecFormatRun {
 public:
  CodecFormatRun(CodecStream& input, CodecStream& output, bool reads_lines = false)
      : input_(input), output_(output), reads_lines_(reads_lines) {
    input_.SetSucceeded(true);
  }

  // True once the output reports an error, which ends the format early.
  bool OutputFailed() const { return output_.error() != 0; }

  // Moves the output on to its next split file; false (with the output's error set) when
  // that fails.
  bool StartNextFile() {
    int rc = output_.NextFile();
    if (rc != 0 && output_.error() == 0) output_.SetError(rc);
    return rc == 0;
  }

  int Finish(int own_result = 0) {
    output_.Flush();
    int rc = own_result;
    if (rc == 0) rc = input_.TakeError();
    if (rc == kCodecNoMoreFiles && reads_lines_) rc = 0;
    if (rc == 0) rc = output_.TakeError();
    if (rc != 0) input_.SetSucceeded(false);
    return rc;
  }

 private:
  CodecStream& input_;
  CodecStream& output_;
  bool reads_lines_;
};

// Feeds a decoder every line of the input, in pieces of at most `maximum` bytes, as
// Feed(piece, line_complete, out) and then Finish(out), each returning 0 or a code; a decoder keeps
// the state that crosses a piece boundary itself, so a long line decodes as if it were read whole.
template <typename Decoder>
int DecodeByLines(CodecStream& input, CodecStream& output, size_t maximum, Decoder& decoder) {
  CodecFormatRun run(input, output, true);
  std::string piece, out;
  while (!run.OutputFailed()) {
    if (input.ReadLine(piece, maximum) == 0) break;
    out.clear();
    if (int rc = decoder.Feed(piece, piece.back() == '\n', out); rc != 0) return run.Finish(rc);
    output.PutString(out);
  }
  out.clear();
  if (!run.OutputFailed()) {
    if (int rc = decoder.Finish(out); rc != 0) return run.Finish(rc);
    output.PutString(out);
  }
  return run.Finish();
}

// Encodes the input byte by byte, in pieces of at most `maximum` bytes: `encode(byte, out)`
// appends the encoding of one byte. For the formats whose output depends on no neighbour.
template <typename EncodeByte>
int EncodeEachByte(CodecStream& input, CodecStream& output, size_t maximum, EncodeByte encode) {
  CodecFormatRun run(input, output);
  std::string piece, out;
  while (!run.OutputFailed() && input.ReadLine(piece, maximum) != 0) {
    out.clear();
    for (const char c : piece) encode(static_cast<uint8_t>(c), out);
    output.PutString(out);
  }
  return run.Finish();
}

// Reads one whole line (LF included), however many reads of `piece_size` it takes, so that
// nothing in mid-line passes for a line start. Bytes beyond `keep` are read but dropped,
// and `cut` tells whether that happened. False at the end of the input.
inline bool ReadWholeLine(CodecStream& input, std::string& line, size_t piece_size,
                          size_t keep = std::string::npos, bool* cut = nullptr) {
  line.clear();
  if (cut) *cut = false;
  std::string piece;
  bool any = false;
  while (input.ReadLine(piece, piece_size) != 0) {
    any = true;
    size_t room = keep - line.size();
    if (piece.size() > room && cut) *cut = true;
    line.append(piece, 0, room);
    if (piece.back() == '\n') break;
  }
  return any;
}

}  // namespace zentrik::mime
