// The MIME component through its public interface only.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "api_test_helpers.h"
#include "support/test_files.h"
#include "zentrik/mime.h"

namespace zentrik::test {
namespace {

namespace fs = std::filesystem;

// One MIME object, a folder of its own, and the events it raised.
class Mime {
 public:
  // The component receives the address of this object as its event context, so a Mime has to stay
  // where it was constructed. Pointing the temporary path at the test's folder puts decoded files
  // where they are removed with it.
  explicit Mime(const fs::path& dir) : dir_(dir) {
    object_ = MIME_Create(&Mime::OnEvent, this);
    Config("TempFilePath=" + dir.string());
  }
  ~Mime() {
    // Creation may have failed and left the pointer null.
    if (object_) MIME_Destroy(object_);
  }

  // The C interface takes a plain function, so the object comes back through the context pointer.
  // A header event is recorded as "number|name|value"; the name is read up to its terminator and
  // the value by its given length.
  static int ZK_CALL OnEvent(void* context, int id, int count, int64_t* values, int* lengths) {
    auto* self = static_cast<Mime*>(context);
    if (id == ZK_MIME_EVENT_HEADER && count == 3) {
      self->headers.push_back(std::to_string(values[0]) + "|" + Text(values[1]) + "|" +
                              std::string(Text(values[2]), static_cast<size_t>(lengths[2])));
    } else if (id == ZK_MIME_EVENT_PROGRESS && count == 1) {
      self->progress.push_back(static_cast<int>(values[0]));
    }
    // Runs after the event has been recorded, so a handler can look at the lists as well as call
    // back into the component.
    if (self->handler) self->handler(id);
    return 0;
  }

  int Do(int id) { return MIME_Do(object_, id, 0, nullptr, nullptr); }
  // The first value carries the setting in and the second brings the answer out. A plain name such
  // as "IncludeHeaders" asks for the current value, while "name=value" changes it.
  std::string Config(const std::string& setting) {
    int64_t values[2] = {Arg(setting.c_str()), 0};
    int lengths[3] = {};
    EXPECT_EQ(MIME_Do(object_, ZK_MIME_METHOD_CONFIG, 2, values, lengths), 0) << setting;
    return values[1] ? Text(values[1]) : "";
  }
  // Passes the real size, so data with zero bytes inside arrives whole. Use this for messages and
  // part bodies, and SetText for ordinary names.
  int SetBytes(int id, const std::string& bytes, int index = 0) {
    return MIME_Set(object_, id, index, Arg(bytes.data()), static_cast<int>(bytes.size()));
  }
  int SetText(int id, const std::string& text, int index = 0) {
    // A length of 0 leaves the end of the text to its terminator.
    return MIME_Set(object_, id, index, Arg(text.c_str()), 0);
  }
  int SetInt(int id, int value, int index = 0) { return MIME_Set(object_, id, index, value, 0); }
  // The getter has one 64-bit result for numbers and pointers alike, so the caller has to pick the
  // helper that fits the property.
  int GetInt(int id, int index = 0) {
    return static_cast<int>(MIME_Get(object_, id, index, nullptr));
  }
  std::string GetText(int id, int index = 0) {
    const char* p = Text(MIME_Get(object_, id, index, nullptr));
    return p ? p : "";
  }
  std::string GetBytes(int id, int index = 0, int* length_out = nullptr) {
    // Starts at -1 so that a property which reports no length gives an empty string and not a read
    // of unknown size.
    int length = -1;
    const char* p = Text(MIME_Get(object_, id, index, &length));
    if (length_out) *length_out = length;
    return p && length >= 0 ? std::string(p, static_cast<size_t>(length)) : std::string();
  }
  std::u16string GetWide(int id, int index = 0) {
    // Adding ZK_WIDE to a property id asks for its UTF-16 form, where the result points to 16-bit
    // characters.
    const char16_t* p = WideText(MIME_Get(object_, id + ZK_WIDE, index, nullptr));
    return p ? p : u"";
  }
  int LastCode() { return MIME_GetLastErrorCode(object_); }
  std::string LastError() { return MIME_GetLastError(object_); }

  zk_object* object_ = nullptr;
  fs::path dir_;
  std::vector<std::string> headers;
  std::vector<int> progress;
  std::function<void(int)> handler;
};

class MimeApi : public ::testing::Test {
 protected:
  // Names inside the scratch folder, which belongs to a single test, so tests can reuse names such
  // as "data.bin".
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  std::string WriteFile(const std::string& name, const std::string& data) const {
    return folder_.Write(name, data);
  }

