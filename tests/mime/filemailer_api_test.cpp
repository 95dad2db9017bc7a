// FileMailer through its public header, the scripted peer playing the mail server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/component_harness.h"
#include "support/mail_server_script.h"
#include "support/smtp_events.h"
#include "zentrik/filemailer.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

// Prepares a mailer with sender, recipient, subject and text, plus a file to attach. A test first
// writes the peer's script, then calls UsePeer, then acts on the mailer, and at last calls Finish,
// where an empty string means the conversation went as scripted. Tests that need no server leave
// the peer unstarted.
class FileMailerTest : public ::testing::Test {
 protected:
  FileMailerTest() : mailer(ZK_TEST_ENTRY_POINTS(FileMailer), MailerTextArg) {
    Config("Hello=client.test");
    mailer.SetInt(ZK_FILEMAILER_PROP_TIMEOUT, 20);
    mailer.SetText(ZK_FILEMAILER_PROP_FROM, "s@x.org");
    mailer.SetText(ZK_FILEMAILER_PROP_TO, "t@x.org");
    mailer.SetText(ZK_FILEMAILER_PROP_SUBJECT, "files");
    mailer.SetText(ZK_FILEMAILER_PROP_MESSAGE_TEXT, "See attached.\r\n.dot line\r\n");
    dir = fs::temp_directory_path() / ("zk_fm_" + std::to_string(std::rand()));
    fs::create_directories(dir);
    attachment = (dir / "data.bin").string();
    // Eleven bytes, some of them not text. The first three, 01 02 FF, become AQL/ in base64, the
    // start of the string the tests look for.
    std::ofstream(attachment, std::ios::binary) << std::string("\x01\x02\xff payload", 11);
  }
  ~FileMailerTest() override {
    // The overload with an error code reports a failed removal without throwing; an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  int Config(const std::string& setting, std::string* answer = nullptr) {
    return mailer.CallText(ZK_FILEMAILER_METHOD_CONFIG, setting, answer);
  }
  void UsePeer() {
    peer.Start();
    mailer.SetText(ZK_FILEMAILER_PROP_MAIL_SERVER, "127.0.0.1");
    mailer.SetInt(ZK_FILEMAILER_PROP_MAIL_PORT, peer.port());
  }
  // Counts entries one level deep, folders included. With TempFilePath set to dir, 1 means that
  // data.bin alone is left and no temporary file.
  size_t FilesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
  }

  ScriptedPeer peer;
  ComponentHarness mailer;
  fs::path dir;
  std::string attachment;
};

TEST_F(FileMailerTest, AttachmentsMakeAMultipartMessage) {
  // Shared with the peer's script, which fills it during the send, so it is read only after
  // Finish.
  auto data = std::make_shared<std::string>();
  GreetMail(peer);
  AcceptMail(peer, "s@x.org", "t@x.org", data);
  QuitMail(peer);
  UsePeer();
  ASSERT_EQ(mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment), 0);
  mailer.SetText(ZK_FILEMAILER_PROP_OTHER_HEADERS, "X-Extra: 1\r\n\r\n");
  Config("TempFilePath=" + dir.string());
  EXPECT_EQ(mailer.Call(ZK_FILEMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  // The MIME lines follow the extra headers, not pushed into the body by their empty line.
  EXPECT_NE(data->find("X-Extra: 1\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed;"),
            std::string::npos)
      << *data;
  EXPECT_NE(data->find("This is a message encoded in MIME format."), std::string::npos);
  EXPECT_NE(data->find("Content-Type: text/plain"), std::string::npos);
  EXPECT_NE(data->find("Content-Transfer-Encoding: quoted-printable"), std::string::npos);
  EXPECT_NE(data->find("filename=\"data.bin\""), std::string::npos);
  EXPECT_NE(data->find("AQL/IHBheWxvYWQ="), std::string::npos);  // the file in base64
  EXPECT_NE(data->find("\r\n..dot line"), std::string::npos);    // stuffed on the wire
  // After a send with attachments the message text is empty while the attachment list is kept, so
  // another send needs its text set again.
  EXPECT_EQ(mailer.GetText(ZK_FILEMAILER_PROP_MESSAGE_TEXT), "");
  EXPECT_EQ(mailer.GetInt(ZK_FILEMAILER_PROP_ATTACHMENT_COUNT), 1);
  EXPECT_EQ(FilesIn(dir), 1u);  // the temporary file is gone
}

TEST_F(FileMailerTest, NoAttachmentsSendThePlainText) {
  auto data = std::make_shared<std::string>();
  GreetMail(peer);
  AcceptMail(peer, "s@x.org", "t@x.org", data);
  QuitMail(peer);
  UsePeer();
  EXPECT_EQ(mailer.Call(ZK_FILEMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(data->find("MIME-Version"), std::string::npos);
  // The text's own last CR LF is followed by the CR LF and dot that end the mail data, which
  // leaves an empty line before the dot.
  EXPECT_NE(data->find("\r\n\r\nSee attached.\r\n..dot line\r\n\r\n.\r\n"), std::string::npos);
}

TEST_F(FileMailerTest, AttachmentListAndItsErrors) {
  // Setting the count makes two entries, so index 5 is out of range. The getter then gives no text
  // and leaves its code in the mailer.
  EXPECT_EQ(mailer.SetInt(ZK_FILEMAILER_PROP_ATTACHMENT_COUNT, 2), 0);
  const auto get = [&](int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(FileMailer_Get(mailer.object(), id, index, nullptr)));
    return std::string(p ? p : "");
  };
  EXPECT_EQ(get(ZK_FILEMAILER_PROP_ATTACHMENT_FILE, 5), "");
  EXPECT_EQ(mailer.LastErrorCode(), 432);
  EXPECT_EQ(mailer.LastError(), "Invalid attachment index (out of range).");
  mailer.SetInt(ZK_FILEMAILER_PROP_ATTACHMENT_COUNT, 0);
  EXPECT_EQ(FileMailer_CheckIndex(mailer.object(), ZK_FILEMAILER_PROP_ATTACHMENT_FILE, 0), 280);
  std::string answer;
  // Without an index, and with no attachment in the list, the setting is refused; with [0] it
  // works once a file has been added.
  EXPECT_EQ(Config("AttachmentType=image/png"), 169);
  mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment);
  EXPECT_EQ(Config("AttachmentType[0]=image/png"), 0);
  EXPECT_EQ(Config("AttachmentType[0]", &answer), 0);
  EXPECT_EQ(answer, "image/png");
  EXPECT_EQ(Config("OverrideFilename", &answer), 0);
  EXPECT_EQ(answer, "FALSE");
  // The missing line end is added to the value. Resetting the headers empties the attachment list
  // but leaves this property alone.
  mailer.SetText(ZK_FILEMAILER_PROP_OTHER_HEADERS, "X-A: 1");
  EXPECT_EQ(mailer.GetText(ZK_FILEMAILER_PROP_OTHER_HEADERS), "X-A: 1\r\n");
  EXPECT_EQ(mailer.Call(ZK_FILEMAILER_METHOD_RESET_HEADERS), 0);
  EXPECT_EQ(mailer.GetInt(ZK_FILEMAILER_PROP_ATTACHMENT_COUNT), 0);
  EXPECT_EQ(mailer.GetText(ZK_FILEMAILER_PROP_OTHER_HEADERS), "X-A: 1\r\n");
}

TEST_F(FileMailerTest, MissingAttachmentSendsNothing) {
  mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, (dir / "missing.txt").string());
  Config("TempFilePath=" + dir.string());
  // No server is set in this test, so 283 shows that the files are looked up before a connection
  // is tried. No temporary file may remain either.
  EXPECT_EQ(mailer.Call(ZK_FILEMAILER_METHOD_SEND), 283);
  EXPECT_NE(mailer.LastError().find("File not found: "), std::string::npos);
  EXPECT_EQ(mailer.GetText(ZK_FILEMAILER_PROP_MESSAGE_TEXT), "");
  EXPECT_EQ(FilesIn(dir), 1u);
  // Composed is clear again: the list can change.
  EXPECT_EQ(mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment), 0);
}

