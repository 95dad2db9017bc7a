// WebUpload through its public header, against a scripted web server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "http/form_server.h"
#include "support/component_harness.h"
#include "support/http_events.h"
#include "zentrik/webupload.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

// Tests WebUpload by comparing the multipart body it sends, the progress events it raises and the
// temporary files it leaves behind. Variables and files are gathered in two lists, the body is
// built in a file under the configured temporary folder, and the upload sends it to the scripted
// server. Lists and URL persist between uploads. The predicate here tells the harness which event
// arguments are text: the remainder by ZK_WIDE maps the UTF-16 event id to the plain one, so
// UploadProgress has no text argument in either form, and HttpTextArg decides for the other
// events.
bool UploadTextArg(int id, int index) {
  return id % ZK_WIDE != ZK_WEBUPLOAD_EVENT_UPLOAD_PROGRESS && HttpTextArg(id, index);
}

class WebUploadTest : public ::testing::Test {
 protected:
  WebUploadTest() : up(ZK_TEST_ENTRY_POINTS(WebUpload), UploadTextArg) {
    up.SetInt(ZK_WEBUPLOAD_PROP_TIMEOUT, 10);
    dir = fs::temp_directory_path() / ("zk_wup_" + std::to_string(std::rand()));
    // Kept apart from the files that tests create in dir, so that counting its entries finds only
    // what the component left there.
    temp = dir / "tmp";
    fs::create_directories(temp);
    // Setting a value answers with empty text; naming a setting without a value answers with its
    // current value.
    EXPECT_EQ(Config("TempFilePath=" + temp.string()), "");
  }
  ~WebUploadTest() override {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir, ignored);
  }
  std::string Config(const std::string& setting) {
    std::string answer;
    // The answer text is the return value, so the call's own result is kept in last_config for
    // tests that need it.
    last_config = up.CallText(ZK_WEBUPLOAD_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  std::string MakeFile(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Binary mode keeps Windows from changing line breaks in the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  int Add(int method, const std::string& a, const std::string& b) {
    // Both kinds of entry take two texts, passed as pointers that must stay valid until the call
    // returns.
    int64_t values[2] = {reinterpret_cast<intptr_t>(a.c_str()),
                         reinterpret_cast<intptr_t>(b.c_str())};
    int lengths[2] = {0, 0};
    return WebUpload_Do(up.object(), method, 2, values, lengths);
  }
  int AddFile(const std::string& var, const std::string& path) {
    return Add(ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR, var, path);
  }
  int AddVar(const std::string& name, const std::string& value) {
    return Add(ZK_WEBUPLOAD_METHOD_ADD_FORM_VAR, name, value);
  }
  std::string IndexedText(int id, int index) {
    return reinterpret_cast<const char*>(
        static_cast<intptr_t>(WebUpload_Get(up.object(), id, index, nullptr)));
  }
  int UploadTo(const std::string& path) {
    return up.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, server.Url(path));
  }
  size_t TempFiles() const {
    // The empty braces stand for the end iterator, so the distance is the number of entries in the
    // folder.
    return static_cast<size_t>(std::distance(fs::directory_iterator(temp), {}));
  }
  std::string Boundary() {
    const std::string type = up.GetText(ZK_WEBUPLOAD_PROP_CONTENT_TYPE);
    // Unlike WebForm's, this boundary is not in quotes, so everything after the prefix belongs to
    // it. For an empty upload that is nothing.
    const std::string prefix = "multipart/form-data; boundary=";
    EXPECT_EQ(type.substr(0, prefix.size()), prefix);
    return type.substr(prefix.size());
  }
  // The UploadProgress values and the sending Transfer percentages, in order.
  std::vector<std::string> Progress() {
    std::vector<std::string> out;
    for (const Event& e : up.events()) {
      if (e.id == ZK_WEBUPLOAD_EVENT_UPLOAD_PROGRESS) out.push_back("P" + std::to_string(e.Int(0)));
      if (e.id == ZK_WEBUPLOAD_EVENT_START_TRANSFER) out.push_back("S" + std::to_string(e.Int(0)));
      if (e.id == ZK_WEBUPLOAD_EVENT_END_TRANSFER) out.push_back("E" + std::to_string(e.Int(0)));
      // Argument 0 is the direction and argument 2 the percentage. Transfer events of the reply
      // are left out, while start and end are recorded for both directions.
      if (e.id == ZK_WEBUPLOAD_EVENT_TRANSFER && e.Int(0) == 0)
        out.push_back("T" + std::to_string(e.Int(2)));
    }
    return out;
  }

  fs::path dir, temp;
  int last_config = 0;
  FormServer server;
  // Declared last, so the component is destroyed before the server. The folder goes even earlier,
  // as the fixture's destructor body runs before any member is destroyed.
  ComponentHarness up;
};

TEST_F(WebUploadTest, StartsWithItsDefaultsAndChecksItsLists) {
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT), 0);
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_FORM_VAR_COUNT), 0);
  EXPECT_EQ(up.GetText(ZK_WEBUPLOAD_PROP_CONTENT_TYPE), "");
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_IDLE), 1);
  EXPECT_EQ(*reinterpret_cast<int64_t*>(static_cast<intptr_t>(
                WebUpload_Get(up.object(), ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA_LIMIT, 0, nullptr))),
            65536);
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_PROXY_PORT), 80);
  EXPECT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_IDLE, 0), -1);
  EXPECT_EQ(up.Call(1), 0);
  {
    // The fixture has already changed the timeout and the temporary folder, so their defaults need
    // an untouched instance.
    ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(WebUpload), UploadTextArg);
    EXPECT_EQ(fresh.GetInt(ZK_WEBUPLOAD_PROP_TIMEOUT), 60);
    // A value other than the expected one, so the check proves that the call wrote an empty
    // answer.
    std::string answer = "unset";
    EXPECT_EQ(fresh.CallText(ZK_WEBUPLOAD_METHOD_CONFIG, "TempFilePath", &answer), 0);
    EXPECT_EQ(answer, "");
  }
  // The lower-case spelling shows that setting names are matched without regard to case.
  EXPECT_EQ(Config("tempfilepath"), temp.string());

  for (int id : {ZK_WEBUPLOAD_PROP_FILE_NAME, ZK_WEBUPLOAD_PROP_FILE_VAR_NAME,
                 ZK_WEBUPLOAD_PROP_FORM_VAR_NAME, ZK_WEBUPLOAD_PROP_FORM_VAR_VALUE})
    EXPECT_EQ(WebUpload_CheckIndex(up.object(), id, 0), 280) << id;
  EXPECT_EQ(IndexedText(ZK_WEBUPLOAD_PROP_FILE_NAME, 0), "");
  EXPECT_EQ(up.LastErrorCode(), 432);
  EXPECT_EQ(up.LastError(), "Invalid file index (out of range).");
  EXPECT_EQ(up.SetText(ZK_WEBUPLOAD_PROP_FROM, "me"), 0);
  // The error text moves from the file message to the form variable message while the code stays
  // 0, so a failed write replaces the text alone.
  EXPECT_EQ(WebUpload_Set(up.object(), ZK_WEBUPLOAD_PROP_FORM_VAR_NAME, 0,
                          reinterpret_cast<intptr_t>("x"), 0),
            432);
  EXPECT_EQ(up.LastErrorCode(), 0);
  EXPECT_EQ(up.LastError(), "Invalid form variable index (out of range).");

  // Adding does not look for the file; a missing path matters only when the upload starts.
  ASSERT_EQ(AddFile("doc", "a/b.txt"), 0);
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT, 2), 0);
  EXPECT_EQ(IndexedText(ZK_WEBUPLOAD_PROP_FILE_VAR_NAME, 0), "doc");
  EXPECT_EQ(IndexedText(ZK_WEBUPLOAD_PROP_FILE_NAME, 0), "a/b.txt");
  EXPECT_EQ(IndexedText(ZK_WEBUPLOAD_PROP_FILE_NAME, 1), "");
  EXPECT_EQ(WebUpload_CheckIndex(up.object(), ZK_WEBUPLOAD_PROP_FILE_NAME, 1), 0);
  ASSERT_EQ(AddVar("v", "1"), 0);
  EXPECT_EQ(up.Call(ZK_WEBUPLOAD_METHOD_RESET), 0);
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT), 0);
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_FORM_VAR_COUNT), 0);
}