  // A message of a text part and a binary attachment, built into memory with its headers.
  std::string BuildTwoParts(Mime& m, const std::string& attachment) {
    // Puts the header fields into the message itself. Without them a reader would have to be given
    // the boundary separately before it could find the parts.
    m.Config("IncludeHeaders=true");
    EXPECT_EQ(m.SetInt(ZK_MIME_PROP_PART_COUNT, 2), 0);
    EXPECT_EQ(m.SetBytes(ZK_MIME_PROP_PART_DECODED_STRING, "Hello,\r\nsee attached.\r\n", 0), 0);
    EXPECT_EQ(m.SetText(ZK_MIME_PROP_PART_DECODED_FILE, WriteFile("report.pdf", attachment), 1), 0);
    EXPECT_EQ(m.Do(ZK_MIME_METHOD_ENCODE_TO_STRING), 0) << m.LastError();
    return m.GetBytes(ZK_MIME_PROP_MESSAGE);
  }

  // Has to stay above dir_, which is a reference obtained from this member and is initialised
  // after it.
  ScratchFolder folder_{"mime_api_"};
  const fs::path& dir_ = folder_.path();
};

TEST_F(MimeApi, BuildsAndParsesAMessageWithAnAttachment) {
  const std::string attachment = Pattern(70000);
  Mime out(dir_);
  const std::string built = BuildTwoParts(out, attachment);
  // The file part's type and encoding come from its extension.
  EXPECT_EQ(out.GetInt(ZK_MIME_PROP_PART_ENCODING, 1), ZK_MIME_ENCODING_BASE64);
  EXPECT_EQ(out.GetText(ZK_MIME_PROP_PART_CONTENT_TYPE, 1), "application/pdf");
  EXPECT_EQ(out.GetText(ZK_MIME_PROP_PART_CONTENT_TYPE, 0), "text/plain");
  EXPECT_TRUE(built.starts_with("MIME-Version: 1.0\r\nContent-Type: multipart/mixed;"));
  EXPECT_EQ(out.GetText(ZK_MIME_PROP_CONTENT_TYPE), "multipart/mixed");
  EXPECT_FALSE(out.GetText(ZK_MIME_PROP_BOUNDARY).empty());
  EXPECT_FALSE(out.progress.empty());
  // Progress may be reported in several steps, but the last one has to be 100.
  EXPECT_EQ(out.progress.back(), 100);

  Mime in(dir_);
  ASSERT_EQ(in.SetBytes(ZK_MIME_PROP_MESSAGE, built), 0);
  ASSERT_EQ(in.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << in.LastError();
  // The reads below use part 1, so a wrong count ends the test here.
  ASSERT_EQ(in.GetInt(ZK_MIME_PROP_PART_COUNT), 2);
  // Header events: the message's fields first, then each part's.
  ASSERT_GE(in.headers.size(), 5u);
  EXPECT_EQ(in.headers[0], "0|MIME-Version|1.0");
  EXPECT_TRUE(in.headers[1].starts_with("0|Content-Type|multipart/mixed;"));
  // The number in front is 0 for the message and for the first part alike, so the position in the
  // list tells them apart: the message's two fields come first.
  EXPECT_EQ(in.headers[2], "0|Content-Type|text/plain");
  EXPECT_EQ(in.GetInt(ZK_MIME_PROP_MESSAGE_HEADER_COUNT), 2);
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_MESSAGE_HEADER_FIELD, 0), "MIME-Version");
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_MESSAGE_HEADER_VALUE, 0), "1.0");

  EXPECT_EQ(in.GetBytes(ZK_MIME_PROP_PART_DECODED_STRING, 0), "Hello,\r\nsee attached.\r\n");
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_PART_CONTENT_TYPE, 1), "application/pdf");
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_PART_FILENAME, 1), "report.pdf");
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_PART_NAME, 1), "report.pdf");
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_PART_CONTENT_DISPOSITION, 1), "attachment");
  EXPECT_EQ(in.GetInt(ZK_MIME_PROP_PART_ENCODING, 1), ZK_MIME_ENCODING_BASE64);
  // Reading this property decodes the part into a file in the temporary folder and returns its
  // path. An empty path means that it failed, with the reason in the last error.
  const std::string file = in.GetText(ZK_MIME_PROP_PART_DECODED_FILE, 1);
  ASSERT_FALSE(file.empty()) << in.LastError();
  // Compared inside EXPECT_TRUE so that a mismatch does not print 70000 bytes twice.
  EXPECT_TRUE(ReadFile(file) == attachment);
  // The size counts decoded bytes, not the longer base64 text in the message.
  EXPECT_EQ(in.GetInt(ZK_MIME_PROP_PART_SIZE, 1), 70000);
  EXPECT_TRUE(in.GetBytes(ZK_MIME_PROP_PART_DECODED_STRING, 1) == attachment);
}

