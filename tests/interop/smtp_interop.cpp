// The mail components against a real mail server: plain, attachment, HTML and queued mail,
// each checked by what Python's email package finds in the received message.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/component_harness.h"
#include "support/smtp_events.h"
#include "zentrik/filemailer.h"
#include "zentrik/htmlmailer.h"
#include "zentrik/smtp.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

int Port() {
  const char* port = std::getenv("ZENTRIK_INTEROP_SMTP_PORT");
  return port ? std::atoi(port) : 0;
}

// The summary the server wrote for the newest message.
std::string NewestSummary() {
  const char* out = std::getenv("ZENTRIK_INTEROP_SMTP_OUT");
  int newest = 0;
  for (const auto& e : fs::directory_iterator(out ? out : "."))
    newest = std::max(newest, std::atoi(e.path().stem().string().c_str()));
  std::ifstream in(fs::path(out ? out : ".") / (std::to_string(newest) + ".txt"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

struct Scratch {
  Scratch() : path(fs::temp_directory_path() / ("zk_mail_" + std::to_string(std::rand()))) {
    fs::create_directories(path);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// The settings every test gives its component: server, login, sender and recipient.
template <class Set>
void Address(Set set, int server, int port, int user, int password, int from, int to) {
  set.text(server, "127.0.0.1");
  set.number(port, Port());
  set.text(user, "mailer");
  set.text(password, "s3cret");
  set.text(from, "Sender <sender@example.com>");
  set.text(to, "rcpt@example.org");
}

struct Setter {
  ComponentHarness& c;
  void text(int id, const std::string& t) { c.SetText(id, t); }
  void number(int id, int n) { c.SetInt(id, n); }
};

TEST(MailServer, PlainAndQueuedMailArrive) {
  ASSERT_NE(Port(), 0) << "run through scripts/interop";
  ComponentHarness smtp(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
  Address(Setter{smtp}, ZK_SMTP_PROP_MAIL_SERVER, ZK_SMTP_PROP_MAIL_PORT, ZK_SMTP_PROP_USER,
          ZK_SMTP_PROP_PASSWORD, ZK_SMTP_PROP_FROM, ZK_SMTP_PROP_TO);
  smtp.SetInt(ZK_SMTP_PROP_TIMEOUT, 20);
  smtp.SetText(ZK_SMTP_PROP_SUBJECT, "plain");
  smtp.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "Hello\r\n.leading dot\r\n");
  ASSERT_EQ(smtp.Call(ZK_SMTP_METHOD_SEND), 0) << smtp.LastError();
  std::string summary = NewestSummary();
  EXPECT_NE(summary.find("subject=plain"), std::string::npos) << summary;
  EXPECT_NE(summary.find("data=" + Hex("Hello\r\n.leading dot\r\n")), std::string::npos) << summary;

  Scratch queue;
  smtp.SetText(ZK_SMTP_PROP_SUBJECT, "queued");
  std::string name;
  ASSERT_EQ(smtp.CallText(ZK_SMTP_METHOD_QUEUE, queue.path.string(), &name), 0);
  ASSERT_EQ(smtp.CallText(ZK_SMTP_METHOD_PROCESS_QUEUE, queue.path.string()), 0)
      << smtp.LastError();
  EXPECT_NE(NewestSummary().find("subject=queued"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(queue.path));
}

TEST(MailServer, AttachmentBytesArriveUnchanged) {
  ASSERT_NE(Port(), 0) << "run through scripts/interop";
  Scratch dir;
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xFF));
  std::ofstream(dir.path / "blob.bin", std::ios::binary) << bytes;
  ComponentHarness fm(ZK_TEST_ENTRY_POINTS(FileMailer), MailerTextArg);
  Address(Setter{fm}, ZK_FILEMAILER_PROP_MAIL_SERVER, ZK_FILEMAILER_PROP_MAIL_PORT,
          ZK_FILEMAILER_PROP_USER, ZK_FILEMAILER_PROP_PASSWORD, ZK_FILEMAILER_PROP_FROM,
          ZK_FILEMAILER_PROP_TO);
  fm.SetInt(ZK_FILEMAILER_PROP_TIMEOUT, 20);
  fm.SetText(ZK_FILEMAILER_PROP_SUBJECT, "attachment");
  fm.SetText(ZK_FILEMAILER_PROP_MESSAGE_TEXT, "See the file.\r\n");
  fm.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, (dir.path / "blob.bin").string());
  ASSERT_EQ(fm.Call(ZK_FILEMAILER_METHOD_SEND), 0) << fm.LastError();
  const std::string summary = NewestSummary();
  EXPECT_NE(summary.find("multipart=multipart/mixed"), std::string::npos) << summary;
  EXPECT_NE(summary.find("data=" + Hex("See the file.\r\n")), std::string::npos) << summary;
  EXPECT_NE(summary.find("data=" + Hex(bytes) + "\n"), std::string::npos);
}

TEST(MailServer, HtmlWithImageArrives) {
  ASSERT_NE(Port(), 0) << "run through scripts/interop";
  Scratch dir;
  const std::string image = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  std::ofstream(dir.path / "dot.gif", std::ios::binary) << image;
  std::ofstream(dir.path / "page.html") << "<p>Hello <b>there</b><img src=\"dot.gif\"></p>";
  const fs::path cwd = fs::current_path();
  ComponentHarness hm(ZK_TEST_ENTRY_POINTS(HTMLMailer), MailerTextArg);
  Address(Setter{hm}, ZK_HTMLMAILER_PROP_MAIL_SERVER, ZK_HTMLMAILER_PROP_MAIL_PORT,
          ZK_HTMLMAILER_PROP_USER, ZK_HTMLMAILER_PROP_PASSWORD, ZK_HTMLMAILER_PROP_FROM,
          ZK_HTMLMAILER_PROP_TO);
  hm.SetInt(ZK_HTMLMAILER_PROP_TIMEOUT, 20);
  hm.SetText(ZK_HTMLMAILER_PROP_SUBJECT, "html");
  ASSERT_EQ(hm.SetText(ZK_HTMLMAILER_PROP_HTML_FILE, (dir.path / "page.html").string()), 0);
  const int code = hm.Call(ZK_HTMLMAILER_METHOD_SEND);
  fs::current_path(cwd);
  ASSERT_EQ(code, 0) << hm.LastError();
  const std::string summary = NewestSummary();
  EXPECT_NE(summary.find("multipart=multipart/related"), std::string::npos) << summary;
  EXPECT_NE(summary.find("type=text/plain\ndata=" + Hex("\r\n\r\nHello there")), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("type=image/gif\ndata=" + Hex(image)), std::string::npos) << summary;
}

// What a real mail server recorded: its delivery file, read whole.
std::string EximDeliveries() {
  const char* out = std::getenv("ZENTRIK_INTEROP_EXIM_OUT");
  std::ifstream in(out ? out : "");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Points the client at the Exim that scripts/interop started; false when there is none.
bool PointAtExim(ComponentHarness& smtp) {
  const char* port = std::getenv("ZENTRIK_INTEROP_EXIM_PORT");
  if (port == nullptr) return false;
  smtp.SetText(ZK_SMTP_PROP_MAIL_SERVER, "127.0.0.1");
  smtp.SetInt(ZK_SMTP_PROP_MAIL_PORT, std::atoi(port));
  smtp.SetInt(ZK_SMTP_PROP_TIMEOUT, 20);
  return true;
}

// A sender or recipient that would break out of its command line is refused before anything
// is sent; the server then records only the return path of the sound message after it.
TEST(EximServer, TheRecordedReturnPathIsTheSendersAddress) {
  ComponentHarness smtp(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
  ASSERT_TRUE(PointAtExim(smtp)) << "run through scripts/interop";
  smtp.SetText(ZK_SMTP_PROP_SUBJECT, "envelope");
  smtp.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, "hello");
  const std::pair<int, const char*> hostile[] = {
      {ZK_SMTP_PROP_FROM, "alice@a.test>\r\nRCPT TO:<mallory@evil.test>"},
      {ZK_SMTP_PROP_FROM, "mallory@evil.test\r\n"},
      {ZK_SMTP_PROP_TO, "bob@b.test\r\nRCPT TO:<mallory@evil.test>"}};
  for (const auto& [id, text] : hostile) {
    smtp.SetText(ZK_SMTP_PROP_FROM, "Alice Smith <alice@a.test>");
    smtp.SetText(ZK_SMTP_PROP_TO, "bob@b.test");
    smtp.SetText(id, text);
    EXPECT_EQ(smtp.Call(ZK_SMTP_METHOD_SEND), 161) << text;
  }
  smtp.SetText(ZK_SMTP_PROP_FROM, "Alice Smith <alice@a.test>");
  smtp.SetText(ZK_SMTP_PROP_TO, "Bob Jones <bob@b.test>");
  ASSERT_EQ(smtp.Call(ZK_SMTP_METHOD_SEND), 0) << smtp.LastError();
  // Delivery may end just after the server's reply.
  std::string received;
  for (int i = 0; i < 100 && received.find("\nhello") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    received = EximDeliveries();
  }
  EXPECT_NE(received.find("Return-path: <alice@a.test>"), std::string::npos) << received;
  EXPECT_NE(received.find("From: Alice Smith <alice@a.test>"), std::string::npos) << received;
  EXPECT_EQ(received.find("mallory"), std::string::npos) << received;
  // Both builds deliver into the same file: every message in it has the sender's return path.
  const auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = received.find(what); at != std::string::npos; at = received.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("Return-path:"), count("Return-path: <alice@a.test>")) << received;
}

// An address written in a comment or a quoted display name is no envelope address: the
// server records the mailboxes the headers show, and delivers to nobody else.
TEST(EximServer, CommentsAndDisplayNamesNameNoEnvelopeAddress) {
  ComponentHarness smtp(ZK_TEST_ENTRY_POINTS(SMTP), SmtpTextArg);
  ASSERT_TRUE(PointAtExim(smtp)) << "run through scripts/interop";
  smtp.SetText(ZK_SMTP_PROP_SUBJECT, "comments");
  const std::string marker = "comment body " + std::to_string(std::rand() % 100000);
  smtp.SetText(ZK_SMTP_PROP_MESSAGE_TEXT, marker);
  smtp.SetText(ZK_SMTP_PROP_FROM, "alice@a.test (x (y) <other@e.test>)");
  smtp.SetText(ZK_SMTP_PROP_TO, "\"z \\\" <other@e.test>\" <bob@b.test>");
  ASSERT_EQ(smtp.Call(ZK_SMTP_METHOD_SEND), 0) << smtp.LastError();
  std::string received;
  for (int i = 0; i < 100 && received.find("\n" + marker) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    received = EximDeliveries();
  }
  const size_t body = received.find("\n" + marker);
  ASSERT_NE(body, std::string::npos) << received;
  const size_t start = received.rfind("Return-path:", body);
  ASSERT_NE(start, std::string::npos) << received;
  const std::string message = received.substr(start, body - start);
  EXPECT_EQ(message.rfind("Return-path: <alice@a.test>\n", 0), 0u) << message;
  EXPECT_NE(message.find("Envelope-to: bob@b.test\n"), std::string::npos) << message;
  EXPECT_EQ(received.find("Envelope-to: other@e.test"), std::string::npos) << received;
}

}  // namespace
}  // namespace zentrik::test