TEST_F(WebUploadTest, SendsVariablesThenFilesByteForByte) {
  server.Serve({OkReply(), OkReply(), OkReply()});
  // The length is given because the data starts with a zero byte, where a plain literal would end.
  // The line break followed by two dashes resembles the start of a delimiter and must pass
  // unchanged.
  std::string bytes("\x00\x01\r\n--x\xff", 8);
  const std::string path = MakeFile("report.pdf", bytes);
  ASSERT_EQ(AddVar("v", "1 2\r\n"), 0);
  ASSERT_EQ(AddFile("doc\"\r\nX: 1", path), 0);
  ASSERT_EQ(UploadTo("/up"), 0) << up.LastError();
  const std::string b = Boundary();
  // 27 dashes and the 8 letters of the word make the 35 characters compared.
  EXPECT_EQ(b.substr(0, 35), "---------------------------boundary");
  // Only the last component of the local path is announced as the file name. The value's own line
  // break stays, and the one that opens the next delimiter follows it.
  EXPECT_EQ(server.Body(0), "--" + b + "\r\nContent-Disposition: form-data; name=\"v\"\r\n\r\n" +
                                "1 2\r\n" + "\r\n--" + b +
                                "\r\nContent-Disposition: form-data; name=\"doc%22%0D%0AX: 1\"; "
                                "filename=\"report.pdf\"\r\nContent-Type: "
                                "application/octet-stream\r\n\r\n" +
                                bytes + "\r\n--" + b + "--\r\n");
  EXPECT_NE(server.Head(0).find("\r\nContent-Type: multipart/form-data; boundary=" + b + "\r\n"),
            std::string::npos);
  EXPECT_EQ(TempFiles(), 0u);

  // A second upload sends the same set under a new boundary.
  ASSERT_EQ(up.Call(ZK_WEBUPLOAD_METHOD_UPLOAD), 0) << up.LastError();
  const std::string b1 = Boundary();
  EXPECT_NE(b1, b);
  std::string again = server.Body(0);
  // Puts the second boundary in place of each occurrence of the first and moves on past the
  // inserted text, which gives the body the second upload should have sent.
  for (size_t at = 0; (at = again.find(b, at)) != std::string::npos; at += b1.size())
    again.replace(at, b.size(), b1);
  EXPECT_EQ(server.Body(1), again);

  // Entries with empty names and paths: file parts with empty names and no data.
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_FORM_VAR_COUNT, 0), 0);
  // Going through 0 first drops the report entry. Setting the count to 1 directly would have kept
  // it, since the list already held one file.
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT, 0), 0);
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT, 1), 0);
  ASSERT_EQ(up.Call(ZK_WEBUPLOAD_METHOD_UPLOAD), 0) << up.LastError();
  const std::string b2 = Boundary();
  // An empty path counts as a file without data, whereas a path that names a missing file fails
  // with 283.
  EXPECT_EQ(server.Body(2), "--" + b2 +
                                "\r\nContent-Disposition: form-data; name=\"\"; filename=\"\"\r\n"
                                "Content-Type: application/octet-stream\r\n\r\n\r\n--" +
                                b2 + "--\r\n");
  EXPECT_EQ(server.peer.Finish(), "");
}