TEST_F(MimeApi, BuildsAndParsesFiles) {
  const std::string attachment = Pattern(100000);
  Mime out(dir_);
  out.Config("IncludeHeaders=true");
  out.SetInt(ZK_MIME_PROP_PART_COUNT, 2);
  out.SetBytes(ZK_MIME_PROP_PART_DECODED_STRING, "body\r\n", 0);
  out.SetText(ZK_MIME_PROP_PART_DECODED_FILE, WriteFile("data.bin", attachment), 1);
  // For the file methods, Message holds a path and not the message. It has to be set before the
  // call, and the build leaves it as it was.
  out.SetBytes(ZK_MIME_PROP_MESSAGE, Path("out.eml"));
  ASSERT_EQ(out.Do(ZK_MIME_METHOD_ENCODE_TO_FILE), 0) << out.LastError();
  EXPECT_EQ(out.GetBytes(ZK_MIME_PROP_MESSAGE), Path("out.eml"));

  Mime in(dir_);
  in.SetBytes(ZK_MIME_PROP_MESSAGE, Path("out.eml"));
  ASSERT_EQ(in.Do(ZK_MIME_METHOD_DECODE_FROM_FILE), 0) << in.LastError();
  ASSERT_EQ(in.GetInt(ZK_MIME_PROP_PART_COUNT), 2);
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_PART_FILENAME, 1), "data.bin");
  const std::string file = in.GetText(ZK_MIME_PROP_PART_DECODED_FILE, 1);
  ASSERT_FALSE(file.empty()) << in.LastError();
  EXPECT_TRUE(ReadFile(file) == attachment);

  in.SetBytes(ZK_MIME_PROP_MESSAGE, Path("missing.eml"));
  EXPECT_NE(in.Do(ZK_MIME_METHOD_DECODE_FROM_FILE), 0);
}

