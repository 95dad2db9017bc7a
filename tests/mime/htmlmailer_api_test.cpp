// HTMLMailer through its public header: the HTML scan, and the messages it builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/component_harness.h"
#include "support/mail_server_script.h"
#include "support/smtp_events.h"
#include "zentrik/htmlmailer.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a scripted mail server, a mailer with sender and recipient already set, and a
// folder holding one small image. The peer is declared before the mailer, so the mailer is
// destroyed first and its server outlives it.
class HtmlMailerTest : public ::testing::Test {
 protected:
  HtmlMailerTest() : mailer(ZK_TEST_ENTRY_POINTS(HTMLMailer), MailerTextArg) {
    Config("Hello=client.test");
    mailer.SetInt(ZK_HTMLMAILER_PROP_TIMEOUT, 20);
    mailer.SetText(ZK_HTMLMAILER_PROP_FROM, "s@x.org");
    mailer.SetText(ZK_HTMLMAILER_PROP_TO, "t@x.org");
    dir = fs::temp_directory_path() / ("zk_hm_" + std::to_string(std::rand()));
    fs::create_directories(dir / "img");
    std::ofstream(dir / "img" / "a.gif", std::ios::binary) << "GIF89a-image";
    // Saved before a test can change the current folder, which is state of the whole process and
    // would otherwise leak into later tests.
    saved_cwd = fs::current_path();
  }
  ~HtmlMailerTest() override {
    fs::current_path(saved_cwd);  // HTMLFile moves it
    // With an error code, remove_all reports a failure there and does not throw, as an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  int Config(const std::string& setting, std::string* answer = nullptr) {
    return mailer.CallText(ZK_HTMLMAILER_METHOD_CONFIG, setting, answer);
  }
  std::string Indexed(int id, int index) {
    // The getter returns text as a pointer packed into an integer. A null pointer becomes an empty
    // string, because a std::string must not be built from null.
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(HTMLMailer_Get(mailer.object(), id, index, nullptr)));
    return p ? p : "";
  }
  // Queues the whole SMTP dialogue before the peer starts, then points the mailer at the peer's
  // port. The returned string is shared with the script, which fills it during the send, so read
  // it after peer.Finish().
  std::shared_ptr<std::string> ExpectMail() {
    auto data = std::make_shared<std::string>();
    GreetMail(peer);
    AcceptMail(peer, "s@x.org", "t@x.org", data);
    QuitMail(peer);
    peer.Start();
    mailer.SetText(ZK_HTMLMAILER_PROP_MAIL_SERVER, "127.0.0.1");
    mailer.SetInt(ZK_HTMLMAILER_PROP_MAIL_PORT, peer.port());
    return data;
  }

  ScriptedPeer peer;
  ComponentHarness mailer;
  fs::path dir;
  fs::path saved_cwd;
};

TEST_F(HtmlMailerTest, ScanRewritesTheHtmlAndDerivesThePlainText) {
  struct Case {
    const char* html;
    const char* body;
    const char* plain;
  };
  // The rows run on one mailer, so each also shows that setting HTML replaces the body and plain
  // text of the row before. In a content id, a character such as "." or "/" becomes its decimal
  // code: "style.css" gives "style46css" and "/bg.gif" gives "47bg46gif". The rooted link stays as
  // it is, while the rooted background is rewritten.
  const Case cases[] = {
      {"a&lt;b", "a&lt;b", "a<b"},
      {"a&copy;b", "a&copy;b", "a&copy;b"},
      {"<p>x<br>y", "<p>x<br>y", "\r\n\r\nx\r\ny"},
      {"one  two", "one  two", "one two"},
      {"<pre>a  b</pre>", "<pre>a  b</pre>", "a  b"},
      {"<br/>", "<br></br>", "\r\n"},
      {"<a title='say \"hi\"'>t</a>", "<a title='say \"hi\"'>t</a>", "t"},
      {"<img src=\"http://h/x.gif\">", "<img src=\"http://h/x.gif\">", ""},
      {"<img src=\"data:image/gif;base64,R0&amp;\">", "<img src=\"data:image/gif;base64,R0&amp;\">",
       ""},
      {"<link href=\"style.css\">", "<link href=\"cid:style46css\">", ""},
      {"<link href=\"/style.css\">", "<link href=\"/style.css\">", ""},
      {"<body background=\"/bg.gif\">", "<body background=\"cid:47bg46gif\">", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mailer.SetText(ZK_HTMLMAILER_PROP_HTML, c.html), 0) << c.html;
    EXPECT_EQ(mailer.GetText(ZK_HTMLMAILER_PROP_HTML), c.body) << c.html;
    EXPECT_EQ(mailer.GetText(ZK_HTMLMAILER_PROP_MESSAGE_TEXT), c.plain) << c.html;
  }
}