TEST_F(WebUploadTest, AnEmptyUploadHasAnEmptyBodyAndBoundary) {
  server.Serve({OkReply()});
  ASSERT_EQ(UploadTo("/empty"), 0) << up.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  EXPECT_EQ(up.GetText(ZK_WEBUPLOAD_PROP_CONTENT_TYPE), "multipart/form-data; boundary=");
  // With both lists empty not even a closing delimiter is written, and the header announces a
  // length of 0.
  EXPECT_EQ(server.Body(0), "");
  EXPECT_NE(server.Head(0).find("\r\nContent-Length: 0\r\n"), std::string::npos);
}

TEST_F(WebUploadTest, ATemporaryFolderBeyondAsciiServesAnyCodePage) {
#ifdef _WIN32
  // The folder is named in the system's code page, as the system names the body file.
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western system code page";
  // In code page 1252 the byte E9 is the accented letter that the final check spells as U+00E9.
  const std::string folder = temp.string() + "\\caf\xe9";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  Config("TempFilePath=" + folder);
  // In UTF-8 this lone byte E9 is not a valid character, so reading the folder's name in the
  // component's own code page would not find the folder.
  Config("CodePage=65001");
  ASSERT_EQ(last_config, 0);
  ASSERT_EQ(up.GetInt(ZK_ID_CODE_PAGE), 65001);
  server.Serve({OkReply()});
  ASSERT_EQ(AddVar("v", "1"), 0);
  ASSERT_EQ(UploadTo("/cp"), 0) << up.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  EXPECT_NE(server.Body(0).find("name=\"v\"\r\n\r\n1\r\n"), std::string::npos);
  // The wide path reaches the folder whatever the code page, and an empty folder means the body
  // file was removed.
  EXPECT_TRUE(fs::is_empty(temp / fs::path(L"caf\u00e9")));
#else
  GTEST_SKIP() << "system code pages name files on Windows only";
#endif
}

