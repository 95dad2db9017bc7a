// WebForm and WebUpload against a real web server that parses what they send.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/component_harness.h"
#include "support/http_events.h"
#include "zentrik/webform.h"
#include "zentrik/webupload.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

// Sends variables and files through WebForm and WebUpload to a page that echoes what it parsed,
// then compares the echo with the exact text expected. The fixture fails a test at once when the
// environment gives no address for the page. AddPair and NoBodyLimit call the raw entry points
// with addresses, while the other steps go through ComponentHarness. The echo is read back from
// the transferred data after each submit.
std::string FormUrl() {
  const char* url = std::getenv("ZENTRIK_INTEROP_FORM_URL");
  return url ? url : "";
}

// Literals passed as a or b become temporary strings that live until the whole call expression
// ends, so their addresses hold while run uses them.
int AddPair(ComponentHarness& c, int (*run)(zk_object*, int, int, int64_t*, int*), int method,
            const std::string& a, const std::string& b) {
  int64_t values[2] = {reinterpret_cast<intptr_t>(a.c_str()),
                       reinterpret_cast<intptr_t>(b.c_str())};
  int lengths[2] = {0, 0};
  return run(c.object(), method, 2, values, lengths);
}

// The limit is handed over as the address of a 64-bit value, not as the value itself.
void NoBodyLimit(ComponentHarness& c, int (*set)(zk_object*, int, int, int64_t, int), int id) {
  int64_t no_limit = 0;
  set(c.object(), id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(&no_limit)), 0);
}

class FormInterop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(FormUrl().empty()) << "run through scripts/interop"; }
};

TEST_F(FormInterop, EveryEncodingArrivesAsTheFormsVariables) {
  ComponentHarness form(ZK_TEST_ENTRY_POINTS(WebForm), HttpTextArg);
  form.SetInt(ZK_WEBFORM_PROP_TIMEOUT, 20);
  NoBodyLimit(form, WebForm_Set, ZK_WEBFORM_PROP_TRANSFERRED_DATA_LIMIT);
  // Holds what form encoding can garble: a space, the separators & and =, a plus that must not
  // turn into a space, a literal %20 that must not be decoded, and a two-byte UTF-8 character.
  const std::string odd = "a b&c=d+e~\xC3\xA9%20*@";
  ASSERT_EQ(AddPair(form, WebForm_Do, ZK_WEBFORM_METHOD_ADD_FORM_VAR, "plain", "1"), 0);
  ASSERT_EQ(AddPair(form, WebForm_Do, ZK_WEBFORM_METHOD_ADD_FORM_VAR, "odd", odd), 0);
  const struct {
    int encoding;
    const char* expected_head;
  } cases[] = {{0, "POST\nPOST "}, {1, "POST\nPOST "}, {2, "GET\nGET "}};
  for (const auto& c : cases) {
    ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_ENCODING, c.encoding), 0);
    ASSERT_EQ(form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, FormUrl()), 0)
        << c.encoding << ": " << form.LastError();
    const std::string kind = c.encoding == 2 ? "GET " : "POST ";
    // For encoding 2 the echo is "GET", then "GET plain=1" and "GET odd=...", one per line; substr
    // drops the blank for the method line.
    EXPECT_EQ(
        form.GetBytes(ZK_WEBFORM_PROP_TRANSFERRED_DATA),
        kind.substr(0, kind.size() - 1) + "\n" + kind + "plain=1\n" + kind + "odd=" + odd + "\n")
        << c.encoding;
  }
  // A value with line breaks goes unchanged in a multipart body.
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_FORM_VAR_COUNT, 0), 0);
  ASSERT_EQ(AddPair(form, WebForm_Do, ZK_WEBFORM_METHOD_ADD_FORM_VAR, "text", "l1\r\nl2\r\n"), 0);
  ASSERT_EQ(form.SetInt(ZK_WEBFORM_PROP_ENCODING, 1), 0);
  ASSERT_EQ(form.CallText(ZK_WEBFORM_METHOD_SUBMIT_TO, FormUrl()), 0) << form.LastError();
  EXPECT_EQ(form.GetBytes(ZK_WEBFORM_PROP_TRANSFERRED_DATA), "POST\nPOST text=l1\r\nl2\r\n\n");
}

TEST_F(FormInterop, UploadedFilesArriveByteForByte) {
  const fs::path dir = fs::temp_directory_path() / ("zk_wupi_" + std::to_string(std::rand()));
  fs::create_directories(dir);
  std::string data;
  // The product alone repeats every 256 bytes; the quotient shifts each block by one, so byte 0 is
  // 0 and byte 256 is 1, and a lost or swapped block shows.
  for (int i = 0; i < 300000; ++i) data.push_back(static_cast<char>((i * 7 + i / 256) % 256));
  const std::string big = (dir / "data.bin").string();
  const std::string small = (dir / "note.txt").string();
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // upload reads it.
  std::ofstream(big, std::ios::binary) << data;
  std::ofstream(small, std::ios::binary) << "short note\r\n";
  {
    ComponentHarness up(ZK_TEST_ENTRY_POINTS(WebUpload), HttpTextArg);
    up.SetInt(ZK_WEBUPLOAD_PROP_TIMEOUT, 20);
    NoBodyLimit(up, WebUpload_Set, ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA_LIMIT);
    ASSERT_EQ(AddPair(up, WebUpload_Do, ZK_WEBUPLOAD_METHOD_ADD_FORM_VAR, "title", "two files"), 0);
    ASSERT_EQ(AddPair(up, WebUpload_Do, ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR, "data", big), 0);
    ASSERT_EQ(AddPair(up, WebUpload_Do, ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR, "note", small), 0);
    ASSERT_EQ(up.CallText(ZK_WEBUPLOAD_METHOD_UPLOAD_TO, FormUrl()), 0) << up.LastError();
    // Only the base names travel, not the folder; "short note" with its CR LF makes the 12 bytes.
    EXPECT_EQ(up.GetBytes(ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA),
              "POST\nPOST title=two files\nFILE data data.bin 0 300000\n" + data +
                  "\nFILE note note.txt 0 12\nshort note\r\n\n");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace zentrik::test