TEST_F(MimeApi, IndexesOfPartsAndHeaders) {
  Mime m(dir_);
  // Two message fields and two parts. The second part has no fields, so an empty line follows its
  // delimiter directly. With two entries in both lists, index 1 is the last good one and index 2
  // the first bad one.
  m.SetBytes(ZK_MIME_PROP_MESSAGE,
             "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
             "--b\r\nContent-Type: text/plain\r\n\r\none\r\n--b\r\n\r\ntwo\r\n--b--\r\n");
  ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << m.LastError();
  ASSERT_EQ(m.GetInt(ZK_MIME_PROP_PART_COUNT), 2);
  ASSERT_EQ(m.GetInt(ZK_MIME_PROP_MESSAGE_HEADER_COUNT), 2);

  // Reads with a bad index answer nothing and leave 432.
  for (int index : {5, 2, -1}) {
    EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_CONTENT_TYPE, index), "") << index;
    EXPECT_EQ(m.LastCode(), ZK_ERR_INDEX_RANGE) << index;
    EXPECT_EQ(m.GetInt(ZK_MIME_PROP_PART_SIZE, index), 0);
    EXPECT_EQ(m.LastCode(), ZK_ERR_INDEX_RANGE);
  }
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_MESSAGE_HEADER_VALUE, 2), "");
  EXPECT_EQ(m.LastCode(), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(m.LastError(), "Invalid message header index.");
  // A good read sets the code back to 0, so the code describes the latest read and has to be
  // fetched before the next one.
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_CONTENT_TYPE, 0), "text/plain");
  EXPECT_EQ(m.LastCode(), 0);

  // CheckIndex: 280 for the lists, 0 for everything else.
  m.Do(99);  // clears the last error
  EXPECT_EQ(MIME_CheckIndex(m.object_, ZK_MIME_PROP_MESSAGE_HEADER_VALUE, 3), ZK_ERR_BAD_INDEX);
  EXPECT_EQ(m.LastError(), "Invalid message header index.");
  EXPECT_EQ(MIME_CheckIndex(m.object_, ZK_MIME_PROP_MESSAGE_HEADER_FIELD, 1), 0);
  // Relies on the part properties having consecutive ids from the disposition to the size. A
  // property added between them that is not a list of parts would fail here.
  for (int id = ZK_MIME_PROP_PART_CONTENT_DISPOSITION; id <= ZK_MIME_PROP_PART_SIZE; ++id) {
    EXPECT_EQ(MIME_CheckIndex(m.object_, id, 1), 0) << id;
    EXPECT_EQ(MIME_CheckIndex(m.object_, id, 2), ZK_ERR_BAD_INDEX) << id;
    EXPECT_EQ(MIME_CheckIndex(m.object_, id, -1), ZK_ERR_BAD_INDEX) << id;
  }
  EXPECT_EQ(MIME_CheckIndex(m.object_, ZK_MIME_PROP_PART_COUNT, 9), 0);
  EXPECT_EQ(MIME_CheckIndex(m.object_, -1, 9), 0);

  // Writes with a bad index return 432 and leave the last error as it was.
  m.Do(99);
  EXPECT_EQ(m.SetText(ZK_MIME_PROP_PART_NAME, "x", 2), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(m.SetInt(ZK_MIME_PROP_PART_ENCODING, 1, -1), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(m.SetBytes(ZK_MIME_PROP_PART_DECODED_STRING, "x", 7), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(m.LastCode(), 0);
  EXPECT_EQ(m.SetText(ZK_MIME_PROP_MESSAGE_HEADER_FIELD, "X", 2), ZK_ERR_INDEX_RANGE);
  // The code stays 0 although an error text is present below, so the two have to be checked
  // separately.
  EXPECT_EQ(m.LastCode(), 0);
  EXPECT_EQ(m.LastError(), "Invalid message header index.");
  // The size can be read but not set, and setting it is answered like an id that does not exist.
  EXPECT_EQ(m.SetInt(ZK_MIME_PROP_PART_SIZE, 1), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(m.SetInt(77, 1), ZK_ERR_UNKNOWN_ID);

  // Header fields by index.
  EXPECT_EQ(m.SetText(ZK_MIME_PROP_MESSAGE_HEADER_VALUE, "2.0", 0), 0);
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_MESSAGE_HEADER_VALUE, 0), "2.0");
  EXPECT_EQ(m.SetText(ZK_MIME_PROP_MESSAGE_HEADER_FIELD, "X-Version", 0), 0);
  // Both edits went into the one header block: the value and then the name of field 0 changed, and
  // the line kept its form.
  EXPECT_TRUE(m.GetText(ZK_MIME_PROP_MESSAGE_HEADERS).starts_with("X-Version: 2.0\r\n"));
}

TEST_F(MimeApi, FailedPartReadIsReportedByTheNextCall) {
  Mime m(dir_);
  // There is no multipart type, so the message is a single part whose body is the base64 text for
  // "abc".
  m.SetBytes(ZK_MIME_PROP_MESSAGE,
             "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
             "\r\nYWJj\r\n");
  ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0);
  // The decode has already succeeded, because the body is not written to a file until the property
  // is read. Changing the folder now makes that read fail by itself.
  m.Config("TempFilePath=" + Path("no/such/folder"));
  // A getter has no return code of its own, so it answers with an empty text and leaves the code
  // for a later call to return.
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_DECODED_FILE, 0), "");
  EXPECT_EQ(m.LastError(), "Could not create a temporary file to decode the data");
  // The set clears the error text first, so the pending code comes out, once.
  EXPECT_EQ(m.SetText(ZK_MIME_PROP_PART_CONTENT_TYPE, "text/plain", 0), ZK_MIME_ERR_NO_TEMP_FILE);
  EXPECT_EQ(m.LastCode(), ZK_MIME_ERR_NO_TEMP_FILE);
  // The same call now returns 0, which proves that the earlier code was the pending one and not a
  // fault in this value.
  EXPECT_EQ(m.SetText(ZK_MIME_PROP_PART_CONTENT_TYPE, "text/plain", 0), 0);

  // A replaced message no longer holds the part: the in-memory read fails, answering an
  // empty text with the code in the length.
  m.Config("TempFilePath=" + dir_.string());
  // The part still refers to a place in the old message, and the new text of two characters is too
  // short to contain it.
  m.SetBytes(ZK_MIME_PROP_MESSAGE, "YW");
  int length = 0;
  // Called directly and not through GetBytes, since the length holds an error code here and must
  // not be used as a size.
  EXPECT_STREQ(Text(MIME_Get(m.object_, ZK_MIME_PROP_PART_DECODED_STRING, 0, &length)), "");
  EXPECT_EQ(length, ZK_MIME_ERR_CANNOT_READ_MESSAGE);
  EXPECT_EQ(m.LastError(), "Can't read from Message file");
  EXPECT_EQ(m.Do(99), 0);  // the error text is still there: the code keeps waiting
  // Unlike the call before, this set clears the error text, which releases the pending code; the
  // call after it finds nothing left to report.
  EXPECT_EQ(m.SetInt(ZK_MIME_PROP_PART_ENCODING, 2, 0), ZK_MIME_ERR_CANNOT_READ_MESSAGE);
  EXPECT_EQ(m.Do(99), 0);
}

TEST_F(MimeApi, EmptyBuildAndReset) {
  Mime m(dir_);
  m.SetBytes(ZK_MIME_PROP_MESSAGE, "kept");
  // With no parts there is nothing to build, so the call succeeds and does not touch Message.
  EXPECT_EQ(m.Do(ZK_MIME_METHOD_ENCODE_TO_STRING), 0);
  EXPECT_EQ(m.GetBytes(ZK_MIME_PROP_MESSAGE), "kept");
  m.SetText(ZK_MIME_PROP_CONTENT_TYPE, "multipart/alternative");
  // One character more than is kept: a boundary of 81 is cut to 80 without an error.
  m.SetText(ZK_MIME_PROP_BOUNDARY, std::string(81, 'b'));
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_BOUNDARY), std::string(80, 'b'));
  m.SetInt(ZK_MIME_PROP_PART_COUNT, 3);
  ASSERT_EQ(m.Do(ZK_MIME_METHOD_RESET_DATA), 0);
  EXPECT_EQ(m.GetInt(ZK_MIME_PROP_PART_COUNT), 0);
  EXPECT_EQ(m.GetBytes(ZK_MIME_PROP_MESSAGE), "");
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_CONTENT_TYPE), "");
  EXPECT_EQ(m.GetText(ZK_MIME_PROP_BOUNDARY), "");
  EXPECT_EQ(m.Config("IncludeHeaders"), "False");
  // The folder of the target does not exist, so the build has a part to write but cannot create
  // the file.
  m.SetBytes(ZK_MIME_PROP_MESSAGE, Path("no/such/folder/x.eml"));
  m.SetInt(ZK_MIME_PROP_PART_COUNT, 1);
  m.SetBytes(ZK_MIME_PROP_PART_DECODED_STRING, "x");
  EXPECT_NE(m.Do(ZK_MIME_METHOD_ENCODE_TO_FILE), 0);
}