TEST_F(WebUploadTest, ProgressFollowsTheBlocksOfTheBody) {
  server.Serve({OkReply("reply body")});
  // With its headers and delimiters the body is slightly over 40000 bytes, which makes two full
  // blocks of 16384 and a shorter third one.
  ASSERT_EQ(AddFile("f", MakeFile("big.bin", std::string(40000, 'z'))), 0);
  ASSERT_EQ(UploadTo("/p"), 0) << up.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  const double total = static_cast<double>(server.Body(0).size());
  std::vector<std::string> expected = {"P0", "S0"};
  for (double sent = 0; sent < total;) {
    sent = std::min(sent + 16384, total);
    // The added 1.0 and the cap of 99 hold 100 back until the body is complete. For a total of
    // 40200 the divisor is 403, so the three blocks report 40, 81 and 99.
    const int p = std::min(99, static_cast<int>(sent / (total / 100.0 + 1.0)));
    expected.push_back("P" + std::to_string(p));
    expected.push_back("T" + std::to_string(p));
  }
  expected.push_back("P100");
  expected.push_back("E0");
  // The reply's own transfer (direction 1) raises no UploadProgress.
  expected.push_back("S1");
  expected.push_back("E1");
  EXPECT_EQ(Progress(), expected);
  // Two opening events, two for each of three blocks, and four at the end make 12. This guards
  // against a loop that ran for another number of blocks.
  EXPECT_EQ(expected.size(), 12u);
}