TEST_F(HtmlMailerTest, ImagesAreCollectedOncePerReference) {
  mailer.SetText(ZK_HTMLMAILER_PROP_HTML,
                 "<img src=\"images/a.gif\"><img src=\"images/a.gif\"><img src=\"A.GIF\">"
                 "<img src=\"noext\"><img src=\"x.zzz\">");
  // Five references give four images: the repeated "images/a.gif" is stored once, while "A.GIF",
  // "noext" and "x.zzz" are entries of their own, kept in order of appearance.
  ASSERT_EQ(mailer.GetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT), 4);
  EXPECT_EQ(Indexed(ZK_HTMLMAILER_PROP_IMAGE_FILE, 0), "images/a.gif");
  EXPECT_EQ(Indexed(ZK_HTMLMAILER_PROP_IMAGE_ID, 0), "images47a46gif");
  EXPECT_EQ(Indexed(ZK_HTMLMAILER_PROP_IMAGE_TYPE, 0), "image/gif");
  // A name without an extension has an empty type, but an extension that is not recognised falls
  // back to a generic binary type.
  EXPECT_EQ(Indexed(ZK_HTMLMAILER_PROP_IMAGE_TYPE, 2), "");
  EXPECT_EQ(Indexed(ZK_HTMLMAILER_PROP_IMAGE_TYPE, 3), "application/binary");
  // The text <img src=" is 10 characters long, so the rewritten reference starts at offset 10, in
  // the first tag.
  EXPECT_EQ(mailer.GetText(ZK_HTMLMAILER_PROP_HTML).find("cid:images47a46gif"), 10u);
  // A refused count must leave the collected images as they are.
  EXPECT_EQ(mailer.SetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT, 257), 200);
  EXPECT_EQ(mailer.GetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT), 4);

  // With parsing off, the HTML is stored unchanged and the images of the earlier scan are dropped.
  mailer.SetInt(ZK_HTMLMAILER_PROP_PARSE_HTML, 0);
  mailer.SetText(ZK_HTMLMAILER_PROP_HTML, "<img src=\"a.gif\">");
  EXPECT_EQ(mailer.GetText(ZK_HTMLMAILER_PROP_HTML), "<img src=\"a.gif\">");
  EXPECT_EQ(mailer.GetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT), 0);
  EXPECT_EQ(Indexed(ZK_HTMLMAILER_PROP_IMAGE_FILE, 0), "");
  EXPECT_EQ(mailer.LastErrorCode(), 432);
  EXPECT_EQ(mailer.LastError(), "No images available.");
  // The same bad index gives 280 from CheckIndex but 432 as the last error after a read, so the
  // two codes are not interchangeable.
  EXPECT_EQ(HTMLMailer_CheckIndex(mailer.object(), ZK_HTMLMAILER_PROP_IMAGE_ID, 0), 280);
}

TEST_F(HtmlMailerTest, HtmlFileIsReadFromItsFolder) {
  std::ofstream(dir / "page.html") << "<p>Hi <img src=\"img/a.gif\">";
  EXPECT_EQ(mailer.SetText(ZK_HTMLMAILER_PROP_HTML_FILE, (dir / "page.html").string()), 0)
      << mailer.LastError();
  // The paragraph tag becomes two line breaks and the image adds no text, so the blank before it
  // ends the result.
  EXPECT_EQ(mailer.GetText(ZK_HTMLMAILER_PROP_MESSAGE_TEXT), "\r\n\r\nHi ");
  EXPECT_EQ(mailer.GetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT), 1);
  // A file in a folder that does not exist is never taken from the current one.
  fs::current_path(dir);
  // The current folder now contains a page.html, so falling back to the bare file name would
  // succeed and return 0 here.
  EXPECT_EQ(mailer.SetText(ZK_HTMLMAILER_PROP_HTML_FILE, (dir / "missing" / "page.html").string()),
            302);
  EXPECT_EQ(mailer.LastError(), "Can't open HTMLFile.");
}