// Inside an event, what would free the message or the parts in use is refused.
TEST_F(MimeApi, EventHandlersCannotPullTheDataAway) {
  Mime out(dir_);
  const std::string built = BuildTwoParts(out, Pattern(3000));
  Mime m(dir_);
  m.SetBytes(ZK_MIME_PROP_MESSAGE, built);
  std::vector<int> codes;
  // The guard on codes lets the handler act on the first header event and skip the rest. At that
  // moment the decode is still reading the message, so the calls below are made from inside it.
  m.handler = [&](int id) {
    if (id != ZK_MIME_EVENT_HEADER || !codes.empty()) return;
    codes.push_back(m.Do(ZK_MIME_METHOD_RESET_DATA));
    codes.push_back(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING));
    codes.push_back(m.Do(ZK_MIME_METHOD_ENCODE_TO_STRING));
    codes.push_back(m.SetBytes(ZK_MIME_PROP_MESSAGE, "x"));
    codes.push_back(m.SetInt(ZK_MIME_PROP_PART_COUNT, 0));
    codes.push_back(m.SetText(ZK_MIME_PROP_CONTENT_TYPE, "text/plain"));  // allowed
  };
  ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << m.LastError();
  const int busy = ZK_MIME_ERR_BUSY;
  // Five refusals and one success, in the order of the calls: a content type can change during a
  // decode because the message and parts in use do not depend on it.
  EXPECT_EQ(codes, (std::vector<int>{busy, busy, busy, busy, busy, 0}));
  // The refused calls left no trace: the decode finished with both parts, and the attachment is
  // intact.
  EXPECT_EQ(m.GetInt(ZK_MIME_PROP_PART_COUNT), 2);
  EXPECT_TRUE(m.GetBytes(ZK_MIME_PROP_PART_DECODED_STRING, 1) == Pattern(3000));

  // During a build, the parts and the target stay too.
  codes.clear();
  out.handler = [&](int id) {
    if (id != ZK_MIME_EVENT_PROGRESS || !codes.empty()) return;
    // Removing the parts, replacing the first one's text and clearing the second one's file would
    // each take away data that the build is still reading.
    codes.push_back(out.SetInt(ZK_MIME_PROP_PART_COUNT, 0));
    codes.push_back(out.SetBytes(ZK_MIME_PROP_PART_DECODED_STRING, "x", 0));
    codes.push_back(out.SetText(ZK_MIME_PROP_PART_DECODED_FILE, "", 1));
  };
  ASSERT_EQ(out.Do(ZK_MIME_METHOD_ENCODE_TO_STRING), 0);
  EXPECT_EQ(codes, (std::vector<int>{busy, busy, busy}));
  EXPECT_EQ(out.GetInt(ZK_MIME_PROP_PART_COUNT), 2);
  // Once idle, the same calls work.
  EXPECT_EQ(out.SetInt(ZK_MIME_PROP_PART_COUNT, 1), 0);
}