TEST_F(WebUploadTest, FailuresSendNothingAndLeaveNoTemporaryFile) {
  // Nothing is expected to listen there, so a connection attempt would end in a different error
  // from the ones checked below.
  const std::string unreachable = "http://127.0.0.1:1/x";
  ASSERT_EQ(AddVar("v", "1"), 0);
  const std::string missing = (dir / "missing.bin").string();
  ASSERT_EQ(AddFile("f", missing), 0);
  EXPECT_EQ(up.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, unreachable), 283);
  EXPECT_EQ(up.LastError(), "File not found: " + missing);
  EXPECT_EQ(TempFiles(), 0u);

  // Removes the missing file, so that the next failure can only come from the temporary folder.
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT, 0), 0);
  Config("TempFilePath=" + (dir / "no" / "such").string());
  EXPECT_EQ(up.Call(ZK_WEBUPLOAD_METHOD_UPLOAD), 160);
  EXPECT_EQ(up.LastError(), "Can't create temp file.");
  Config("TempFilePath=" + temp.string());

  // The setter accepts -1, and the refusal comes when an upload is started.
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_TIMEOUT, -1), 0);
  EXPECT_EQ(up.Call(ZK_WEBUPLOAD_METHOD_UPLOAD), 702);
  EXPECT_EQ(up.LastError(), "This operation cannot be performed in a non-blocking manner.");
  EXPECT_EQ(TempFiles(), 0u);
  // All three failures come before the first progress event.
  EXPECT_TRUE(up.events().empty());

  // A refused request still removes the body file.
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_TIMEOUT, 10), 0);
  server.Serve({"HTTP/1.1 500 Broken\r\nContent-Length: 0\r\n\r\n"});
  // The server's 500 turns into error 151, though the whole body had been sent by then.
  EXPECT_EQ(UploadTo("/fail"), 151);
  EXPECT_EQ(server.peer.Finish(), "");
  EXPECT_NE(server.Body(0).find("name=\"v\""), std::string::npos);
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(WebUploadTest, ActionsFromInsideAnUpload) {
  server.Serve({OkReply(), OkReply()});
  ASSERT_EQ(AddFile("f", MakeFile("a.txt", "abc")), 0);
  ASSERT_EQ(AddVar("v", "1"), 0);
  const std::string url = server.Url("/busy");
  int upload = -1, upload_to = -1, reset = -1, idle = -1, files = -1;
  std::string url_inside;
  up.OnEvent([&](const Event& e) {
    // Runs at the first progress event only, since upload no longer holds -1 after that.
    if (e.id != ZK_WEBUPLOAD_EVENT_UPLOAD_PROGRESS || upload != -1) return;
    idle = up.GetInt(ZK_WEBUPLOAD_PROP_IDLE);
    upload = up.Call(ZK_WEBUPLOAD_METHOD_UPLOAD);
    upload_to = up.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, "http://127.0.0.1:1/other");
    url_inside = up.GetText(ZK_WEBUPLOAD_PROP_URL);
    reset = up.Call(ZK_WEBUPLOAD_METHOD_RESET);
    files = up.GetInt(ZK_WEBUPLOAD_PROP_FILE_COUNT);
  });
  ASSERT_EQ(up.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, url), 0) << up.LastError();
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(upload, 143);
  EXPECT_EQ(upload_to, 143);
  EXPECT_EQ(url_inside, url);
  EXPECT_EQ(reset, 143);
  // The refused reset keeps the file list here, whereas WebForm's empties its variables even when
  // it answers 143.
  EXPECT_EQ(files, 1);
  EXPECT_EQ(up.GetInt(ZK_WEBUPLOAD_PROP_IDLE), 1);

  // An interrupt from inside ends the upload with 301 and removes the body file.
  up.OnEvent([&](const Event& e) {
    // Progress 0 is reported before the transfer starts, so the interrupt arrives while the body
    // file exists but has not been sent.
    if (e.id == ZK_WEBUPLOAD_EVENT_UPLOAD_PROGRESS && e.Int(0) == 0)
      up.Call(ZK_WEBUPLOAD_METHOD_INTERRUPT);
  });
  EXPECT_EQ(up.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, url), 301);
  EXPECT_EQ(TempFiles(), 0u);
  server.peer.Finish();
}

TEST_F(WebUploadTest, EveryUploadStartsADigestHandshakeAfresh) {
  // Each upload needs a challenge and a success, which makes four requests that each carry the
  // file.
  server.Serve({DigestChallenge(), OkReply(), DigestChallenge(), OkReply()});
  ASSERT_EQ(up.SetInt(ZK_WEBUPLOAD_PROP_AUTH_SCHEME, 1), 0);
  ASSERT_EQ(up.SetText(ZK_WEBUPLOAD_PROP_USER, "u"), 0);
  ASSERT_EQ(up.SetText(ZK_WEBUPLOAD_PROP_PASSWORD, "p"), 0);
  ASSERT_EQ(AddFile("f", MakeFile("a.txt", "abc")), 0);
  ASSERT_EQ(UploadTo("/d"), 0) << up.LastError();
  ASSERT_EQ(up.Call(ZK_WEBUPLOAD_METHOD_UPLOAD), 0) << up.LastError();
  EXPECT_EQ(server.peer.Finish(), "");
  server.ExpectTwoHandshakes("abc");
  // Each of the four legs sends the body, and reports its progress alike.
  const std::vector<std::string> progress = Progress();
  ASSERT_FALSE(progress.empty());
  // A leg runs from its own "P0" to the next one, so the search starts at the second entry. If
  // there were no other "P0", the leg would be the whole list and the size check would fail.
  const std::vector<std::string> leg(progress.begin(),
                                     std::find(progress.begin() + 1, progress.end(), "P0"));
  ASSERT_EQ(progress.size(), 4 * leg.size());
  for (size_t i = 0; i < progress.size(); ++i) EXPECT_EQ(progress[i], leg[i % leg.size()]) << i;
}

}  // namespace
}  // namespace zentrik::test
