#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/event_sink.h"
#include "mime/mime_message.h"

namespace zentrik::mime {
namespace {

namespace fs = std::filesystem;
using PartText = MimeMessage::PartText;

std::string Pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 13 + 5) % 256));
  return s;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Folder {
 public:
  Folder() {
    path_ =
        fs::temp_directory_path() /
        ("mime_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string Path(std::string_view name) const { return (path_ / name).string(); }
  std::string Write(std::string_view name, std::string_view data) const {
    std::ofstream(Path(name), std::ios::binary) << data;
    return Path(name);
  }
  std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

const std::string kTwoParts =
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"xyz\"\r\n"
    "Content-Transfer-Encoding: 7bit\r\n"
    "\r\n"
    "preamble\r\n"
    "--xyz\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "\r\n"
    "hello\r\n"
    "--xyz\r\n"
    "Content-Type: application/octet-stream; name=\"a.bin\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Disposition: attachment; filename=\"=?utf-8?Q?caf=C3=A9.bin?=\"; name=\"x\"\r\n"
    "\r\n"
    "YWJj\r\n"
    "--xyz--\r\n";

TEST(MimeMessage, ParsesAMultipartMessage) {
  MimeMessage m;
  m.message = kTwoParts;
  ASSERT_EQ(m.Process(2), 0);
  EXPECT_EQ(m.boundary(), "xyz");
  EXPECT_EQ(m.content_type, "multipart/mixed");
  ASSERT_EQ(m.part_count(), 2);
  const MimePart* first = m.Part(0);
  EXPECT_EQ(first->content_type, "text/plain");  // not the message's own encoding
  EXPECT_EQ(first->encoding, 0);
  EXPECT_EQ(first->headers, "Content-Type: text/plain; charset=us-ascii\r\n");
  EXPECT_EQ(kTwoParts.substr(first->body_offset, first->body_length), "hello");
  const MimePart* second = m.Part(1);
  EXPECT_EQ(second->encoding, 2);
  EXPECT_EQ(second->filename, "caf\xC3\xA9.bin");
  EXPECT_EQ(second->name, "a.bin");  // "name=" behind the quoted file name is not seen
  std::string_view data;
  ASSERT_EQ(m.GetPartDecodedString(1, &data), 0);
  EXPECT_EQ(data, "abc");
  std::string_view again;
  ASSERT_EQ(m.GetPartDecodedString(1, &again), 0);
  EXPECT_EQ(again.data(), data.data());
  EXPECT_EQ(m.GetPartDecodedString(2, &data), kMimeInvalidPart);
  EXPECT_EQ(m.last_error_text(), "Invalid PartIdx");
}

TEST(MimeMessage, ParseFailures) {
  MimeMessage m;
  m.message = kTwoParts.substr(0, kTwoParts.rfind("--xyz--"));
  EXPECT_EQ(m.Process(2), kMimeNoBoundary);
  EXPECT_EQ(m.last_error_text(), "Could not find final boundary.");
  EXPECT_EQ(m.part_count(), 2);

  ConfigAnswer answer;
  m.ConfigCommand("RequireVersionHeader=true", answer);
  for (auto [version, rc] : {std::pair{"1.0 (produced by x)", 0}, std::pair{"2.0", 281}}) {
    m.Process(5);
    m.message = std::string("MIME-Version: ") + version + "\r\nContent-Type: text/plain\r\n\r\nx";
    EXPECT_EQ(m.Process(2), rc) << version;
  }
  EXPECT_EQ(m.last_error_text(), "Unknown MIME type");
}

TEST(MimeMessage, SinglePartAndGivenHeaders) {
  MimeMessage m;
  const std::string text = "Content-Type: text/plain\r\nSubject: s\r\n\r\nbody line\r\n";
  m.message = text;
  ASSERT_EQ(m.Process(2), 0);
  ASSERT_EQ(m.part_count(), 1);
  EXPECT_EQ(m.Part(0)->body_offset, text.find("body"));
  EXPECT_EQ(m.Part(0)->body_length, text.size() - text.find("body"));

  MimeMessage given;
  given.message_headers = "Content-Type: text/plain\r\n";
  given.message = "all of it is body";
  ASSERT_EQ(given.Process(2), 0);
  EXPECT_EQ(given.Part(0)->body_offset, 0u);

  // A replaced message no longer holds the parsed range.
  m.message = "short";
  std::string_view data;
  EXPECT_EQ(m.GetPartDecodedString(0, &data), kMimeCannotReadMessage);
  EXPECT_EQ(m.pending_error, kMimeCannotReadMessage);
}

TEST(MimeMessage, SpaceAroundBoundary) {
  for (bool on : {false, true}) {
    MimeMessage m;
    m.space_around_boundary = on;
    m.message = "Content-Type: multipart/mixed; boundary = \"b\"\r\n\r\n--b\r\n\r\nx\r\n--b--\r\n";
    m.Process(2);
    EXPECT_EQ(m.boundary(), on ? "b" : "") << on;
  }
}

struct Recorder : EventSink {
  std::vector<std::string> names;
  std::vector<int> percents;
  int Deliver(int meaning, const EventArg* args, int count) override {
    if (meaning == static_cast<int>(MimeEvent::kHeader) && count == 3)
      names.push_back(std::string(args[1].text) + "=" + std::string(args[2].text));
    if (meaning == static_cast<int>(MimeEvent::kProgress)) percents.push_back(args[0].number);
    return 0;
  }
  void EnterCall() override {}
  void LeaveCall() override {}
  bool Destroying() const override { return false; }
};

TEST(MimeMessage, RaisesOneHeaderEventAField) {
  MimeMessage m;
  Recorder sink;
  m.set_sink(&sink);
  m.message = kTwoParts;
  ASSERT_EQ(m.Process(2), 0);
  ASSERT_EQ(sink.names.size(), 3u + 1 + 3);
  EXPECT_EQ(sink.names[1], "Content-Type=multipart/mixed; boundary=\"xyz\"\r");
  EXPECT_EQ(sink.names[3], "Content-Type=text/plain; charset=us-ascii\r");
}

TEST(MimeMessage, DecodingReadsReportProgress) {
  Folder dir;
  MimeMessage m;
  Recorder sink;
  m.set_sink(&sink);
  m.message = kTwoParts;
  ASSERT_EQ(m.Process(2), 0);
  std::string_view content;
  sink.percents.clear();
  ASSERT_EQ(m.GetPartDecodedString(1, &content), 0);
  ASSERT_FALSE(sink.percents.empty());
  EXPECT_EQ(sink.percents.front(), 0);
  EXPECT_EQ(sink.percents.back(), 100);
  m.temp_file_path = dir.str();
  sink.percents.clear();
  ASSERT_NE(m.GetPartDecodedFile(0), nullptr);
  ASSERT_FALSE(sink.percents.empty());
  EXPECT_EQ(sink.percents.back(), 100);
}

TEST(MimeMessage, PartSetters) {
  Folder dir;
  MimeMessage m;
  m.ResizeParts(3);
  ASSERT_EQ(m.SetPartFile(0, dir.Write("Report.PDF", "%PDF")), 0);
  EXPECT_EQ(m.Part(0)->encoding, 2);
  EXPECT_EQ(m.Part(0)->content_type, "application/pdf");
  EXPECT_EQ(m.Part(0)->filename, "Report.PDF");
  EXPECT_EQ(m.Part(0)->content_disposition, "attachment");
  ASSERT_EQ(m.SetPartFile(1, dir.Write("notes.TXT", "\xFF\xFEh\0i\0")), 0);
  EXPECT_EQ(m.Part(1)->content_type, "text/plain");
  EXPECT_EQ(m.Part(1)->encoding, 2);  // UTF-16 text stays intact in base64
  EXPECT_EQ(m.SetPartFile(2, dir.Path("gone.txt")), kMimeFileNotFound);
  EXPECT_EQ(m.last_error_text(), "File not found: " + dir.Path("gone.txt"));
  ASSERT_EQ(m.SetPartFile(0, ""), 0);
  EXPECT_EQ(m.Part(0)->content_type, "");

  const std::pair<std::string, int> data[] = {
      {"text\r\nline\t2", 0}, {"del\x7F", 1}, {std::string("nul\0", 4), 2}, {"caf\xE9", 2}};
  for (const auto& [bytes, encoding] : data) {
    m.ResizeParts(0);
    m.ResizeParts(1);
    ASSERT_EQ(m.SetPartData(0, bytes), 0);
    EXPECT_EQ(m.Part(0)->encoding, encoding) << bytes;
  }
  EXPECT_EQ(m.SetPartData(5, "x"), kMimeInvalidPart);
  EXPECT_EQ(m.Part(-1), nullptr);
}

TEST(MimeMessage, HeaderWriterKeepsFieldsOnTheirLines) {
  MimeMessage m;
  m.ResizeParts(1);
  m.SetPartText(0, PartText::kContentType, "text/plain\r\nBcc: evil@x");
  m.SetPartText(0, PartText::kFilename, "a\"; x=\"y.txt");
  m.SetPartText(0, PartText::kContentDisposition, "attachment\r\n");
  EXPECT_EQ(m.Part(0)->headers,
            "Content-Type: text/plain  Bcc: evil@x\r\n"
            "Content-Disposition: attachment; filename=\"a\\\"; x=\\\"y.txt\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n");
  m.SetPartEncoding(0, 9);
  EXPECT_TRUE(m.Part(0)->headers.ends_with("Content-Transfer-Encoding: unknown\r\n"));
}

TEST(MimeMessage, JisParameterIsFolded) {
  std::string out;
  std::string value;
  for (int i = 0; i < 50; ++i) value.append("\x83\x41");
  AppendParameter(out, "filename", value, 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\t'), 3);
  EXPECT_TRUE(out.starts_with("\r\n\tfilename=\"=?ISO-2022-JP?B?"));
}

TEST(MimeMessage, BuildsAndParsesBack) {
  Folder dir;
  MimeMessage m;
  m.include_headers = true;
  m.ResizeParts(3);
  m.SetPartData(0, "first text\r\n");
  m.SetPartData(1, Pattern(5000));
  ASSERT_EQ(m.SetPartFile(2, dir.Write("pic.png", Pattern(70000))), 0);
  ASSERT_EQ(m.Process(4), 0);
  const std::string built = m.message;
  EXPECT_TRUE(built.starts_with(
      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"--boundary.zkr."));
  EXPECT_TRUE(built.ends_with("--" + m.boundary() + "--\r\n"));
  std::string boundary = m.boundary();
  ASSERT_EQ(m.Process(4), 0);
  EXPECT_EQ(m.boundary(), boundary);
  EXPECT_EQ(m.boundary_counter(), 1u);

  MimeMessage back;
  back.message = built;
  ASSERT_EQ(back.Process(2), 0);
  ASSERT_EQ(back.part_count(), 3);
  std::string_view data;
  ASSERT_EQ(back.GetPartDecodedString(0, &data), 0);
  EXPECT_EQ(data, "first text\r\n");
  ASSERT_EQ(back.GetPartDecodedString(1, &data), 0);
  EXPECT_TRUE(data == Pattern(5000));
  back.temp_file_path = dir.str();
  const std::string* file = back.GetPartDecodedFile(2);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(Read(*file) == Pattern(70000));
  EXPECT_EQ(back.Part(2)->filename, "pic.png");

  // The same through files.
  m.message = dir.Path("out.eml");
  ASSERT_EQ(m.Process(3), 0);
  MimeMessage from_file;
  from_file.message = dir.Path("out.eml");
  ASSERT_EQ(from_file.Process(1), 0);
  from_file.temp_file_path = dir.str();
  file = from_file.GetPartDecodedFile(2);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(Read(*file) == Pattern(70000));
}

TEST(MimeMessage, SinglePartBuild) {
  MimeMessage m;
  m.ResizeParts(1);
  m.SetPartData(0, "plain");
  ASSERT_EQ(m.Process(4), 0);
  EXPECT_EQ(m.message, "plain");
  EXPECT_EQ(m.message_headers,
            "MIME-Version: 1.0\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: 7bit");
  m.force_multipart = true;
  ASSERT_EQ(m.Process(4), 0);
  EXPECT_TRUE(m.message.starts_with("--" + m.boundary() + "\r\n"));
}

TEST(MimeMessage, AFailedPartFailsTheBuild) {
  Folder dir;
  MimeMessage m;
  m.ResizeParts(2);
  std::string path = dir.Write("a.bin", "abc");
  m.SetPartFile(0, path);
  m.SetPartData(1, "fine");
  fs::remove(path);
  EXPECT_EQ(m.Process(4), 4);
  EXPECT_TRUE(m.message.ends_with("--" + m.boundary() + "--\r\n"));
}

TEST(MimeMessage, ShortQuotedPrintableLinesDecodeWhole) {
  MimeMessage m;
  std::string body;
  for (int i = 0; i < 2000; ++i) body.append("a\n");
  m.message = "Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n" + body;
  ASSERT_EQ(m.Process(2), 0);
  std::string_view data;
  ASSERT_EQ(m.GetPartDecodedString(0, &data), 0);
  EXPECT_EQ(data.size(), 2000u * 3);
}

TEST(MimeMessage, HeaderFieldsByIndex) {
  MimeMessage m;
  m.message_headers = "Content-Type: text/plain; charset=x\r\nSubject: s\r\n";
  EXPECT_EQ(m.GetHeaderCount(), 2);
  EXPECT_EQ(m.GetHeaderField(1), "Subject");
  ASSERT_EQ(m.SetHeaderValue(0, "text/html"), 0);
  EXPECT_EQ(m.GetHeaderValue(0), "text/html; charset=x\r");  // the CR of its line stays
  EXPECT_EQ(m.SetHeaderField(2, "X"), 432);
  EXPECT_EQ(m.last_error_text(), "Invalid message header index.");
}

TEST(MimeMessage, ProcessModes) {
  MimeMessage m;
  EXPECT_EQ(m.Process(7), 0);
  EXPECT_EQ(m.Process(-1), 0);
  m.ResizeParts(2);
  m.message = "x";
  EXPECT_EQ(m.Process(5), 0);
  EXPECT_EQ(m.part_count(), 0);
  EXPECT_EQ(m.message, "");
  EXPECT_EQ(m.Process(4), 0);  // no parts: nothing written
  m.SetBoundary(std::string(81, 'b'));
  EXPECT_EQ(m.boundary().size(), 80u);
}

}  // namespace
}  // namespace zentrik::mime