// Parameter values as senders write them: quoted strings with escapes, and the extended
// form with a charset, percent escapes and sections, converted to the object's code page.
TEST_F(MimeApi, ReadsQuotedAndExtendedParameters) {
  struct Case {
    const char* code_page;
    const char* fields;  // the part's header lines
    const char* filename;
    const char* name;
  } cases[] = {
      {"65001", "Content-Disposition: attachment; filename=\"qu\\\"ote; x=\\\"y.txt\"",
       "qu\"ote; x=\"y.txt", ""},
      {"65001", "Content-Disposition: attachment; filename=\"a\\\\b\\c\"", "a\\bc", ""},
      {"65001", "Content-Disposition: attachment; filename*=utf-8''r%C3%A9sum%C3%A9.pdf",
       "r\xC3\xA9sum\xC3\xA9.pdf", ""},
      {"1252", "Content-Disposition: attachment; filename*=UTF-8'en'r%C3%A9sum%C3%A9.pdf",
       "r\xE9sum\xE9.pdf", ""},
      {"65001",
       "Content-Disposition: attachment;\r\n filename*0*=iso-8859-1''caf%E9%20;\r\n"
       " filename*1=\"au lait\"; filename*2*=%2Etxt",
       "caf\xC3\xA9 au lait.txt", ""},
      // Sections in any order; a gap ends the value.
      {"65001", "Content-Disposition: attachment; filename*1=b; filename*0=a; filename*3=d", "ab",
       ""},
      // The plain parameter wins over the extended one.
      {"65001", "Content-Disposition: attachment; filename*=utf-8''other; filename=\"plain\"",
       "plain", ""},
      {"65001", "Content-Type: text/plain; name*=utf-8''%E5%90%8D%E5%89%8D.txt", "",
       "\xE5\x90\x8D\xE5\x89\x8D.txt"},
      {"65001", "Content-Type: text/plain; name*0*=us-ascii'en'long%20;\r\n\tname*1*=name.txt", "",
       "long name.txt"},
      {"65001", "Content-Disposition: inline; name*=utf-8''n%C3%BC", "", "n\xC3\xBC"},
  };
  // Each row becomes the one part of a small message. In the row with sections, %E9 in iso-8859-1
  // becomes the UTF-8 bytes C3 A9, the quoted section is taken as it stands, and %2E becomes a
  // dot, which joins to "café au lait.txt". In code page 1252 the UTF-8 pair %C3%A9 becomes the
  // single byte E9.
  for (const Case& c : cases) {
    Mime m(dir_);
    m.Config(std::string("CodePage=") + c.code_page);
    m.SetBytes(ZK_MIME_PROP_MESSAGE, std::string("Content-Type: multipart/mixed; boundary=b\r\n\r\n"
                                                 "--b\r\n") +
                                         c.fields + "\r\n\r\nbody\r\n--b--\r\n");
    ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << m.LastError();
    EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_FILENAME, 0), c.filename) << c.fields;
    // The name may come from Content-Type or, as in the last row, from a name parameter of
    // Content-Disposition.
    EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_NAME, 0), c.name) << c.fields;
  }

  // What the builder writes reads back the same.
  Mime out(dir_);
  // Holds the characters that would end or split a quoted parameter if they were not escaped: a
  // quote, a semicolon, an equals sign and a backslash.
  const std::string name = "qu\"ote; x=\"y\\z.txt";
  out.SetInt(ZK_MIME_PROP_PART_COUNT, 1);
  out.SetBytes(ZK_MIME_PROP_PART_DECODED_STRING, "x");
  out.SetText(ZK_MIME_PROP_PART_CONTENT_DISPOSITION, "attachment");
  out.SetText(ZK_MIME_PROP_PART_FILENAME, name);
  out.Config("IncludeHeaders=true");
  ASSERT_EQ(out.Do(ZK_MIME_METHOD_ENCODE_TO_STRING), 0);
  Mime in(dir_);
  in.SetBytes(ZK_MIME_PROP_MESSAGE, out.GetBytes(ZK_MIME_PROP_MESSAGE));
  ASSERT_EQ(in.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0);
  EXPECT_EQ(in.GetText(ZK_MIME_PROP_PART_FILENAME, 0), name);
}

// One leaf part as a reader gives it: media type, file name, name and decoded bytes.
struct Leaf {
  std::string type, filename, name, body;
  bool operator==(const Leaf&) const = default;
};