TEST_F(FileMailerTest, HandlersCannotChangeTheMessageInFlight) {
  auto data = std::make_shared<std::string>();
  GreetMail(peer);
  AcceptMail(peer, "s@x.org", "t@x.org", data);
  QuitMail(peer);
  UsePeer();
  mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment);
  Config("TempFilePath=" + dir.string());
  // -1 would show that the handler never ran, which a plain 0 could hide as a success.
  int queued = -1, added = -1;
  mailer.OnEvent([&](const Event& e) {
    if (e.id == ZK_FILEMAILER_EVENT_PROTOCOL_TRAIL && e.Int(0) == 0 && e.Text(1) == "DATA") {
      // By the time DATA goes out the message is composed, so both calls are refused with 166 and
      // the attachment still arrives whole.
      queued = mailer.CallText(ZK_FILEMAILER_METHOD_QUEUE, dir.string());
      added = mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment);
    }
  });
  EXPECT_EQ(mailer.Call(ZK_FILEMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(queued, 166);
  EXPECT_EQ(added, 166);
  EXPECT_NE(data->find("AQL/IHBheWxvYWQ="), std::string::npos);
}

TEST_F(FileMailerTest, InterruptFromAnEventEndsTheSendAndKeepsItsState) {
  GreetMail(peer).Expect("RSET\r\n").ExpectClose();
  UsePeer();
  mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment);
  Config("TempFilePath=" + dir.string());
  mailer.OnEvent([&](const Event& e) {
    if (e.id == ZK_FILEMAILER_EVENT_PROTOCOL_TRAIL && e.Int(0) == 0 && e.Text(1) == "RSET")
      mailer.Call(ZK_FILEMAILER_METHOD_INTERRUPT);
  });
  EXPECT_EQ(mailer.Call(ZK_FILEMAILER_METHOD_SEND), 301);
  // The script ends with ExpectClose, so the connection has to be dropped here, before Finish
  // checks the conversation.
  mailer.SetInt(ZK_FILEMAILER_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(FilesIn(dir), 1u);
}

TEST_F(FileMailerTest, QueueComposesIntoAQueueFile) {
  // The queue gets a folder of its own, so the count below sees the queue file and neither
  // data.bin nor temporary files.
  const fs::path queue = dir / "queue";
  fs::create_directories(queue);
  mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment);
  Config("TempFilePath=" + dir.string());
  std::string name;
  ASSERT_EQ(mailer.CallText(ZK_FILEMAILER_METHOD_QUEUE, queue.string(), &name), 0)
      << mailer.LastError();
  ASSERT_EQ(FilesIn(queue), 1u);
  std::ifstream in(fs::directory_iterator(queue)->path(), std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find("multipart/mixed"), std::string::npos);
  EXPECT_NE(content.find("AQL/IHBheWxvYWQ="), std::string::npos);
  // The file ends with the dot line that closes mail data, so the closing mark is stored along
  // with the message.
  EXPECT_EQ(content.substr(content.size() - 5), "\r\n.\r\n");
  EXPECT_EQ(mailer.GetText(ZK_FILEMAILER_PROP_MESSAGE_TEXT), "");
  EXPECT_EQ(mailer.CallText(ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, attachment), 0);
}

}  // namespace
}  // namespace zentrik::test
