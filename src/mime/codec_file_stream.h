#pragma once

#include <cstdint>
#include <string>

#include "mime/codec_file.h"
#include "mime/codec_stream.h"

namespace zentrik::mime {

// A codec stream over a file, or over a numbered set of split files when the path holds a
// run of '?' and the owner gives a split counter.
class CodecFileStream final : public CodecStream {
 public:
  // `split_counter` (or null) numbers the split files; `format` chooses their extension.
  // `code_page` is the code page of the paths.
  CodecFileStream(uint32_t* split_counter, int format, bool overwrite, unsigned code_page,
                  CodecProgress progress = {}, int progress_step = 0);
  ~CodecFileStream() override;

  int Open(std::string_view path, CodecAccess access, bool binary, uint64_t size_hint) override;
  size_t ReadBlock(std::span<char> out) override;
  size_t ReadLine(std::string& line, size_t maximum) override;
  std::string_view ReadRaw(std::string& scratch, size_t maximum) override;
  int NextFile() override;
  int PutByte(uint8_t byte) override;
  int PutBytes(std::string_view bytes) override;
  int Flush() override;

  // The path of split file `index`, or the plain path without splitting.
  std::string FilePath(uint32_t index) const;

 private:
  int CreateCurrent();
  bool Refill();
  int Peek();
  void Store(std::string_view bytes);

  uint32_t* counter_;
  int format_;
  unsigned code_page_;
  std::string path_;
  std::string prefix_;
  std::string extension_;
  size_t digits_ = 0;
  bool split_ = false;
  bool writing_ = false;
  CodecFile file_;
  std::string buffer_;
  size_t capacity_ = 1024;
  size_t pos_ = 0;
  uint64_t consumed_ = 0;  // bytes handed out, across all files of a set
};

}  // namespace zentrik::mime