// A tag past the parser's bound on attributes stops the scan: the HTML after it would be
// missing from the message, so the scan says so and nothing is sent or queued.
TEST_F(HtmlMailerTest, HtmlPastTheParsersBoundIsRefused) {
  // Builds a paragraph with the given number of attributes, followed by a bold "tail". Whether
  // "tail" turns up later shows if the scan got past the large tag.
  auto tag = [](int attributes) {
    std::string text = "<p";
    for (int i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "='v'";
    return text + ">first</p><b>tail</b>";
  };
  const std::string bound = "Too many attributes in one element: the limit is 256.";
  EXPECT_EQ(mailer.SetText(ZK_HTMLMAILER_PROP_HTML, tag(300)), ZK_ERR_LIMIT_REACHED);
  EXPECT_EQ(mailer.LastError(), bound);
  // The scan's error outlives the call that set the HTML: Send and the queue method return it
  // again. The peer has not been started yet, so no server is needed for the refusal.
  EXPECT_EQ(mailer.Call(ZK_HTMLMAILER_METHOD_SEND), ZK_ERR_LIMIT_REACHED);
  EXPECT_EQ(mailer.LastError(), bound);
  std::string name;
  EXPECT_EQ(mailer.CallText(ZK_HTMLMAILER_METHOD_QUEUE, dir.string(), &name), ZK_ERR_LIMIT_REACHED);
  int queued = 0;
  // Counts whatever is in the folder besides the image folder made by the fixture, so a partly
  // written queue file would be noticed too.
  for (const auto& entry : fs::directory_iterator(dir)) queued += entry.path() != dir / "img";
  EXPECT_EQ(queued, 0) << name;
  mailer.SetText(ZK_HTMLMAILER_PROP_HTML, "");
  std::ofstream(dir / "page.html") << tag(300);
  EXPECT_EQ(mailer.SetText(ZK_HTMLMAILER_PROP_HTML_FILE, (dir / "page.html").string()),
            ZK_ERR_LIMIT_REACHED);
  EXPECT_EQ(mailer.LastError(), bound);
  // Within the bound the whole HTML is scanned, and the message goes.
  mailer.SetText(ZK_HTMLMAILER_PROP_HTML_FILE, "");
  auto data = ExpectMail();
  // The limit is inclusive: 256 attributes pass where 300 failed.
  EXPECT_EQ(mailer.SetText(ZK_HTMLMAILER_PROP_HTML, tag(256)), 0) << mailer.LastError();
  EXPECT_NE(mailer.GetText(ZK_HTMLMAILER_PROP_HTML).find("<b>tail</b>"), std::string::npos);
  EXPECT_EQ(mailer.Call(ZK_HTMLMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(data->find("tail"), std::string::npos);
}

TEST_F(HtmlMailerTest, SendsRelatedAlternativeWithTheImage) {
  auto data = ExpectMail();
  // The HTML names the image by a relative path, which is found from the current folder when the
  // message is built.
  fs::current_path(dir);
  mailer.SetText(ZK_HTMLMAILER_PROP_HTML, "<p>Look: <img src=\"img/a.gif\"></p>");
  EXPECT_EQ(mailer.Call(ZK_HTMLMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(data->find("Content-Type: multipart/related;"), std::string::npos) << *data;
  EXPECT_NE(data->find("Content-Type: multipart/alternative;"), std::string::npos);
  EXPECT_NE(data->find("Content-Type: text/html"), std::string::npos);
  EXPECT_NE(data->find("Content-Id: <img47a46gif>"), std::string::npos) << *data;
  EXPECT_NE(data->find("R0lGODlhLWltYWdl"), std::string::npos);  // the image in base64
  EXPECT_NE(data->find("cid:img47a46gif"), std::string::npos);
  // The images stay for the next message; a queue afterwards is not cut short.
  EXPECT_EQ(mailer.GetInt(ZK_HTMLMAILER_PROP_IMAGE_COUNT), 1);
  // Queuing straight after the send reuses the same HTML and image list, so it fails if sending
  // had used them up.
  std::string name;
  EXPECT_EQ(mailer.CallText(ZK_HTMLMAILER_METHOD_QUEUE, dir.string(), &name), 0)
      << mailer.LastError();
}

TEST_F(HtmlMailerTest, AttachmentsWrapTheHtmlInMixed) {
  auto data = ExpectMail();
  mailer.SetText(ZK_HTMLMAILER_PROP_HTML, "<b>\xE9t\xE9</b>");
  Config("MessageTextEncoding=3");
  mailer.CallText(ZK_HTMLMAILER_METHOD_ADD_ATTACHMENT, (dir / "img" / "a.gif").string());
  EXPECT_EQ(mailer.Call(ZK_HTMLMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(data->find("Content-Type: multipart/mixed;"), std::string::npos) << *data;
  EXPECT_NE(data->find("Content-Type: multipart/alternative;"), std::string::npos);
  // 8-bit text in the nested body is copied, not encoded behind headers that name no encoding.
  EXPECT_NE(data->find("<b>\xE9t\xE9</b>"), std::string::npos) << *data;
}

TEST_F(HtmlMailerTest, WithoutHtmlAPlainMessageGoes) {
  auto data = ExpectMail();
  mailer.SetText(ZK_HTMLMAILER_PROP_MESSAGE_TEXT, "just text");
  mailer.SetText(ZK_HTMLMAILER_PROP_OTHER_HEADERS, "X-A: 1");
  EXPECT_EQ(mailer.Call(ZK_HTMLMAILER_METHOD_SEND), 0) << mailer.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(data->find("MIME-Version"), std::string::npos);
  // The captured data includes the line with a single dot that ends an SMTP message, so this also
  // proves that nothing follows the text.
  EXPECT_NE(data->find("X-A: 1\r\n\r\njust text\r\n.\r\n"), std::string::npos) << *data;
  EXPECT_EQ(mailer.Call(ZK_HTMLMAILER_METHOD_RESET_HEADERS), 0);
  EXPECT_EQ(mailer.GetText(ZK_HTMLMAILER_PROP_OTHER_HEADERS), "");
}

}  // namespace
}  // namespace zentrik::test