std::string FromHex(const std::string& hex) {
  std::string out;
  // Takes two digits at a time, so "4142" gives "AB"; a single digit left at the end is ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is required, because tolower has no defined result for the negative
  // values that bytes above 127 can have as char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The leaf parts of a message in depth-first order: a multipart part, and an attached message,
// is parsed again from its decoded body (with the part's own header lines for a multipart).
void CollectLeaves(const fs::path& dir, const std::string& headers, const std::string& body,
                   std::vector<Leaf>& out, int depth = 0) {
  // Stops a message that nests without end. The assertions need a function that returns void, so
  // the leaves go out through a parameter. A failure returns from this call alone, and the levels
  // above carry on.
  ASSERT_LT(depth, 8);
  Mime m(dir);
  m.Config("CodePage=65001");
  // The decoded body of a nested multipart does not contain its own fields, so its boundary has to
  // be supplied before the decode. For a whole message the argument is empty and the fields are
  // read from the text.
  if (!headers.empty()) {
    ASSERT_EQ(m.SetText(ZK_MIME_PROP_MESSAGE_HEADERS, headers), 0);
  }
  ASSERT_EQ(m.SetBytes(ZK_MIME_PROP_MESSAGE, body), 0);
  ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << m.LastError();
  for (int i = 0; i < m.GetInt(ZK_MIME_PROP_PART_COUNT); ++i) {
    // Media types are compared without regard to case, so the type is put in lower case before the
    // tests below.
    const std::string type = Lower(m.GetText(ZK_MIME_PROP_PART_CONTENT_TYPE, i));
    const std::string decoded = m.GetBytes(ZK_MIME_PROP_PART_DECODED_STRING, i);
    if (type.starts_with("multipart/")) {
      CollectLeaves(dir, m.GetText(ZK_MIME_PROP_PART_HEADERS, i), decoded, out, depth + 1);
    } else if (type == "message/rfc822") {
      // An attached message starts with its own fields, so none are passed on.
      CollectLeaves(dir, "", decoded, out, depth + 1);
    } else {
      out.push_back({type, m.GetText(ZK_MIME_PROP_PART_FILENAME, i),
                     m.GetText(ZK_MIME_PROP_PART_NAME, i), decoded});
    }
  }
}

// Messages that python's email package wrote in this run (nested multiparts, names that are
// not ASCII in the extended form and as encoded words in several charsets, quoted-printable and
// base64 bodies), each with python's own reading, which ours must match part by part.
TEST_F(MimeApi, ReadsMessagesThatPythonWrote) {
  // The folder comes from the environment. When the variable is missing the test fails and is not
  // skipped, so a run without the messages cannot pass unnoticed.
  const std::string folder = EnvText("ZENTRIK_PYTHON_MESSAGES");
  ASSERT_FALSE(folder.empty()) << "ZENTRIK_PYTHON_MESSAGES names the folder of the messages";
  std::istringstream index(ReadFile(folder + "/index"));
  std::vector<std::string> names;
  for (std::string name; std::getline(index, name);)
    if (!name.empty()) names.push_back(name);
  // Keeps an empty or cut-off index from passing without comparing anything.
  ASSERT_GE(names.size(), 5u) << folder;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::vector<Leaf> want;
    // One line per expected part, with four fields separated by tabs. The type is plain text and
    // the other three are in hex, so that names and bodies can contain tabs, line breaks or any
    // other byte.
    std::istringstream lines(ReadFile(folder + "/" + name + ".parts"));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string type, filename, part_name, body;
      std::getline(fields, type, '\t');
      std::getline(fields, filename, '\t');
      std::getline(fields, part_name, '\t');
      std::getline(fields, body, '\t');
      want.push_back({type, FromHex(filename), FromHex(part_name), FromHex(body)});
    }
    ASSERT_FALSE(want.empty());
    std::vector<Leaf> got;
    CollectLeaves(dir_, "", ReadFile(folder + "/" + name + ".eml"), got);
    // The loop indexes both lists by the same number, so the sizes have to match first.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].type, want[i].type) << "part " << i;
      EXPECT_EQ(got[i].filename, want[i].filename) << "part " << i;
      EXPECT_EQ(got[i].name, want[i].name) << "part " << i;
      // A mismatch shows both sizes and at most 200 bytes of each body, which is enough to see
      // where the two readings part.
      EXPECT_TRUE(got[i].body == want[i].body) << "part " << i << ": " << got[i].body.size()
                                               << " bytes, python " << want[i].body.size() << "\n"
                                               << got[i].body.substr(0, 200) << "\n----\n"
                                               << want[i].body.substr(0, 200);
    }
  }
}

// Names whose charset the sender declared read whole in UTF-16, even where the object's code
// page lacks a character; the narrow reads stay as they were: the extended form converted to
// the code page, an encoded word's decoded bytes.
TEST_F(MimeApi, DecodedNamesAreWholeInUtf16) {
  // The same name is expected in two forms. In the first row, U+540D does not exist in code page
  // 1252 and becomes "?", while the euro sign becomes byte 80; the UTF-16 form keeps both. In the
  // third row the name is an encoded word, so the narrow form is its UTF-8 bytes unchanged.
  struct Case {
    const char* fields;  // the part's header lines
    const char* narrow;  // Filename and Name in code page 1252
    std::u16string wide;
  } cases[] = {
      {"Content-Type: text/plain; name*=utf-8''%C3%A9%E5%90%8D%E2%82%AC.txt\r\n"
       "Content-Disposition: attachment; filename*=utf-8''%C3%A9%E5%90%8D%E2%82%AC.txt",
       "\xE9?\x80.txt", u"\u00e9\u540d\u20ac.txt"},
      {"Content-Type: text/plain;\r\n name*0*=UTF-8''%C3%A9%E5%90%8D;\r\n name*1*=%E2%82%AC.txt\r\n"
       "Content-Disposition: attachment;\r\n filename*0*=UTF-8'en'%C3%A9%E5%90%8D;\r\n"
       " filename*1=\"\xE2\x82\xAC.txt\"",
       "\xE9?\x80.txt", u"\u00e9\u540d\u20ac.txt"},
      {"Content-Type: text/plain; name=\"=?utf-8?Q?=C3=A9=E5=90=8D=E2=82=AC?=.txt\"\r\n"
       "Content-Disposition: attachment; filename=\"=?UTF-8?B?w6nlkI3igqw=?=.txt\"",
       "\xC3\xA9\xE5\x90\x8D\xE2\x82\xAC.txt", u"\u00e9\u540d\u20ac.txt"},
      {"Content-Type: text/plain; name*=shift_jis''%96%BC.txt\r\n"
       "Content-Disposition: attachment; filename*=Shift_JIS''%96%BC.txt",
       "?.txt", u"\u540d.txt"},
      {"Content-Type: text/plain; name==?shift_jis?B?lrw=?=.txt\r\n"
       "Content-Disposition: attachment; filename==?Shift_JIS?Q?=96=BC?=.txt",
       "\x96\xBC.txt", u"\u540d.txt"},
      // Without a declared charset the code page gives both readings.
      {"Content-Type: text/plain; name=\"caf\xE9.txt\"\r\n"
       "Content-Disposition: attachment; filename=\"caf\xE9.txt\"",
       "caf\xE9.txt", u"caf\u00e9.txt"},
  };
  // A message's own Content-Transfer-Encoding field gives its single part the name.
  constexpr const char* kEncoding = "Content-Transfer-Encoding: 7bit";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Runs the same fields twice: as those of a part inside a multipart, and as those of a message
    // that is itself the single part. Both have to give one part with the same names.
    for (bool multipart : {true, false}) {
      Mime m(dir_);
      m.Config("CodePage=1252");
      const std::string message =
          multipart ? std::string("Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n") +
                          c.fields + "\r\n" + kEncoding + "\r\n\r\nbody\r\n--b--\r\n"
                    : std::string(c.fields) + "\r\n" + kEncoding + "\r\n\r\nbody";
      m.SetBytes(ZK_MIME_PROP_MESSAGE, message);
      ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0) << m.LastError();
      ASSERT_EQ(m.GetInt(ZK_MIME_PROP_PART_COUNT), 1);
      EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_FILENAME, 0), c.narrow);
      EXPECT_EQ(m.GetText(ZK_MIME_PROP_PART_NAME, 0), c.narrow);
      EXPECT_EQ(m.GetWide(ZK_MIME_PROP_PART_FILENAME, 0), c.wide);
      EXPECT_EQ(m.GetWide(ZK_MIME_PROP_PART_NAME, 0), c.wide);
      // A name the application sets replaces the received one in both widths.
      ASSERT_EQ(m.SetText(ZK_MIME_PROP_PART_FILENAME, "plain.txt", 0), 0);
      EXPECT_EQ(m.GetWide(ZK_MIME_PROP_PART_FILENAME, 0), u"plain.txt");
    }
  }
}

