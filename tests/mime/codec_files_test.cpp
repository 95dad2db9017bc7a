/*
 * Runs CodecEngine mostly against files on disk, then the codec streams on their own. Run(2)
 * encodes what the decoded side holds and Run(1) decodes the encoded side; a side is either a
 * string or a path, and the returned code is 0 on success. An engine left at its default format
 * works in uuencode, while 1 is base64, 3 URL encoding, 5 yEnc and 8 hexadecimal. Several tests
 * run one engine again, so settings left from the run before are part of what they check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mime/codec_engine.h"
#include "mime/codec_file_stream.h"
#include "mime/codec_memory_stream.h"

namespace zentrik::mime {
namespace {

namespace fs = std::filesystem;

class CodecFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("codec_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run stopped before TearDown leaves its folder behind, and old parts in it would break the
    // checks that a file must not exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(std::string_view name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, std::string_view data) {
    std::ofstream(path, std::ios::binary) << data;
  }

  fs::path dir_;
};

// 31 has no common factor with 256, so 256 bytes in a row hold every byte value once, starting 7,
// 38, 69. Line ends, zero bytes and escape characters therefore all occur.
std::string Pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 31 + 7) % 256));
  return s;
}

// The two question marks become a number counted from 00 and the extension turns into .UUE, while
// the Part lines inside count from 1. 30000 bytes give 666 full lines of 63 characters and one of
// 43, together 42001, so a limit of 10000 bytes a file needs five files.
TEST_F(CodecFiles, UuencodeSplitsIntoNumberedParts) {
  CodecEngine engine;
  engine.set_file_name("data.bin");
  engine.set_max_file_size(10000);
  engine.set_decoded_data(Pattern(30000));
  engine.set_encoded_file(Path("out??.txt"));
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.file_count(), 5u);
  for (int i = 0; i < 5; ++i) {
    std::string part = Read(Path("out0" + std::to_string(i) + ".UUE"));
    std::string n = std::to_string(i + 1);
    EXPECT_TRUE(part.starts_with("------------ Part " + n + " of 5 ------------\r\n")) << i;
    EXPECT_TRUE(part.ends_with("-------- End of part " + n + " of 5 --------\r\n")) << i;
    EXPECT_LE(part.size(), 10000u);
  }
  EXPECT_FALSE(fs::exists(Path("out05.UUE")));

  // The set reads back as one text, with progress against the combined size.
  CodecEngine back;
  std::vector<int> marks;
  back.SetProgressHandler([&](int p) { marks.push_back(p); });
  back.set_progress_step(50);
  back.set_encoded_file(Path("out??"));
  ASSERT_EQ(back.Run(1), 0);
  EXPECT_TRUE(back.decoded_data() == Pattern(30000));
  EXPECT_EQ(back.file_name(), "data.bin");
  EXPECT_EQ(back.file_count(), 5u);
  EXPECT_EQ(marks, (std::vector<int>{0, 50, 100}));
}

TEST_F(CodecFiles, UuencodeNeedsAName) {
  CodecEngine engine;
  // Data from memory brings no name for the begin line, which gives 7. An input file lends the
  // last part of its path, so the same engine then succeeds.
  engine.set_decoded_data("x");
  EXPECT_EQ(engine.Run(2), 7);
  EXPECT_EQ(engine.last_error_text(), "Please supply a filename for uuencoded data");
  Write(Path("in.dat"), "abc");
  engine.set_decoded_file(Path("in.dat"));
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.file_name(), "in.dat");
}

TEST_F(CodecFiles, UuencodeLines) {
  CodecEngine engine;
  engine.set_file_name("f.txt");
  engine.set_mode("0755");
  // A line starts with its byte count plus 32, so 45 gives 77, the letter M, and 45 bytes take 60
  // characters. A six-bit value of zero is written as a backquote, not as a space.
  engine.set_decoded_data(std::string(45, '\0'));
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.encoded_data(),
            "begin 0755 f.txt\r\nM" + std::string(60, '`') + "\r\n`\r\nend\r\n");
  engine.set_decoded_data("");
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.encoded_data(), "begin 0755 f.txt\r\n`\r\nend\r\n");
}

TEST_F(CodecFiles, UudecodeSkipsTextAndChecksTheEnd) {
  // The # means 35 - 32 = 3 bytes, and 86)C holds abc. The backquote is a line of length zero that
  // closes the data.
  const std::string body = "begin 644 a.txt\r\n#86)C\r\n`\r\n";
  struct Case {
    std::string text;
    int rc;
  };
  // The codes tell how far reading got: 18 when no begin line is found, 1 when the begin line is
  // incomplete or the input stops before the closing line, 2 when something other than "end"
  // follows that line.
  const Case cases[] = {
      {"From: x\r\nSubject: y\r\n\r\n" + body + "end\r\n", 0},
      {"begin 644 a.txt\n----- Part 1 of 2 -----\n#86)C\n-- End --\n`\nend\n", 0},
      {body, 0},                  // the input ends after the backquote line
      {body + "trailer\r\n", 2},  // no "end"
      {"begin 644 a.txt\r\n#86)C\r\n", 1},
      {"no data here\r\n", 18},
      {"begin ", 1},  // a begin line without mode or name
  };
  for (const auto& c : cases) {
    CodecEngine engine;
    engine.set_encoded_data(c.text);
    EXPECT_EQ(engine.Run(1), c.rc) << c.text;
    if (c.rc == 0) {
      EXPECT_EQ(engine.decoded_data(), "abc");
    }
  }
}

// A name in the data never chooses a folder, and never sticks to the next run.
TEST_F(CodecFiles, NamesInsideDataStayInTheFolder) {
  CodecEngine engine;
  // A path that ends in a slash takes its file name from the data. Here only the part after the
  // last separator, evil.txt, is used, while file_name still reports the whole text as read.
  engine.set_decoded_file(dir_.string() + "/");
  engine.set_encoded_data("begin 600 ..\\../sub:evil.txt\r\n#86)C\r\n`\r\nend\r\n");
  ASSERT_EQ(engine.Run(1), 0);
  EXPECT_EQ(Read(Path("evil.txt")), "abc");
  EXPECT_EQ(engine.file_name(), "..\\../sub:evil.txt");
  EXPECT_EQ(engine.mode(), "600");
  // None of these can name a file: two are Windows device names, with or without an extension, one
  // is only dots and one ends in a slash.
  for (const char* name : {"CON", "nul.txt", "...", "dir/"}) {
    engine.set_encoded_data(std::string("begin 644 ") + name + "\r\n#86)C\r\n`\r\nend\r\n");
    EXPECT_EQ(engine.Run(1), 3) << name;
  }

  CodecEngine memory;
  memory.set_encoded_data("begin 644 x.bin\r\n#86)C\r\n`\r\nend\r\n");
  ASSERT_EQ(memory.Run(1), 0);
  EXPECT_EQ(memory.decoded_file(), "x.bin");
  memory.set_decoded_data("");
  ASSERT_EQ(memory.Run(1), 0);  // still to memory: the found name is only reported
  EXPECT_EQ(memory.decoded_data(), "abc");
  EXPECT_FALSE(fs::exists("x.bin"));
}

TEST_F(CodecFiles, YencEscapesAndChecksItsCrc) {
  CodecEngine engine;
  engine.set_format(5);
  // yEnc stores each byte plus 42, modulo 256. These five become NUL, LF, CR, the equals sign and
  // the dot, so each is written as an equals sign and the value plus 64: 0xD6 gives 214 + 42 =
  // 256, so 0, then 64, which is @.
  engine.set_decoded_data(std::string("\xD6\xE0\xE3\x13\x04", 5));
  engine.set_encoded_file(Path("a.yenc"));
  ASSERT_EQ(engine.Run(2), 0);
  std::string encoded = Read(Path("a.yenc"));
  // The expected text borrows the CRC from the output itself, so this checks all but that number;
  // the decoding below covers it.
  EXPECT_EQ(encoded, "=ybegin line=128 size=5 name=a.yenc\r\n=@=J=M=}=n\r\n=yend size=5 crc32=" +
                         encoded.substr(encoded.rfind('=') + 1));
  std::string crc = encoded.substr(encoded.rfind('=') + 1);

  // Gives the engine's code, or -9 when the run succeeded with other bytes, so one number covers
  // both outcomes.
  auto decode = [](const std::string& text, std::string* name = nullptr) {
    CodecEngine d;
    d.set_format(5);
    d.set_encoded_data(text);
    int rc = d.Run(1);
    if (name) *name = d.decoded_file();
    if (rc == 0 && d.decoded_data() != std::string("\xD6\xE0\xE3\x13\x04", 5)) return -9;
    return rc;
  };
  std::string name;
  EXPECT_EQ(decode(encoded, &name), 0);
  EXPECT_EQ(name, "a.yenc");
  std::string upper = encoded;
  for (size_t i = upper.size() - crc.size(); i < upper.size(); ++i)
    upper[i] = static_cast<char>(toupper(upper[i]));
  EXPECT_EQ(decode(upper), 0);  // compared as numbers
  std::string padded = encoded;
  padded.insert(padded.size() - crc.size(), std::string(8 - crc.size() + 1, '0'));
  EXPECT_EQ(decode(padded), 0);
  // Turning @ into A makes the first byte 0xD7 in place of 0xD6. The size still fits, so the CRC
  // has to catch it.
  std::string changed = encoded;
  changed[encoded.find("=@") + 1] = 'A';
  EXPECT_EQ(decode(changed), 24);
  EXPECT_EQ(decode(encoded.substr(0, encoded.find("=yend"))), 22);
  EXPECT_EQ(decode("=ybegin line=128 size=1 name=x\r\nab=\r\n"), 23);
  EXPECT_EQ(decode("plain text\r\n"), -9);  // succeeds with no data
}

TEST_F(CodecFiles, YencPartsCheckTheirOwnCrc) {
  // "a" and "b" as two parts: pcrc32 is checked, crc32 in those lines ignored.
  std::string text =
      "=ybegin part=1 line=128 size=2 name=ab\r\n=ypart begin=1 end=1\r\n\x8B\r\n"
      "=yend size=1 part=1 pcrc32=e8b7be43 crc32=0\r\n"
      "=ybegin part=2 line=128 size=2 name=ab\r\n=ypart begin=2 end=2\r\n\x8C\r\n"
      "=yend size=1 part=2 pcrc32=71beeff9 crc32=0\r\n";
  CodecEngine engine;
  engine.set_format(5);
  engine.set_encoded_data(text);
  ASSERT_EQ(engine.Run(1), 0);
  EXPECT_EQ(engine.decoded_data(), "ab");
}

TEST_F(CodecFiles, SplitPathIsPlainText) {
  CodecEngine engine;
  engine.set_format(1);
  engine.set_decoded_data(Pattern(3000));
  engine.set_max_file_size(1000);
  // The percent signs must not act as a format when the number is put in. 3000 bytes make 4000
  // base64 characters before line ends, so the limit of 1000 needs at least four files.
  engine.set_encoded_file(Path("p%s%n??x"));
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_GE(engine.file_count(), 4u);
  EXPECT_TRUE(fs::exists(Path("p%s%n00.B64")));
  EXPECT_TRUE(fs::exists(Path("p%s%n03.B64")));
}

TEST_F(CodecFiles, ExistingFilesNeedOverwrite) {
  Write(Path("out.b64"), "old");
  CodecEngine engine;
  engine.set_format(1);
  engine.set_decoded_data("abc");
  engine.set_encoded_file(Path("out.b64"));
  EXPECT_EQ(engine.Run(2), 8);
  EXPECT_EQ(engine.last_error_text(), "File exists and Overwrite is set to FALSE.");
  engine.set_overwrite(true);
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(Read(Path("out.b64")), "YWJj");
  engine.set_encoded_file(Path("missing/out.b64"));
  EXPECT_EQ(engine.Run(2), 3);
  // With the output path cleared, the next codes come from the input path: 4 for a missing file,
  // 16 for a path of 1100 characters.
  engine.set_encoded_file("");
  engine.set_decoded_file(Path("none.bin"));
  EXPECT_EQ(engine.Run(2), 4);
  engine.set_decoded_file(std::string(1100, 'a'));
  EXPECT_EQ(engine.Run(2), 16);
}

TEST_F(CodecFiles, AFullDiskIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no full device";
  CodecEngine engine;
  engine.set_format(1);
  engine.set_overwrite(true);
  engine.set_decoded_data("small");
  // Writes to /dev/full fail for lack of space. Output this small fits in a stream buffer, so the
  // failure may show only on flush or close, and the run must still return it.
  engine.set_encoded_file("/dev/full");
  EXPECT_EQ(engine.Run(2), 6);
  EXPECT_EQ(engine.last_error_text(), "Can't write to file");
}

TEST_F(CodecFiles, UrlDecodingToAFileKeepsBinaryBytes) {
  CodecEngine engine;
  engine.set_format(3);
  engine.set_encoded_data("a%0D%0Ab%0A");
  engine.set_decoded_file(Path("url.bin"));
  ASSERT_EQ(engine.Run(1), 0);
  EXPECT_EQ(Read(Path("url.bin")), "a\r\nb\n");
}

TEST_F(CodecFiles, ProgressMarks) {
  // Three bytes of input pass several marks at once, and each is still reported. 100 closes the
  // list even when the step does not divide it, as with 30, and a step of 0 gives no calls.
  for (auto [step, expected] :
       {std::pair{10, std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        std::pair{30, std::vector<int>{0, 30, 60, 90, 100}}, std::pair{0, std::vector<int>{}}}) {
    CodecEngine engine;
    std::vector<int> marks;
    engine.SetProgressHandler([&](int p) { marks.push_back(p); });
    engine.set_progress_step(step);
    engine.set_format(8);
    engine.set_decoded_data("abc");
    ASSERT_EQ(engine.Run(2), 0);
    EXPECT_EQ(marks, expected) << step;
  }
}

// A handler that replaces the data does not pull the buffers from under the run.
TEST_F(CodecFiles, ProgressHandlerMayReplaceTheData) {
  CodecEngine engine;
  engine.set_format(1);
  engine.set_decoded_data(Pattern(100000));
  // Input and output are both replaced while the run is using them. Its own result later takes the
  // place of the "x".
  engine.SetProgressHandler([&](int) {
    engine.set_decoded_data("");
    engine.set_encoded_data("x");
  });
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.decoded_data(), "");  // the handler's value stays
  CodecEngine back;
  back.set_format(1);
  back.set_encoded_data(engine.encoded_data());
  ASSERT_EQ(back.Run(1), 0);
  EXPECT_TRUE(back.decoded_data() == Pattern(100000));
  EXPECT_TRUE(back.encoded_data() == engine.encoded_data());  // the input is kept
  int seen = 0;
  back.SetProgressHandler([&](int) { seen += back.encoded_data() == engine.encoded_data(); });
  ASSERT_EQ(back.Run(1), 0);
  EXPECT_GT(seen, 0);  // a handler reads the input of the run under way
}

// Reads give 0 bytes and set error 5. Zero bytes alone would look like the end of the input, so a
// copy has to ask for the error too.
class FailingStream final : public CodecStream {
 public:
  FailingStream() : CodecStream({}, 0) {}
  int Open(std::string_view, CodecAccess, bool, uint64_t) override { return 0; }
  size_t ReadBlock(std::span<char>) override {
    error_ = 5;
    return 0;
  }
  size_t ReadLine(std::string&, size_t) override { return ReadBlock({}); }
  int PutByte(uint8_t) override { return 0; }
};

TEST(CodecStreams, MemoryLinesAndLimits) {
  std::string line;
  CodecMemoryStream text("abc\r\nd", {}, 0);
  text.SetBinary(false);
  EXPECT_EQ(text.ReadLine(line, 100), 4u);
  EXPECT_EQ(line, "abc\n");
  CodecMemoryStream binary("abc\r\nd", {}, 0);
  EXPECT_EQ(binary.ReadLine(line, 100), 5u);
  EXPECT_EQ(binary.ReadLine(line, 100), 1u);
  EXPECT_EQ(binary.ReadLine(line, 100), 0u);
  // A CR LF cut by the read size still reads as one line end.
  CodecMemoryStream cut("abc\r\n", {}, 0);
  cut.SetBinary(false);
  EXPECT_EQ(cut.ReadLine(line, 5), 4u);
  EXPECT_EQ(line, "abc\n");

  std::string out;
  // The limit is 3 bytes. After "ab" one byte is free, but in text mode the line feed is stored as
  // CR LF, which needs two, hence 9.
  CodecMemoryStream small(out, 3);
  small.SetBinary(false);
  EXPECT_EQ(small.PutString("ab"), 0);
  EXPECT_EQ(small.PutString("\n"), 9);
  EXPECT_EQ(small.TakeError(), 9);

  FailingStream failing;
  std::string sink;
  CodecMemoryStream output(sink, 100);
  EXPECT_EQ(CodecStreamCopy(failing, output), 5);
}

TEST_F(CodecFiles, FileStreamWithoutSplittingHasNoNextFile) {
  uint32_t counter = 0;
  CodecFileStream stream(&counter, 0, false, 0);
  ASSERT_EQ(stream.Open(Path("plain.txt"), CodecAccess::kWrite, true, 0), 0);
  EXPECT_EQ(stream.NextFile(), 17);
}

}  // namespace
}  // namespace zentrik::mime