TEST_F(MimeApi, Utf16Forms) {
  Mime m(dir_);
  const std::u16string message = u"Content-Type: text/plain\r\n\r\nh\u00e9llo";
  // The message itself is passed in UTF-16 with length 0, so it ends at the terminator.
  ASSERT_EQ(MIME_Set(m.object_, ZK_MIME_PROP_MESSAGE + ZK_WIDE, 0, Arg(message.c_str()), 0), 0);
  ASSERT_EQ(m.Do(ZK_MIME_METHOD_DECODE_FROM_STRING), 0);
  auto* type = WideText(MIME_Get(m.object_, ZK_MIME_PROP_PART_CONTENT_TYPE + ZK_WIDE, 0, nullptr));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(std::u16string(type), u"text/plain");
  int length = 0;
  auto* body =
      WideText(MIME_Get(m.object_, ZK_MIME_PROP_PART_DECODED_STRING + ZK_WIDE, 0, &length));
  ASSERT_NE(body, nullptr);
  // For the wide form the length counts 16-bit characters and not bytes. Just the first five are
  // compared, so the test does not depend on what may follow them.
  EXPECT_EQ(std::u16string(body, static_cast<size_t>(length)).substr(0, 5), u"h\u00e9llo");
  // The UTF-16 retry of the Header event carries the same texts.
  std::vector<std::u16string> wide_names;
  // A local class, because its static function can serve as the C callback. Here the context is
  // the list of names itself and not a Mime object, so this object is created and destroyed by
  // hand.
  struct Retry {
    static int ZK_CALL OnEvent(void* context, int id, int, int64_t* values, int*) {
      // This answer asks for the event again; the second time its id has ZK_WIDE added and its
      // texts are UTF-16. The name is copied during the call.
      if (id == ZK_MIME_EVENT_HEADER) return ZK_EVENT_RETRY_WIDE;
      if (id == ZK_MIME_EVENT_HEADER + ZK_WIDE) {
        static_cast<std::vector<std::u16string>*>(context)->push_back(WideText(values[1]));
      }
      return 0;
    }
  };
  zk_object* retry = MIME_Create(&Retry::OnEvent, &wide_names);
  const std::string narrow = "Content-Type: text/plain\r\nX-A: 1\r\n\r\nbody";
  MIME_Set(retry, ZK_MIME_PROP_MESSAGE, 0, Arg(narrow.data()), static_cast<int>(narrow.size()));
  ASSERT_EQ(MIME_Do(retry, ZK_MIME_METHOD_DECODE_FROM_STRING, 0, nullptr, nullptr), 0);
  MIME_Destroy(retry);
  // Checked before the first entry is read, since the list stays empty if the event is never
  // raised again.
  ASSERT_FALSE(wide_names.empty());
  EXPECT_EQ(wide_names[0], u"Content-Type");
}

}  // namespace
}  // namespace zentrik::test
